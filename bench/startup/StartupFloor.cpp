// The least a Qt program does to show the calendar's first screen: a borderless 648 x 770 window with
// six buttons, the 800 x 600 default picture scaled into 620 x 381, and 29 lines of calendar text
// painted on a 640 x 385 image. The picture is shown as the program shows it: its resource holds the
// pixels as a QImage holds them, 64 bytes into the bitmap file, and they are read where they lie. The
// fonts are asked for by the faces the program's window shows, Liberation Mono for the calendar's
// "Courier New" and Liberation Sans for the buttons, which the font database then has directly.

#include "bench/startup/FirstPaint.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QResource>
#include <QWidget>

namespace {

class TPictureWidget : public QWidget
{
public:
    TPictureWidget(QWidget* Parent, QImage Shown) : QWidget(Parent), Picture(std::move(Shown)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        Painter.drawImage(rect(), Picture);
    }

private:
    QImage Picture;
};

// The kinds of line the calendar has: a title in 11-point bold maroon, then per quarter a month line and
// a weekday line in 8-point bold blue and five week rows in 8-point plain black.
QImage CalendarText()
{
    QImage Surface(640, 385, QImage::Format_RGB32);
    Surface.fill(Qt::white);
    QPainter Painter(&Surface);
    QFont Font(QStringLiteral("Liberation Mono"));
    Font.setPointSize(11);
    Font.setBold(true);
    Painter.setFont(Font);
    Painter.setPen(QColor(128, 0, 0));
    Painter.drawText(245, 11 + 12, QStringLiteral("Calendar for 2024"));
    const QString Months = QStringLiteral("          January                     February                     March");
    const QString Days =
        QStringLiteral("Sun Mon Tue Wed Thu Fri Sat  Sun Mon Tue Wed Thu Fri Sat  Sun Mon Tue Wed Thu Fri Sat");
    const QString Week =
        QStringLiteral(" 14  15  16  17  18  19  20   11  12  13  14  15  16  17   11  12  13  14  15  16  17 ");
    for (int Quarter = 0; Quarter < 4; ++Quarter) {
        const int First = 3 + 8 * Quarter;
        Font.setPointSize(8);
        Font.setBold(true);
        Painter.setFont(Font);
        Painter.setPen(QColor(0, 0, 255));
        Painter.drawText(26, First * 11 + 9, Months);
        Painter.drawText(26, (First + 1) * 11 + 9, Days);
        Font.setBold(false);
        Painter.setFont(Font);
        Painter.setPen(Qt::black);
        for (int Row = 0; Row < 5; ++Row)
            Painter.drawText(26, (First + 2 + Row) * 11 + 9, Week);
    }
    return Surface;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    QWidget Window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    Window.setFixedSize(648, 770);
    Window.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    const QResource Picture(QStringLiteral(":/art/default.bmp"));
    new TPictureWidget(&Window, QImage(Picture.data() + 64, 800, 600, 800 * 4, QImage::Format_RGB32));
    Window.findChild<TPictureWidget*>()->setGeometry(15, 4, 620, 381);
    auto* Surface = new TPictureWidget(&Window, CalendarText());
    Surface->setGeometry(4, 381, 640, 385);
    const char* Captions[] = {"Year", "Picture", "A4", "A6", "Print", "Exit"};
    const int Lefts[] = {12, 80, 156, 448, 516, 584};
    for (int Button = 0; Button < 6; ++Button)
        (new QPushButton(QString::fromLatin1(Captions[Button]), &Window))->setGeometry(Lefts[Button], 388, 57, 25);
    new TQuitAfterFirstPaint(Surface);
    Window.show();
    return QApplication::exec();
}
