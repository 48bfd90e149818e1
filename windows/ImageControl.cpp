#include "windows/ImageControl.h"

#include "platform/qt/QtCanvas.h"

#include <QPainter>

TImageControl::TImageControl(QWidget* Parent) : QWidget(Parent) {}

TImageControl::~TImageControl() = default;

void TImageControl::SetPicture(std::unique_ptr<TQtPicture> Picture)
{
    Shown = std::move(Picture);
    update();
}

TQtImageCanvas& TImageControl::Canvas()
{
    if (!Surface)
        Surface = std::make_unique<TQtImageCanvas>(width(), height());
    return *Surface;
}

void TImageControl::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    if (Surface)
        Painter.drawImage(QPoint(0, 0), Surface->Image());
    else if (Shown && !Shown->Image().isNull())
        // Stretched to fill the control, proportions not kept.
        Painter.drawImage(rect(), Shown->Image());
}
