#pragma once
// The main window: the picture, the six command buttons and the calendar surface, and the commands
// behind the buttons. The designer names and the roles they play:
//   Form1 (TForm1), Form2 (TForm2), Form3 (TForm3)   the main window, the year dialog, the notice
//   Panel1                                           the raised panel each window is laid on
//   Image1                                           the picture, the one that is printed
//   PaintBox1                                        the calendar surface
//   StartButton, GetPictureButton, PrintButton       the Year, Picture and Print commands
//   A4Btn, A6Btn, ExitButton                         the A4, A6 (paper size) and Exit commands
//   OpenPictureDialog1, PrinterSetupDialog1          the picture's file dialog; the print helper's set-up dialog
//   yearStr, Label1, OKButton, CancelButton (Form2)  the year field, its label and the dialog's buttons
//   Label1, BitBtn1 (Form3)                          the notice's text and its OK button

#include "calendar/Calendar.h"
#include "calendar/HolidayLoader.h"
#include "ui_CalendarUnit.h"

#include <QWidget>
#include <memory>
#include <string>

class TOpenDialog;
class TPicture;
class TQtImageCanvas;

class TForm1 : public QWidget, private Ui::TForm1
{
    Q_OBJECT
public:
    // Lays the window out, stores it in Form1 and then runs FormCreate, which shows the window.
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // The picture dialog, made by the platform the first time it is needed. The holiday dialog is the
    // platform's own (TPlatform::HolidayDialog), and the printer set-up dialog is part of its printing
    // (TPlatform::Print).
    TOpenDialog& OpenPictureDialog1();

    // The window's state: the calendar it shows and prints, the folder the program was started in, and
    // the picture file Print checks before each page.
    const TCalendar& Calendar() const { return Shown; }
    const std::string& StartDir() const { return StartFolder; }
    const std::string& PictureFile() const { return PictureFileName; }

    // The picture shown in Image1 (the one that is printed), and the canvas of PaintBox1.
    const TPicture& Picture() const;
    void ShowPicture(std::unique_ptr<TPicture> Picture);
    TQtImageCanvas& PaintBoxCanvas();

    // The handlers (A4Btn and A6Btn keep their designer names beside the other buttons'). Each runs inside
    // RunCommand: a failure shows the error box and skips the rest of the handler.
    //
    // The creation handler. Writes the start folder, the calendar (today's year with the holidays its
    // load gives, paper size A4) and the picture file (kitten.bmp in the start folder). A failed holiday
    // load is shown on its own, and the window still comes up with today's year and no holidays. Ends
    // with the window shown, the focus on StartButton and the calendar drawn and described.
    void FormCreate();
    // The Year command. Writes the calendar only when both the year typed (empty: today's) and its
    // holidays are good; a refused year or a failed load changes nothing, not even the surface.
    void StartButtonClick();
    // Prints one page of the calendar with Image1's picture, after the set-up dialog whatever its answer
    // (TPlatform::Print).
    void PrintButtonClick();
    // Closes the window, which ends the program.
    void ExitButtonClick();
    // Replaces the picture and the picture file with the bitmap chosen, and names Image1 for screen
    // readers by the file's name ("Picture" before); when it cannot be read, none of them changes.
    void GetPictureButtonClick();
    // Write the paper size, then show the notice window.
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
};

// The main window, stored by its constructor before FormCreate runs; nullptr before and after.
inline TForm1* Form1 = nullptr;
