// The A4 and A6 commands and the notice window.

#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtTestSupport.h"
#include "tests/windows/WindowsState.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

// Each test starts from a newly started program and works through real clicks on Form1's buttons.
// The notice is modal, so a callback given to WhenModalShown before the click looks at it and
// dismisses it while it is open. What the callback records is compared once the click has
// returned.
class TestTForm3 : public TQtCalendarTest
{
    Q_OBJECT

private:
    void SetUp() override
    {
        State = std::make_unique<TWindowsState>();
        // Written before Start, so the file is already in the folder when the program comes up.
        State->Dir.Write("hols2024.txt", "01/01\n");
        State->Start();
        // The tests send keys to the focus widget, and a program without an active window has
        // none.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void TearDown() override { State.reset(); }

private slots:

    void paperSizeAndItsNotice()
    {
        // A deep copy: later painting on the canvas cannot change the picture that the last
        // comparison relies on.
        const QImage Calendar = Form1->PaintBoxCanvas().FinishedImage().copy();
        struct TPress
        {
            const char* Button;
            std::string Paper;
            QString Notice;
        };
        // The second and third presses each change the size set by the one before, so a button
        // that does nothing is noticed whichever size the program starts with.
        for (const TPress& Press :
             {TPress{"A6Btn", "A6", "A6 setup complete!"}, TPress{"A4Btn", "A4", "A4 setup complete!"},
              TPress{"A6Btn", "A6", "A6 setup complete!"}}) {
            QString Shown;
            QString Focused;
            int Showings = 0;
            // The checks stay outside the callback because a failing QCOMPARE returns only from
            // the function it stands in: here that would leave the notice open and let the test
            // run on.
            WhenModalShown([&](QWidget* Notice) {
                ++Showings;
                Shown = qobject_cast<QLabel*>(Control(Notice, "Label1"))->text();
                Focused = QApplication::focusWidget()->objectName();
                // Return goes to whatever has the focus, so this also shows that the notice can be
                // dismissed from the keyboard as it opens.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
            QTest::mouseClick(Control(Form1, Press.Button), Qt::LeftButton);
            // A second notice would overwrite Shown and Focused with its own values, so only the
            // count would tell.
            QCOMPARE(Showings, 1);
            QVERIFY(Form1->Calendar().PaperSize == (Press.Paper == "A4" ? TPaperSize::A4 : TPaperSize::A6));
            QCOMPARE(Shown, Press.Notice);
            QCOMPARE(Focused, QString("BitBtn1"));
            QVERIFY(!Form3->isVisible());
        }
        // The paper size must leave the calendar on the screen alone: after three changes it is
        // still the same picture, pixel for pixel.
        QCOMPARE(Form1->PaintBoxCanvas().FinishedImage(), Calendar);
        QCOMPARE(State->Errors, QStringList());
    }

    void noticeWindowLayout()
    {
        // Starting the program makes no controls on Form3. The test makes them itself, which lets
        // it look at the layout without showing the window.
        QVERIFY(!Form3->ControlsMade());
        Form3->MakeControls();
        QCOMPARE(Form3->windowTitle(), QString("Internal Font setting"));
        QVERIFY(!(Form3->windowFlags() & Qt::FramelessWindowHint));
        QCOMPARE(Control(Form3, "BitBtn1")->geometry(), QRect(40, 64, 81, 33));
        auto* Label = qobject_cast<QLabel*>(Control(Form3, "Label1"));
        QCOMPARE(Label->pos(), QPoint(16, 32));
        QVERIFY(Label->font().bold());
        QCOMPARE(Label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }

    // The notice window is an ordinary top-level window with the full frame, sizeable, and modal to the
    // program while it is shown.
    void noticeWindowFrame()
    {
        Qt::WindowFlags Flags;
        bool Modal = false;
        QSize Minimum;
        QSize Maximum;
        // The flags and the modal state are read while the notice is open; once it is closed it is
        // no longer the active modal widget.
        WhenModalShown([&](QWidget* Notice) {
            Flags = Notice->windowFlags();
            Modal = Notice->isModal() && QApplication::activeModalWidget() == Notice;
            Minimum = Notice->minimumSize();
            Maximum = Notice->maximumSize();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::mouseClick(Control(Form1, "A4Btn"), Qt::LeftButton);

        // The mask leaves only the window's type. Qt::Dialog contains the bit of Qt::Window and
        // one more, so a dialog would fail here although it is a window too.
        QCOMPARE(Flags & Qt::WindowType_Mask, Qt::Window);
        for (const Qt::WindowType Hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                          Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            QVERIFY2(Flags.testFlag(Hint), qPrintable(QString("hint 0x%1 missing").arg(int(Hint), 0, 16)));
        QVERIFY(!Flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(!Flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(Modal);
        // Qt fixes a window's size by making its minimum and maximum equal.
        QVERIFY2(Minimum != Maximum, "a window of one fixed size cannot be sized");
    }

    void centredFirstThenWhereLeft()
    {
        const QRect Available = QGuiApplication::primaryScreen()->availableGeometry();
        QPoint First;
        WhenModalShown([&](QWidget* Notice) {
            First = Notice->geometry().center();
            // Moved away from the centre so that the second showing can tell a remembered place
            // from a centred one.
            Notice->move(10, 20);
            QTest::mouseClick(Control(Notice, "BitBtn1"), Qt::LeftButton);
        });
        QTest::mouseClick(Control(Form1, "A4Btn"), Qt::LeftButton);
        // Centred by its client area: the frame's margins may shift it by a few pixels.
        QVERIFY((First - Available.center()).manhattanLength() <= 4);

        QPoint Second;
        WhenModalShown([&](QWidget* Notice) {
            // pos() and move() both count the frame, so the place can be compared exactly, unlike
            // the centre above.
            Second = Notice->pos();
            Notice->close(); // as from its title bar
        });
        QTest::mouseClick(Control(Form1, "A6Btn"), Qt::LeftButton);
        QCOMPARE(Second, QPoint(10, 20));
        // Closing the notice without its button does not take back the new paper size.
        QVERIFY(Form1->Calendar().PaperSize == TPaperSize::A6);
    }

private:
    std::unique_ptr<TWindowsState> State;
};

QTEST_MAIN(TestTForm3)
#include "tst_TForm3.moc"
