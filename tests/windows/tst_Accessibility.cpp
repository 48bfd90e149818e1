// What a screen reader finds in the windows: the calendar surface named and described as it reads,
// the buttons by their captions, the year field by its label.

#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtTestSupport.h"
#include "tests/windows/WindowsState.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

namespace {

QString Accessible(QWidget* Widget, QAccessible::Text What)
{
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Widget);
    return Interface ? Interface->text(What) : QStringLiteral("<no interface>");
}

} // namespace

class TestAccessibility : public TQtCalendarTest
{
    Q_OBJECT

private:
    void SetUp() override
    {
        State = std::make_unique<TWindowsState>();
        State->Dir.Write("hols2024.txt", "01/01\n25/12\n");
        State->Dir.Write("hols2027.txt", "14/02\n10/07\n");
        State->Start();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void TearDown() override { State.reset(); }

private slots:
    // The weekdays here are from a wall calendar: 1 January 2024 was a Monday, 25 December 2024 a
    // Wednesday; in 2027 1 January is a Friday, 14 February a Sunday, 10 July and 25 December Saturdays.
    void surfaceNamedAndDescribedAsTheCalendarReads()
    {
        QWidget* Surface = Control(Form1, "PaintBox1");
        QCOMPARE(Accessible(Surface, QAccessible::Name), QString("Calendar for 2024"));
        QString Description = Accessible(Surface, QAccessible::Description);
        QVERIFY2(Description.startsWith("January: Monday 1 (holiday), Tuesday 2, Wednesday 3, "),
                 qPrintable(Description.left(80)));
        QVERIFY(Description.contains("\nFebruary: Thursday 1, "));
        QVERIFY(Description.contains(", Tuesday 24, Wednesday 25 (holiday), Thursday 26, "));
        QVERIFY(Description.endsWith(", Monday 30, Tuesday 31."));
        QCOMPARE(Description.count("(holiday)"), 2);
        QCOMPARE(Description.count('\n'), 11);

        WhenModalShown([](QWidget* Dialog) {
            QTest::keyClicks(Control(Dialog, "yearStr"), "2027");
            QTest::keyClick(Control(Dialog, "yearStr"), Qt::Key_Return);
        });
        QTest::mouseClick(Control(Form1, "StartButton"), Qt::LeftButton);
        QCOMPARE(int(CalYear), 2027);
        QCOMPARE(State->Errors, QStringList());

        QCOMPARE(Accessible(Surface, QAccessible::Name), QString("Calendar for 2027"));
        Description = Accessible(Surface, QAccessible::Description);
        QVERIFY2(Description.startsWith("January: Friday 1, Saturday 2, "), qPrintable(Description.left(80)));
        QVERIFY(Description.contains(", Saturday 13, Sunday 14 (holiday), Monday 15, "));
        QVERIFY(Description.contains(", Friday 9, Saturday 10 (holiday), Sunday 11, "));
        QVERIFY(Description.contains(", Friday 24, Saturday 25, Sunday 26, "));
        QCOMPARE(Description.count("(holiday)"), 2);
    }

    void buttonsByTheirCaptions()
    {
        const std::pair<const char*, const char*> Buttons[] = {
            {"StartButton", "Year"}, {"GetPictureButton", "Picture"}, {"A4Btn", "A4"},
            {"A6Btn", "A6"},         {"PrintButton", "Print"},        {"ExitButton", "Exit"},
        };
        for (const auto& [Name, Caption] : Buttons) {
            QWidget* Button = Control(Form1, Name);
            QCOMPARE(Accessible(Button, QAccessible::Name), QString(Caption));
            QCOMPARE(QAccessible::queryAccessibleInterface(Button)->role(), QAccessible::Button);
        }
    }

    void yearFieldByItsLabel()
    {
        Form2->MakeControls();
        QWidget* Field = Control(Form2, "yearStr");
        QCOMPARE(Accessible(Field, QAccessible::Name), QString("Enter year : "));
        QCOMPARE(QAccessible::queryAccessibleInterface(Field)->role(), QAccessible::EditableText);
    }

private:
    std::unique_ptr<TWindowsState> State;
};

QTEST_MAIN(TestAccessibility)
#include "tst_Accessibility.moc"
