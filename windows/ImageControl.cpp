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
    // At the screen's device pixel ratio: on a high-density screen the bitmap has that many device pixels
    // to each of the control's, so the calendar is drawn as sharp as the screen shows it.
    if (!Surface)
        Surface = std::make_unique<TQtImageCanvas>(width(), height(), devicePixelRatioF());
    return *Surface;
}

void TImageControl::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    if (Surface)
        Painter.drawImage(QPoint(0, 0), Surface->Image());
    else if (Shown && !Shown->Image().isNull())
        // Stretched to fill the control, proportions not kept; sampled from the picture itself onto
        // however many device pixels the control has.
        Painter.drawImage(rect(), Shown->Image());
}
