#pragma once
// The main window: the picture, the six command buttons and the calendar surface, and the commands
// behind the buttons.

#include "ui_CalendarUnit.h"

#include <QWidget>
#include <memory>

class TOpenDialog;
class TPrinterSetupDialog;
class TQtImageCanvas;
class TQtPicture;

class TForm1 : public QWidget, private Ui::TForm1
{
    Q_OBJECT
public:
    // Lays the window out, stores it in Form1 and then runs FormCreate, which shows the window.
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // The dialogs, each made by the platform the first time it is needed. The holiday dialog is the
    // platform's own (TPlatform::HolidayDialog).
    TOpenDialog& OpenPictureDialog1();
    TPrinterSetupDialog& PrinterSetupDialog1();

    // The picture shown in Image1 (the one that is printed) and the canvas of PaintBox1.
    TQtPicture& Picture();
    TQtImageCanvas& PaintBoxCanvas();

    // The handlers. Each runs inside RunCommand, so a failure shows the error box and skips the rest.
    //
    // The creation handler: StartDir, CalYear = today's year, the holiday load (guarded on its own:
    // after a failed load the list and CalYear stay as the load left them and the steps after it
    // still run), BuildCalendar, PaperSize = "A4", PictureFile = StartDir + "/kitten.bmp", shows the
    // window with the focus on StartButton, draws the calendar on PaintBox1 and describes it there for
    // screen readers.
    void FormCreate();
    // The Year command: shows Form2; takes the year from its field (today's year when it is empty;
    // refuses text that is no year of 1..65535, changing nothing); loads that year's holidays, and only
    // when that succeeds commits the year, builds the grid and draws and describes the calendar on a
    // cleared surface.
    void StartButtonClick();
    // Printer set-up dialog (its answer ignored), then one page with Image1's picture and the calendar.
    void PrintButtonClick();
    // Closes the window, which ends the program.
    void ExitButtonClick();
    // Picture dialog; the chosen bitmap replaces Image1's picture and then becomes PictureFile, and its
    // file name becomes Image1's accessible name ("Picture" before). When reading fails all stay as
    // they were.
    void GetPictureButtonClick();
    // PaperSize = "A6" / "A4", then the notice window with the matching text.
    void A6BtnClick();
    void A4BtnClick();

protected:
    // Enter and the keypad's Enter press the focused button, as Space does.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowNoticeWindow(const QString& Text);
    // Gives PaintBox1 the calendar's title as its accessible name, the calendar read aloud as its
    // accessible description and each month's line of it as an accessible child; the accessibility
    // layer is told that the name and the description changed. Run after each drawing of the calendar.
    void DescribeCalendar();

    std::unique_ptr<TOpenDialog> OpenPictureDialog;
    std::unique_ptr<TPrinterSetupDialog> PrinterSetupDialog;
};

// The main window, stored by its constructor before FormCreate runs; nullptr before and after.
inline TForm1* Form1 = nullptr;
