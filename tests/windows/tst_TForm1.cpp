// The main window: its layout's relations, start-up, the keyboard, the Picture and Exit commands.

#include "platform/qt/QtCanvas.h"
#include "tests/support/QtCalendarCheck.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtTestSupport.h"
#include "tests/windows/WindowsState.h"
#include "windows/Glyphs.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>

namespace {

// The columns of the panel in which Row of the surface holds anything but white.
std::pair<int, int> InkColumns(const QImage& Surface, int Top, int Bottom, int SurfaceLeft)
{
    // With no ink in the rows the bounds stay crossed: First is the surface's width and Last is
    // -1. A caller tells an empty strip by First being greater than Last, so it has to check that
    // before using either.
    int First = Surface.width();
    int Last = -1;
    // Bottom is exclusive: a call with 11 and 22 reads rows 11 to 21.
    for (int Y = Top; Y < Bottom; ++Y)
        for (int X = 0; X < Surface.width(); ++X)
            if (Surface.pixel(X, Y) != qRgb(255, 255, 255)) {
                First = std::min(First, X);
                Last = std::max(Last, X);
            }
    // Both columns move by the surface's left edge, because the buttons they are compared with
    // have their geometry in the panel's coordinates.
    return {First + SurfaceLeft, Last + SurfaceLeft};
}

QImage SolidImage(int Width, int Height, QColor Color)
{
    // A new QImage holds undefined pixels, so the fill is what makes every pixel the given colour.
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Color);
    return Image;
}

} // namespace

// Each test sets the stage first, writing files and giving the dialogs their answers, then starts
// the windows and works them through real clicks and keys. Results are read from Form1 and from
// what State recorded: the errors shown, the dialogs run and the printer's jobs.
class TestTForm1 : public TQtCalendarTest
{
    Q_OBJECT

private:
    // Start is left to the test, since start-up already looks for the holiday file and may run the
    // holiday dialog; both must be prepared by then.
    void SetUp() override { State = std::make_unique<TWindowsState>(); }
    // Without this the next SetUp would build its new state while the old one still existed,
    // because the assignment evaluates its right side before it destroys what the pointer held.
    void TearDown() override { State.reset(); }

    // Starts the windows with this year's holiday file, marking 1 January, in the start folder.
    void StartWithTheYearsFile()
    {
        // The file has to be there before Start. With no file for 2024, start-up would bring up
        // the holiday dialog, as the "missing" rows of formCreate show.
        State->Dir.Write("hols2024.txt", "01/01\n");
        State->Start();
    }

private slots:

