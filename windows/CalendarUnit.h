#pragma once
// The main window: the picture, the six command buttons and the calendar surface, and the commands
// behind the buttons.

#include "calendar/Calendar.h"
#include "calendar/HolidayLoader.h"
#include "ui_CalendarUnit.h"

#include <QWidget>
#include <memory>
#include <string>

class TOpenDialog;
class TPicture;
class TPrinterSetupDialog;
class TQtImageCanvas;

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

    // The window's state: the calendar it shows and prints, the folder the program was started in, and
    // the picture file Print checks before each page.
    const TCalendar& Calendar() const { return Shown; }
    const std::string& StartDir() const { return StartFolder; }
    const std::string& PictureFile() const { return PictureFileName; }

    // The picture shown in Image1 (the one that is printed), and the canvas of PaintBox1.
    const TPicture& Picture() const;
    void ShowPicture(std::unique_ptr<TPicture> Picture);
    TQtImageCanvas& PaintBoxCanvas();

    // The handlers. Each runs inside RunCommand, so a failure shows the error box and skips the rest.
    //
    // The creation handler: the start folder, today's year with no holidays, then that year's holidays
    // loaded (a failed load is shown and the steps after it still run, with the year and the empty
    // list), the paper size A4, the picture file kitten.bmp in the start folder; shows the window with
    // the focus on StartButton, draws the calendar on PaintBox1 and describes it there for screen
    // readers.
    void FormCreate();
    // The Year command: shows Form2; takes the year from its field (today's year when it is empty;
    // refuses text that is no year of 1..65535, changing nothing); loads that year's holidays, and only
    // when that succeeds takes the new calendar and draws and describes it on a cleared surface.
    void StartButtonClick();
    // Printer set-up dialog (its answer ignored), then one page with Image1's picture and the calendar.
    void PrintButtonClick();
    // Closes the window, which ends the program.
    void ExitButtonClick();
    // Picture dialog; the chosen bitmap replaces Image1's picture and its file becomes the picture file,
    // and its file name becomes Image1's accessible name ("Picture" before). When reading fails all stay
    // as they were.
    void GetPictureButtonClick();
    // The paper size A6 / A4, then the notice window with the matching text.
    void A6BtnClick();
    void A4BtnClick();

protected:
    // Enter and the keypad's Enter press the focused button, as Space does.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The holidays of Year as LoadHolidays gives them, asking for a file in the platform's holiday dialog.
    THolidayLoad LoadHolidaysOf(std::uint16_t Year);
    // Takes Load's year and holidays as the calendar shown, keeping the paper size, and shows its notice.
    // Returns false, having shown the failure and changed nothing, when Load failed.
    bool TakeHolidays(const THolidayLoad& Load);
    void DrawCalendarOnScreen();
    void ShowNoticeWindow(const QString& Text);
    // Gives PaintBox1 the calendar's title as its accessible name, the calendar read aloud as its
    // accessible description and each month's line of it as an accessible child; the accessibility
    // layer is told that the name and the description changed. Run after each drawing of the calendar.
    void DescribeCalendar();

    TCalendar Shown;
    std::string StartFolder;
    std::string PictureFileName;
    std::unique_ptr<TOpenDialog> OpenPictureDialog;
    std::unique_ptr<TPrinterSetupDialog> PrinterSetupDialog;
};

// The main window, stored by its constructor before FormCreate runs; nullptr before and after.
inline TForm1* Form1 = nullptr;
