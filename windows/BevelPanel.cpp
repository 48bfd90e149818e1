#include "windows/BevelPanel.h"

#include <QPainter>
#include <QPalette>

TBevelPanel::TBevelPanel(QWidget* Parent) : QWidget(Parent) {}

void TBevelPanel::SetBevelWidth(int Width)
{
    Bevel = Width;
    update();
}

void TBevelPanel::SetColor(const QColor& Color)
{
    Face = Color;
    update();
}

namespace {
// Width rings of a bevel inside Frame: TopLeft on the top and left edges, BottomRight on the others.
void DrawBevel(QPainter& Painter, QRect& Frame, const QColor& TopLeft, const QColor& BottomRight, int Width)
{
    for (int Ring = 0; Ring < Width; ++Ring) {
        Painter.setPen(TopLeft);
        Painter.drawLine(Frame.left(), Frame.top(), Frame.right(), Frame.top());
        Painter.drawLine(Frame.left(), Frame.top(), Frame.left(), Frame.bottom());
        Painter.setPen(BottomRight);
        Painter.drawLine(Frame.left() + 1, Frame.bottom(), Frame.right(), Frame.bottom());
        Painter.drawLine(Frame.right(), Frame.top() + 1, Frame.right(), Frame.bottom());
        Frame.adjust(1, 1, -1, -1);
    }
}
} // namespace

void TBevelPanel::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    const QPalette& Colors = palette();
    Painter.fillRect(rect(), Face.isValid() ? Face : Colors.color(QPalette::Button));
    QRect Frame = rect();
    // The outer bevel stands out of the window, the inner one is sunk into the panel.
    DrawBevel(Painter, Frame, Colors.color(QPalette::Light), Colors.color(QPalette::Dark), Bevel);
    DrawBevel(Painter, Frame, Colors.color(QPalette::Dark), Colors.color(QPalette::Light), Bevel);
}