    void windowIsBorderlessAndPlacedOnTheScreen()
    {
        StartWithTheYearsFile();
        TForm1* Form = Form1;
        QVERIFY(Form);
        QVERIFY(Form->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(Form->size(), QSize(648, 770));
        QCOMPARE(Control(Form, "Panel1")->geometry(), QRect(0, 0, 648, 770));
        QCOMPARE(Control(Form1, "PaintBox1")->width(), 640);
        // The offscreen screen is lower than the window, so its top edge lies at the screen's.
        const QRect Available = QGuiApplication::primaryScreen()->availableGeometry();
        // The expected place is computed, since the available area depends on the platform the
        // test runs on. The arithmetic itself is pinned with fixed numbers in the next test.
        QCOMPARE(Form->pos(), CentredPosition(Form->size(), Available));
    }

    void centredButNeverAboveOrLeftOfTheScreen_data()
    {
        QTest::addColumn<QRect>("Available");
        QTest::addColumn<QPoint>("Expected");
        // Half the space left over on each side: (1280 - 648) / 2 = 316 and (1024 - 770) / 2 =
        // 127.
        QTest::newRow("large screen") << QRect(0, 0, 1280, 1024) << QPoint(316, 127);
        // The screen's own origin is added: 1280 + (1920 - 648) / 2 = 1916 and 40 + (1040 - 770) /
        // 2 = 175.
        QTest::newRow("second screen to the right") << QRect(1280, 40, 1920, 1040) << QPoint(1916, 175);
        // Each direction is limited by itself: across, (800 - 648) / 2 = 76 still centres, while
        // down, 600 - 770 is negative and the top edge stays at 0.
        QTest::newRow("lower than the window") << QRect(0, 0, 800, 600) << QPoint(76, 0);
        QTest::newRow("narrower than the window") << QRect(0, 0, 600, 900) << QPoint(0, 65);
        // The limit is the available area's corner, not 0,0, so a screen that starts at 10,20
        // gives 10,20.
        QTest::newRow("smaller both ways, moved") << QRect(10, 20, 640, 480) << QPoint(10, 20);
    }
    void centredButNeverAboveOrLeftOfTheScreen()
    {
        QFETCH(QRect, Available);
        QFETCH(QPoint, Expected);
        QCOMPARE(CentredPosition(QSize(648, 770), Available), Expected);
    }

    void surfaceLiesAbovePictureAndButtonsAboveSurface()
    {
        StartWithTheYearsFile();
        QWidget* Panel = Control(Form1, "Panel1");
        // The four panel rows 381..384 belong to both; the surface wins there.
        QCOMPARE(Panel->childAt(300, 380), Control(Form1, "Image1"));
        // childAt gives the topmost child at a point, so these rows would name Image1 if the
        // stacking order were turned round.
        QCOMPARE(Panel->childAt(300, 381), Control(Form1, "PaintBox1"));
        QCOMPARE(Panel->childAt(300, 384), Control(Form1, "PaintBox1"));
        for (const char* Name : {"StartButton", "GetPictureButton", "A4Btn", "A6Btn", "PrintButton", "ExitButton"}) {
            QWidget* Button = Control(Form1, Name);
            QCOMPARE(Button->geometry().top(), 388);
            QCOMPARE(Panel->childAt(Button->geometry().center()), Button);
        }

        // And on screen: a red picture stops where the white surface begins.
        Form1->ShowPicture(std::make_unique<TQtPicture>(SolidImage(800, 600, Qt::red)));
        // The grab paints the panel's children in their stacking order, so this checks the drawn
        // pixels and not just the widget order.
        const QImage Shot = Form1->grab().toImage();
        QCOMPARE(QColor(Shot.pixel(300, 380)), QColor(Qt::red));
        for (int Row = 381; Row <= 384; ++Row)
            QCOMPARE(QColor(Shot.pixel(300, Row)), QColor(Qt::white));
        // Kept for looking at; no check depends on this file.
        Shot.save(ArtifactsDir() + "/TForm1-start.png");
    }

    void titleStandsBetweenA4AndA6()
    {
        StartWithTheYearsFile();
        const QImage& Surface = Form1->PaintBoxCanvas().FinishedImage();
        const int SurfaceLeft = Control(Form1, "PaintBox1")->x();
        // The title is line 1, eleven pixels a line.
        const auto [First, Last] = InkColumns(Surface, 11, 22, SurfaceLeft);
        // This check has to come first. For an empty strip Last would be one column left of the
        // surface and First just past its right edge, values that could satisfy both comparisons
        // below.
        QVERIFY2(First <= Last, "no title drawn");
        // QRect's right() is the last column inside the button, so a strict comparison means that
        // title and button share no column.
        QVERIFY(First > Control(Form1, "A4Btn")->geometry().right());
        QVERIFY(Last < Control(Form1, "A6Btn")->geometry().left());
    }

    void tabMovesThroughTheButtonsInOrder()
    {
        StartWithTheYearsFile();
        // focusWidget() names a control only while one of the application's windows is active, so
        // the test waits before asking for it.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QCOMPARE(QApplication::focusWidget(), Control(Form1, "StartButton"));
        // The list starts with the control reached by the first Tab, not with the one focused
        // before it. The sixth step returns to StartButton, which shows that the round is closed.
        QCOMPARE(TabWalk(6),
                 QStringList({"ExitButton", "PrintButton", "GetPictureButton", "A6Btn", "A4Btn", "StartButton"}));
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("Button");
        QTest::addColumn<bool>("Keypad");
        for (const char* Button : {"StartButton", "ExitButton", "PrintButton", "GetPictureButton", "A6Btn", "A4Btn"}) {
            QTest::addRow("%s, Enter", Button) << Button << false;
            QTest::addRow("%s, keypad Enter", Button) << Button << true;
        }
    }
    // What each button's command does first shows that it ran: a window or dialog comes up, or the main
    // window closes.
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, Button);
        QFETCH(bool, Keypad);
        State->Dir.Write("hols2024.txt", "01/01\n");
        // Needed by the StartButton row: with a file for 2027 the year changes without the holiday
        // dialog coming up.
        State->Dir.Write("hols2027.txt", "01/01\n");
        State->PictureDialog->Cancel();
        State->SetupDialog->Answer(false);
        State->Start();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        // The window starts on A4; from A6, the A4 command changes the setting too.
        if (Button == "A4Btn") {
            // The handler is set before the click, because the click opens a modal window and
            // returns only when that window has closed.
            WhenModalShown([](QWidget* Window) { QTest::keyClick(Window, Qt::Key_Return); });
            QTest::mouseClick(Control(Form1, "A6Btn"), Qt::LeftButton);
            QVERIFY(Form1->Calendar().PaperSize == TPaperSize::A6);
        }
        QWidget* Focused = Control(Form1, Button.toLatin1().constData());
        // Focus is given directly, as a click on the button would already run its command.
        Focused->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), Focused);

        // Stays empty if no modal window appears, so the name comparisons below fail in that case
        // too.
        QString Modal;
        if (Button == "StartButton" || Button == "A6Btn" || Button == "A4Btn")
            WhenModalShown([&Modal, Button](QWidget* Window) {
                Modal = Window->objectName();
                if (Button == "StartButton")
                    QTest::keyClicks(Control(Window, "yearStr"), "2027");
                QTest::keyClick(Window, Qt::Key_Return);
            });
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so a button
        // that handles just one of them fails half of the rows.
        if (Keypad)
            QTest::keyClick(Focused, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(Focused, Qt::Key_Return);

        if (Button == "StartButton") {
            QCOMPARE(Modal, QString("Form2"));
            // The start year is 2024, so 2027 can only have come from the text typed in the
            // dialog.
            QCOMPARE(int(Form1->Calendar().Year()), 2027);
        } else if (Button == "A6Btn" || Button == "A4Btn") {
            QCOMPARE(Modal, QString("Form3"));
            QVERIFY(Form1->Calendar().PaperSize == (Button == "A6Btn" ? TPaperSize::A6 : TPaperSize::A4));
        } else if (Button == "PrintButton") {
            QCOMPARE(State->SetupDialog->Runs, 1);
        } else if (Button == "GetPictureButton") {
            QCOMPARE(State->PictureDialog->Runs.size(), 1u);
        } else {
            // Only the ExitButton rows get here.
            QVERIFY(!Form1->isVisible());
        }
    }

    void formCreate_data()
    {
        QTest::addColumn<QString>("Chosen"); // the holiday dialog's answer: "" not shown, "-" cancel
        QTest::addColumn<int>("Year");
        QTest::addColumn<QStringList>("List");
        QTest::addColumn<QString>("Error");

        QTest::newRow("the year's file is there") << "" << 2024 << QStringList{"06/01", "24/12"} << "";
        // The year follows the chosen file's name, not today's date: hols2031.txt gives 2031 and
        // the one holiday in that file.
        QTest::newRow("missing, another year's file chosen") << "hols2031.txt" << 2031 << QStringList{"02/02"} << "";
        // After a cancel the year stays 2024 and the list holds four dates that none of the files
        // written by this test contains.
        QTest::newRow("missing, dialog cancelled")
            << "-" << 2024 << QStringList{"01/01", "01/05", "09/08", "25/12"} << "";
        // The failed load leaves the empty list and today's year; everything after it still runs.
        QTest::newRow("missing, chosen file gone")
            << "hols2030.txt" << 2024 << QStringList{} << "Calendar: File not found";
        // The name is refused before its holidays count: the file exists and holds 03/03, yet the
        // list stays empty.
        QTest::newRow("missing, chosen name gives no year")
            << "holsabcd.txt" << 2024 << QStringList{} << "Calendar: 'abcd' is not a valid integer value";
    }
    void formCreate()
    {
        QFETCH(QString, Chosen);
        QFETCH(int, Year);
        QFETCH(QStringList, List);
        QFETCH(QString, Error);

        // Written only for the row that expects no dialog; its absence is what brings the dialog
        // up in the others.
        if (Chosen.isEmpty())
            State->Dir.Write("hols2024.txt", "06/01\n24/12\n");
        // hols2030.txt is never written, so the row that chooses it confirms a file that is not
        // there.
        State->Dir.Write("hols2031.txt", "02/02\n");
        State->Dir.Write("holsabcd.txt", "03/03\n");
        if (Chosen == "-")
            State->OpenDialog->Cancel();
        else if (!Chosen.isEmpty())
            State->OpenDialog->ConfirmWith(State->Dir.File(Chosen.toStdString()));

        State->Start();

        QCOMPARE(State->OpenDialog->Runs.size(), Chosen.isEmpty() ? 0u : 1u);
        QCOMPARE(State->Errors, Error.isEmpty() ? QStringList() : QStringList{Error});
        const std::string Folder = State->Dir.Path().string();
        const TCalendar& Shown = Form1->Calendar();
        QCOMPARE(Form1->StartDir(), Folder);
        QCOMPARE(int(Shown.Year()), Year);
        QStringList Loaded;
        // Entries are counted from 1, and Count is itself a valid index.
        for (int Entry = 1; Entry <= Shown.Holidays.Count; ++Entry)
            Loaded << QString::fromStdString(Shown.Holidays.Entries[Entry]);
        QCOMPARE(Loaded, List);
        QVERIFY(Shown.PaperSize == TPaperSize::A4);
        // This is only a name at this point; the test writes no such file, and start-up reports no
        // error for it.
        QCOMPARE(Form1->PictureFile(), Folder + "/kitten.bmp");
        // The grid was built and the calendar drawn for that year and list.
        QVERIFY(Form1->isVisible());
        const QString Mismatch = CalendarSurfaceMismatch(Form1->PaintBoxCanvas().FinishedImage(), Year, List);
        QVERIFY2(Mismatch.isEmpty(), qPrintable(Mismatch));
        // Nothing is made that the start does not show.
        QCOMPARE(State->Platform.PrintersMade, 0);
    }

    void startupMakesNoPrinterAndNoPictureOrSetupDialog()
    {
        StartWithTheYearsFile();
        QCOMPARE(State->Platform.PrintersMade, 0);
        QCOMPARE(State->Platform.PictureDialogsMade, 0);
        QCOMPARE(State->Platform.SetupDialogsMade, 0);
    }

    // The window icon, the 16-colour icon with its key colour transparent, has the pixels of the icon
    // with transparency that Qt reads from icon-32.png.
    void windowIconIsTheTransparentIcon()
    {
        // The ratio of 1.0 keeps the pixmap at 32 x 32 real pixels whatever the screen's scaling,
        // so it can be compared pixel by pixel.
        const QImage Shown = GlyphIcon(QStringLiteral(":/art/icon-32.bmp"))
                                 .pixmap(QSize(32, 32), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        const QImage Drawn = QImage(QStringLiteral(":/art/icon-32.png")).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(Shown.size(), Drawn.size());
        for (int Y = 0; Y < Drawn.height(); ++Y)
            for (int X = 0; X < Drawn.width(); ++X) {
                const QRgb Want = Drawn.pixel(X, Y);
                const QRgb Got = Shown.pixel(X, Y);
                QCOMPARE(qAlpha(Got), qAlpha(Want));
                // A fully transparent pixel may carry any colour, so only its alpha counts. QColor
                // made from a QRgb drops the alpha, which is why alpha has its own check above.
                if (qAlpha(Want) != 0)
                    QCOMPARE(QColor(Got), QColor(Want));
            }
    }

    void picture_data()
    {
        QTest::addColumn<QString>("Name");     // "" cancels the dialog
        QTest::addColumn<QByteArray>("Bytes"); // written to Name unless empty
        QTest::addColumn<QString>("Error");    // %1 is the full path

        QTest::newRow("cancelled") << "" << QByteArray() << "";
        QTest::newRow("file missing") << "gone.bmp" << QByteArray() << "Calendar: Cannot open file %1";
        // The length is passed because the bytes start with a zero; taken as a plain C string they
        // would give an empty array, and no file would be written.
        QTest::newRow("an icon") << "kitten.ico" << QByteArray("\0\0\1\0\1\0\20\20", 8).leftJustified(64, '\0')
                                 << "Calendar: Bitmap image is not valid";
        QTest::newRow("shorter than the header")
            << "short.bmp" << QByteArray("BM\x36\0\0\0", 6) << "Calendar: Stream read error";
    }
    void picture()
    {
        QFETCH(QString, Name);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Error);
        const std::string Path = Name.isEmpty() ? std::string() : State->Dir.File(Name.toStdString());
        // The view carries its length too, so zero bytes reach the file instead of ending the
        // text.
        if (!Bytes.isEmpty())
            State->Dir.Write(Name.toStdString(), std::string_view(Bytes.constData(), size_t(Bytes.size())));
        if (Name.isEmpty())
            State->PictureDialog->Cancel();
        else
            State->PictureDialog->ConfirmWith(Path);
        StartWithTheYearsFile();
        // Taken before the click: a cancelled or failed load has to leave both the picture and its
        // file name as they were.
        const QImage Before = QtPictureOf(Form1->Picture()).Image();
        const std::string FileBefore = Form1->PictureFile();

        QTest::mouseClick(Control(Form1, "GetPictureButton"), Qt::LeftButton);

        QCOMPARE(State->PictureDialog->Runs.size(), 1u);
        QCOMPARE(State->PictureDialog->Runs[0].Title, std::string("Get Picture"));
        QCOMPARE(State->PictureDialog->Runs[0].Filter,
                 std::string("All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|"
                             "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf"));
        QCOMPARE(State->Errors, Error.isEmpty()
                                    ? QStringList()
                                    : QStringList{QString(Error).replace("%1", QString::fromStdString(Path))});
        QCOMPARE(QtPictureOf(Form1->Picture()).Image(), Before);
        QCOMPARE(Form1->PictureFile(), FileBefore);
    }

    void pictureReplacedAndThenPictureFile()
    {
        const std::string Path = State->Dir.File("blue.bmp");
        QVERIFY(SolidImage(40, 30, Qt::blue).save(QString::fromStdString(Path), "BMP"));
        State->PictureDialog->ConfirmWith(Path);
        StartWithTheYearsFile();
        // copy() gives the image pixels of its own, so later drawing on the surface cannot change
        // what it is compared with.
        const QImage Calendar = Form1->PaintBoxCanvas().FinishedImage().copy();

        QTest::mouseClick(Control(Form1, "GetPictureButton"), Qt::LeftButton);

        QCOMPARE(State->Errors, QStringList());
        QCOMPARE(Form1->PictureFile(), Path);
        QCOMPARE(Form1->Picture().Width(), 40);
        QCOMPARE(QColor(Form1->grab().toImage().pixel(300, 200)), QColor(Qt::blue));
        QCOMPARE(Form1->PaintBoxCanvas().FinishedImage(), Calendar);
    }

    // The printed page itself is the printing's own concern; here only the order of the steps.
    void printAsksForThePrinterThenChecksThePicture()
    {
        // One answer for each of the two Print clicks below.
        State->SetupDialog->Answer(false);
        State->SetupDialog->Answer(false);
        StartWithTheYearsFile();

        // No kitten.bmp in the start folder yet: the set-up dialog ran, no job began.
        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        QCOMPARE(State->SetupDialog->Runs, 1);
        QCOMPARE(State->Errors,
                 QStringList{QString::fromStdString("Calendar: Cannot open file " + Form1->PictureFile())});
        QCOMPARE(State->Platform.PrintersMade, 1);
        QVERIFY(State->Platform.LastPrinter->Jobs.empty());

        // Cancelling the set-up dialog still prints.
        QVERIFY(SolidImage(8, 6, Qt::green).save(QString::fromStdString(Form1->PictureFile()), "BMP"));
        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        QCOMPARE(State->SetupDialog->Runs, 2);
        // Just one job in all, so the first click left nothing behind in the list.
        QCOMPARE(State->Platform.LastPrinter->Jobs, std::vector<std::string>({"BeginDoc", "EndDoc"}));
        QCOMPARE(State->Errors.size(), 1);
    }

    // Started in the root folder, the picture Print checks is /kitten.bmp: the folder's own separator is not
    // doubled.
    void printStartedInTheRootLooksForThePictureThere()
    {
        // This test looks in the machine's real root folder. A hols2024.txt there would keep the
        // holiday dialog from running, and a kitten.bmp would let Print go past the error expected
        // below.
        if (std::filesystem::exists("/kitten.bmp") || std::filesystem::exists("/hols2024.txt"))
            QSKIP("the root folder holds a kitten.bmp or a hols2024.txt of its own");
        // Assigned by count: GCC 12 warns falsely about a one-character literal here.
        State->Platform.Directory.assign(1, '/');
        // With no holiday file in the root, start-up asks for one; the cancel lets it go on with
        // the four standard dates.
        State->OpenDialog->Cancel();
        State->SetupDialog->Answer(false);
        State->Start();

        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        QCOMPARE(State->Errors, QStringList{"Calendar: Cannot open file /kitten.bmp"});
        QCOMPARE(State->OpenDialog->Runs.at(0).InitialDir, std::string("/"));
    }

    // A landscape A4 page at 600 dpi, less a sixth of an inch all round: 6815 x 4760 pixels. The "A4"
    // type needs (28 + 4 + 33) x 83 = 5395 pixels down, more than the page has; the "A6" type fits.
    void printRefusesAPageThatCutsTheCalendarOff()
    {
        State->SetupDialog->Answer(true);
        State->SetupDialog->Answer(true);
        StartWithTheYearsFile();
        QVERIFY(SolidImage(8, 6, Qt::green).save(QString::fromStdString(Form1->PictureFile()), "BMP"));
        // The printer object Print will use, made now to give it the landscape page.
        auto& Landscape = static_cast<TFakePrinter&>(State->Platform.Printer());
        Landscape.Width = 6815;
        Landscape.Height = 4760;
        // A reference, so the list read after the second Print also shows the jobs added since the
        // first.
        const std::vector<std::string>& Jobs = Landscape.Jobs;

        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        QCOMPARE(State->Errors, QStringList{"Calendar: The calendar does not fit on this page: choose A6, larger paper "
                                            "or portrait orientation."});
        // The page is refused after the job has begun, so the job has to be ended with Abort and
        // never reaches EndDoc.
        QCOMPARE(Jobs, std::vector<std::string>({"BeginDoc", "Abort"}));

        WhenModalShown([](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
        QTest::mouseClick(Control(Form1, "A6Btn"), Qt::LeftButton);
        QTest::mouseClick(Control(Form1, "PrintButton"), Qt::LeftButton);
        // The same printer object serves both jobs and keeps its landscape size, so the change to
        // A6 alone makes the calendar fit.
        QCOMPARE(Jobs, std::vector<std::string>({"BeginDoc", "Abort", "BeginDoc", "EndDoc"}));
        QCOMPARE(State->Errors.size(), 1);
    }

    void exitClosesTheMainWindow()
    {
        StartWithTheYearsFile();
        // Makes sure the window was up, so that its being hidden afterwards is the work of the
        // click.
        QVERIFY(Form1->isVisible());
        QTest::mouseClick(Control(Form1, "ExitButton"), Qt::LeftButton);
        QVERIFY(!Form1->isVisible());
    }

private:
    // Holds a state only between SetUp and TearDown, and is null outside them.
    std::unique_ptr<TWindowsState> State;
};

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestTForm1)
#include "tst_TForm1.moc"
