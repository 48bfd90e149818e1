#pragma once
// A panel in one colour, framed by a raised outer bevel and a lowered inner bevel.

#include <QColor>
#include <QWidget>

class TBevelPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TBevelPanel(QWidget* Parent = nullptr);

    // The width in pixels of each of the two bevels (2 on the main window and the year dialog).
    void SetBevelWidth(int Width);
    // The panel's colour; the palette's button face until set.
    void SetColor(const QColor& Color);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    int Bevel = 2;
    QColor Face;
};
