// The year dialog and the Year command, driven with real keys and clicks.

#include "tests/support/QtCalendarCheck.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtTestSupport.h"
#include "tests/windows/WindowsState.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Plays one showing's steps on the dialog. Keys go to the control holding the focus: a step is text to
// type, or one of <Enter>, <Esc>, <Tab>, <Backtab>, <Space>, <Clear> (select all, delete); <OK>,
// <Cancel> and <Field> are mouse clicks.
void Play(QWidget* Dialog, const QStringList& Steps)
{
    auto* Field = qobject_cast<QLineEdit*>(Control(Dialog, "yearStr"));
    for (const QString& Step : Steps) {
        QWidget* Focus = QApplication::focusWidget();
        if (Step == "<Enter>")
            QTest::keyClick(Focus, Qt::Key_Return);
        else if (Step == "<Esc>")
            QTest::keyClick(Focus, Qt::Key_Escape);
        else if (Step == "<Tab>")
            QTest::keyClick(Focus, Qt::Key_Tab);
        else if (Step == "<Backtab>")
            QTest::keyClick(Focus, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (Step == "<Space>")
            QTest::keyClick(Focus, Qt::Key_Space);
        else if (Step == "<Clear>") {
            QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(Field, Qt::Key_Backspace);
        } else if (Step == "<OK>")
            QTest::mouseClick(Control(Dialog, "OKButton"), Qt::LeftButton);
        else if (Step == "<Cancel>")
            QTest::mouseClick(Control(Dialog, "CancelButton"), Qt::LeftButton);
        else if (Step == "<Field>")
            QTest::mouseClick(Field, Qt::LeftButton);
        else
            QTest::keyClicks(Focus, Step);
    }
}

} // namespace

