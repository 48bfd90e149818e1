// What a screen reader finds in the windows: the calendar surface named and described as it reads,
// its months as children, the news of a new year, the picture by its name, the buttons by their
// captions, the year field by its label.

#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtTestSupport.h"
#include "tests/windows/WindowsState.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <utility>
#include <vector>

namespace {

QString Accessible(QWidget* Widget, QAccessible::Text What)
{
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Widget);
    return Interface ? Interface->text(What) : QStringLiteral("<no interface>");
}

// What the accessibility layer was told, as a screen reader's bridge would be: each event's object and type.
std::vector<std::pair<QObject*, QAccessible::Event>> Told;

void Record(QAccessibleEvent* Event)
{
    Told.emplace_back(Event->object(), Event->type());
}

int TimesTold(QObject* Object, QAccessible::Event Type)
{
    return static_cast<int>(std::count(Told.begin(), Told.end(), std::make_pair(Object, Type)));
}

// The texts of the accessible children of Widget, in order.
QStringList ChildTexts(QWidget* Widget)
{
    QStringList Texts;
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Widget);
    for (int Index = 0; Interface && Index < Interface->childCount(); ++Index) {
        QAccessibleInterface* Child = Interface->child(Index);
        Texts << (Child ? Child->text(QAccessible::Name) : QStringLiteral("<no child>"));
    }
    return Texts;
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

    // Types the year into the year dialog the Year command shows, and confirms it.
    static void YearCommand(const char* Year)
    {
        WhenModalShown([Year](QWidget* Dialog) {
            QTest::keyClicks(Control(Dialog, "yearStr"), Year);
            QTest::keyClick(Control(Dialog, "yearStr"), Qt::Key_Return);
        });
        QTest::mouseClick(Control(Form1, "StartButton"), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        // What the layer is told goes to our handler instead of the bridge. The layer passes anything on
        // only while a bridge is on (tests/windows/with-accessibility-bus.sh), which it is once Qt has
        // reached the AT-SPI bus.
        QAccessible::installUpdateHandler(Record);
        NoBridge = qEnvironmentVariable("CALENDAR_NO_ACCESSIBILITY_BRIDGE");
        if (NoBridge.isEmpty() && !QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
            NoBridge = "the accessibility bridge did not come on within 10 seconds";
    }

    // The months as children of the surface, each with its line of the description, so that a reader's
    // review keys walk them; none takes the focus. After a Year command the layer is told the name and
    // the description changed, and the children read the new year. Weekdays as above.
    void monthsAreChildrenAndANewYearIsTold()
    {
        QWidget* Surface = Control(Form1, "PaintBox1");
        QAccessibleInterface* Calendar = QAccessible::queryAccessibleInterface(Surface);
        QVERIFY(Calendar);
        QCOMPARE(Calendar->role(), QAccessible::Graphic);
        QStringList Months = ChildTexts(Surface);
        QCOMPARE(Months.size(), 12);
        QCOMPARE(Months.join('\n'), Accessible(Surface, QAccessible::Description));
        QVERIFY2(Months[0].startsWith("January: Monday 1 (holiday), Tuesday 2, "), qPrintable(Months[0].left(60)));
        QVERIFY2(Months[11].startsWith("December: Sunday 1, "), qPrintable(Months[11].left(60)));
        for (int Index = 0; Index < 12; ++Index) {
            QAccessibleInterface* Month = Calendar->child(Index);
            QCOMPARE(Month->role(), QAccessible::StaticText);
            QVERIFY(!Month->state().focusable);
            QCOMPARE(Month->parent(), Calendar);
            QCOMPARE(Calendar->indexOfChild(Month), Index);
        }

        if (!NoBridge.isEmpty())
            QSKIP(qPrintable("what the accessibility layer is told needs a bridge that is on: " + NoBridge));
        Told.clear();
        YearCommand("2027");
        QCOMPARE(int(Form1->Calendar().Year()), 2027);
        QCOMPARE(State->Errors, QStringList());

        // Once each: a reader announces what it is told as often as it is told.
        QCOMPARE(TimesTold(Surface, QAccessible::NameChanged), 1);
        QCOMPARE(TimesTold(Surface, QAccessible::DescriptionChanged), 1);
        QCOMPARE(Accessible(Surface, QAccessible::Name), QString("Calendar for 2027"));
        Months = ChildTexts(Surface);
        QCOMPARE(Months.size(), 12);
        QVERIFY2(Months[0].startsWith("January: Friday 1, Saturday 2, "), qPrintable(Months[0].left(60)));
        QVERIFY2(Months[1].startsWith("February: Monday 1, "), qPrintable(Months[1].left(60)));
        QVERIFY(Months[1].contains(", Sunday 14 (holiday), "));
        QVERIFY(Months[6].contains(", Saturday 10 (holiday), "));
        QVERIFY2(Months[11].endsWith(", Friday 31."), qPrintable(Months[11].right(40)));

        // The focus goes on through the buttons alone, in their order.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Control(Form1, "StartButton")->setFocus(Qt::OtherFocusReason);
        QCOMPARE(TabWalk(6),
                 QStringList({"ExitButton", "PrintButton", "GetPictureButton", "A6Btn", "A4Btn", "StartButton"}));
    }

    // "Picture" until a picture is chosen, then the chosen file's name; a picture that cannot be read
    // leaves the name as it was.
    void pictureNamedByItsFile()
    {
        QWidget* Picture = Control(Form1, "Image1");
        QCOMPARE(Accessible(Picture, QAccessible::Name), QString("Picture"));
        QCOMPARE(QAccessible::queryAccessibleInterface(Picture)->role(), QAccessible::Graphic);

        QImage Blue(40, 30, QImage::Format_RGB32);
        Blue.fill(Qt::blue);
        QVERIFY(Blue.save(QString::fromStdString(State->Dir.File("blue.bmp")), "BMP"));
        State->PictureDialog->ConfirmWith(State->Dir.File("blue.bmp"));
        State->PictureDialog->ConfirmWith(State->Dir.File("gone.bmp"));
        QTest::mouseClick(Control(Form1, "GetPictureButton"), Qt::LeftButton);
        QCOMPARE(Accessible(Picture, QAccessible::Name), QString("blue.bmp"));
        QTest::mouseClick(Control(Form1, "GetPictureButton"), Qt::LeftButton);
        QCOMPARE(State->Errors.size(), 1);
        QCOMPARE(Accessible(Picture, QAccessible::Name), QString("blue.bmp"));
    }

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

        YearCommand("2027");
        QCOMPARE(int(Form1->Calendar().Year()), 2027);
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
    // Why no accessibility bridge is on, empty when one is.
    QString NoBridge;
};

QTEST_MAIN(TestAccessibility)
#include "tst_Accessibility.moc"