class TestTForm2 : public TQtCalendarTest
{
    Q_OBJECT

private:
    void SetUp() override
    {
        State = std::make_unique<TWindowsState>();
        for (const char* Name :
             {"hols2024.txt", "hols2025.txt", "hols2026.txt", "hols4464.txt", "hols12345.txt", "hols987.txt"})
            State->Dir.Write(Name, "01/01\n");
        State->Start();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void TearDown() override { State.reset(); }

private slots:

    void layout()
    {
        // Nothing of the dialog but its object is made before it is first needed.
        QVERIFY(!Form2->ControlsMade());
        Form2->MakeControls();
        QVERIFY(Form2->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(Form2->size(), QSize(178, 87));
        QVERIFY(!Form2->isVisible());
        QCOMPARE(Control(Form2, "yearStr")->geometry(), QRect(96, 8, 65, 24));
        QCOMPARE(qobject_cast<QLineEdit*>(Control(Form2, "yearStr"))->text(), QString());
    }

    // Each row runs the Year command once per showing listed, checking the year after each.
    void yearCommand_data()
    {
        QTest::addColumn<QList<QStringList>>("Showings");
        QTest::addColumn<QList<int>>("Years");
        QTest::addColumn<QString>("Error"); // the box of the last command, if any

        using L = QList<QStringList>;
        QTest::newRow("OK") << L{{"2025", "<OK>"}} << QList<int>{2025} << "";
        QTest::newRow("Cancel counts the same") << L{{"2025", "<Cancel>"}} << QList<int>{2025} << "";
        QTest::newRow("Esc") << L{{"2025", "<Esc>"}} << QList<int>{2025} << "";
        QTest::newRow("Enter") << L{{"2025", "<Enter>"}} << QList<int>{2025} << "";
        QTest::newRow("empty field, OK gives today") << L{{"<OK>"}} << QList<int>{2024} << "";
        QTest::newRow("empty field, Enter gives today") << L{{"<Enter>"}} << QList<int>{2024} << "";
        QTest::newRow("Tab to OK, Space") << L{{"2025", "<Tab>", "<Space>"}} << QList<int>{2025} << "";
        QTest::newRow("Tab to OK, Enter") << L{{"2025", "<Tab>", "<Enter>"}} << QList<int>{2025} << "";
        // Moving back into the field while it holds text closes the dialog at once.
        QTest::newRow("Tab then Shift+Tab") << L{{"2026", "<Tab>", "<Backtab>"}} << QList<int>{2026} << "";
        QTest::newRow("Tab round to the field") << L{{"2026", "<Tab>", "<Tab>", "<Tab>"}} << QList<int>{2026} << "";
        QTest::newRow("click into the field from a button")
            << L{{"2025", "<Tab>", "<Field>"}} << QList<int>{2025} << "";
        // A mouse click leaves the focus on the button: at the next showing a click into the field
        // closes the dialog at once with the text unchanged.
        QTest::newRow("second showing, click into the field")
            << L{{"2026", "<Cancel>"}, {"<Field>"}} << QList<int>{2026, 2026} << "";
        // Closed from the field, the focus comes back there without an entry, so the text can be edited.
        QTest::newRow("second showing, focus back in the field")
            << L{{"2025", "<Enter>"}, {"<Clear>", "2026", "<Enter>"}} << QList<int>{2025, 2026} << "";
        QTest::newRow("second showing shows the text kept")
            << L{{"2025", "<Esc>"}, {"<OK>"}} << QList<int>{2025, 2025} << "";
        QTest::newRow("decimal forms") << L{{"  2025", "<Enter>"}, {"<Clear>", "$7EA", "<OK>"}}
                                       << QList<int>{2025, 2026} << "";
        QTest::newRow("shorter title after a longer one")
            << L{{"12345", "<Enter>"}, {"<Clear>", "987", "<Enter>"}} << QList<int>{12345, 987} << "";
        QTest::newRow("not a number") << L{{"abc", "<OK>"}} << QList<int>{2024}
                                      << "Calendar: 'abc' is not a valid integer value";
        QTest::newRow("a space after the year")
            << L{{"2025 ", "<OK>"}} << QList<int>{2024} << "Calendar: '2025 ' is not a valid integer value";
        QTest::newRow("spaces only") << L{{"   ", "<OK>"}} << QList<int>{2024}
                                     << "Calendar: '   ' is not a valid integer value";
        // Numbers outside 1..65535 are refused rather than cut to their low 16 bits.
        QTest::newRow("70000") << L{{"70000", "<OK>"}} << QList<int>{2024}
                               << "Calendar: '70000' is not a valid year (1 to 65535)";
        QTest::newRow("-1") << L{{"-1", "<OK>"}} << QList<int>{2024}
                            << "Calendar: '-1' is not a valid year (1 to 65535)";
        QTest::newRow("65536") << L{{"65536", "<OK>"}} << QList<int>{2024}
                               << "Calendar: '65536' is not a valid year (1 to 65535)";
        QTest::newRow("0") << L{{"0", "<OK>"}} << QList<int>{2024} << "Calendar: '0' is not a valid year (1 to 65535)";
        QTest::newRow("refused text is kept") << L{{"2025", "<Enter>"}, {"x", "<OK>"}} << QList<int>{2025, 2025}
                                              << "Calendar: '2025x' is not a valid integer value";
    }
    void yearCommand()
    {
        QFETCH(QList<QStringList>, Showings);
        QFETCH(QList<int>, Years);
        QFETCH(QString, Error);

        for (qsizetype Showing = 0; Showing < Showings.size(); ++Showing) {
            const QStringList Steps = Showings[Showing];
            bool Closed = false;
            WhenModalShown([&](QWidget* Dialog) {
                QCOMPARE(Dialog, Form2);
                Play(Dialog, Steps);
                Closed = !Form2->isVisible();
                if (!Closed)
                    Form2->reject(); // so that a failing row does not hang
            });
            const QImage Before = Form1->PaintBoxCanvas().FinishedImage().copy();
            const bool LastWithError = Showing == Showings.size() - 1 && !Error.isEmpty();

            QTest::mouseClick(Control(Form1, "StartButton"), Qt::LeftButton);

            QVERIFY2(Closed, "the steps did not close the dialog");
            QVERIFY(!Form2->isVisible());
            QCOMPARE(int(Form1->Calendar().Year()), Years[Showing]);
            if (LastWithError) {
                // Nothing changed, and the field keeps the refused text.
                QCOMPARE(State->Errors, QStringList{Error});
                QCOMPARE(Form1->PaintBoxCanvas().FinishedImage(), Before);
                QCOMPARE(Form2->YearText(), Error.section('\'', 1, 1));
            } else {
                // Every year's file holds 1 January alone.
                QCOMPARE(State->Errors, QStringList());
                const QString Mismatch =
                    CalendarSurfaceMismatch(Form1->PaintBoxCanvas().FinishedImage(), Years[Showing], {"01/01"});
                QVERIFY2(Mismatch.isEmpty(), qPrintable(Mismatch));
            }
        }
    }

    void theFirstFocusIsTheFieldAndLaterTheControlLeft()
    {
        QStringList Focused;
        auto Record = [&](const QStringList& Steps) {
            WhenModalShown([&, Steps](QWidget* Dialog) {
                Focused << QApplication::focusWidget()->objectName();
                Play(Dialog, Steps);
            });
            QTest::mouseClick(Control(Form1, "StartButton"), Qt::LeftButton);
        };
        Record({"2025", "<Tab>", "<Tab>", "<Space>"});
        Record({"<Esc>"});
        Record({"<Field>"});
        Record({"<Esc>"});
        QCOMPARE(Focused, QStringList({"yearStr", "CancelButton", "CancelButton", "yearStr"}));
        QCOMPARE(int(Form1->Calendar().Year()), 2025);
    }

    void eachCommandReloadsTheHolidays()
    {
        // No file for 2027: the holiday dialog comes up at every Year command.
        State->OpenDialog->Cancel();
        State->OpenDialog->Cancel();
        for (int Command = 1; Command <= 2; ++Command) {
            WhenModalShown([](QWidget* Dialog) { Play(Dialog, {"<Clear>", "2027", "<Enter>"}); });
            QTest::mouseClick(Control(Form1, "StartButton"), Qt::LeftButton);
            QCOMPARE(State->OpenDialog->Runs.size(), size_t(Command));
        }
        QCOMPARE(int(Form1->Calendar().Year()), 2027);
        QCOMPARE(int(Form1->Calendar().Holidays.Count), 4);
    }

    void aFailedLoadChangesNothing()
    {
        // No file for 2027, and the file chosen instead cannot be read.
        State->OpenDialog->ConfirmWith(State->Dir.File("hols2028.txt"));
        const QImage Before = Form1->PaintBoxCanvas().FinishedImage().copy();
        const std::string FirstHoliday = Form1->Calendar().Holidays.Entries[1];

        WhenModalShown([](QWidget* Dialog) { Play(Dialog, {"2027", "<Enter>"}); });
        QTest::mouseClick(Control(Form1, "StartButton"), Qt::LeftButton);

        QCOMPARE(State->Errors, QStringList{"Calendar: File not found"});
        QCOMPARE(int(Form1->Calendar().Year()), 2024);
        QCOMPARE(int(Form1->Calendar().Holidays.Count), 1);
        QCOMPARE(Form1->Calendar().Holidays.Entries[1], FirstHoliday);
        QCOMPARE(Form1->PaintBoxCanvas().FinishedImage(), Before);
    }

private:
    std::unique_ptr<TWindowsState> State;
};

QTEST_MAIN(TestTForm2)
#include "tst_TForm2.moc"
