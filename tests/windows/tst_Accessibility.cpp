// What a screen reader finds in the windows: the calendar surface named and described as it reads,
// its months as children, the news of a new year, the picture by its name, the buttons by their
// captions, the year field by its label. Over the AT-SPI bus, as a reader asks: the windows' roles,
// each month in its own block, and every piece of a field's text answered at once.

#include "platform/qt/QtOpenDialog.h"
#include "tests/support/QtAtSpi.h"
#include "tests/support/QtCalendarTest.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtTestSupport.h"
#include "tests/windows/WindowsState.h"
#include "windows/Accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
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

// The text methods a reader asks with, and the piece each asks for.
const std::pair<const char*, TPieceWanted> TextMethods[] = {
    {"GetTextAtOffset", TPieceWanted::At},
    {"GetTextBeforeOffset", TPieceWanted::Before},
    {"GetTextAfterOffset", TPieceWanted::After},
};

// Asks Field, which holds Text, for every boundary kind at every offset from 0 to two past the end,
// before, at and after, each within a quarter of a second (the watchdog of TAtSpiClient ends the run when
// an answer never comes); each answer is a piece of Text that lies where it says. The line at any offset
// is the whole text, the character at 0 its first. Then the application still answers.
void CheckEveryBoundary(TAtSpiClient& Client, const TAtSpiObject& Field, const QString& Text)
{
    constexpr int BoundMs = 250;
    const auto Count = Client.CharacterCount(Field);
    QVERIFY2(Count, qPrintable(Client.LastFailure()));
    QCOMPARE(*Count, int(Text.size()));
    for (const auto& [Method, Wanted] : TextMethods) {
        for (unsigned Boundary = 0; Boundary < AtSpiBoundaries; ++Boundary) {
            for (int Offset = 0; Offset <= Text.size() + 2; ++Offset) {
                const QString Asked = QStringLiteral("%1(%2, boundary %3)").arg(Method).arg(Offset).arg(Boundary);
                QElapsedTimer Clock;
                Clock.start();
                const auto Piece = Client.TextPiece(Field, QString::fromLatin1(Method), Offset, Boundary);
                QVERIFY2(Piece, qPrintable(Client.LastFailure()));
                QVERIFY2(Clock.elapsed() < BoundMs, qPrintable(Asked + " was slow"));
                QVERIFY2(0 <= Piece->Start && Piece->Start <= Piece->End && Piece->End <= Text.size(),
                         qPrintable(Asked + QStringLiteral(": %1..%2").arg(Piece->Start).arg(Piece->End)));
                QCOMPARE(Piece->Text, Text.mid(Piece->Start, Piece->End - Piece->Start));
                // Line start and line end are 5 and 6 on the bus.
                if (Wanted == TPieceWanted::At && (Boundary == 5 || Boundary == 6))
                    QCOMPARE(Piece->Text, Text);
                if (Wanted == TPieceWanted::At && Boundary == 0 && Offset == 0)
                    QCOMPARE(Piece->Text, Text.left(1));
            }
        }
    }
    QVERIFY2(Client.Role(Client.Application()), qPrintable(Client.LastFailure()));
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

    // A piece of a field's text as a reader asks for it, worked out by hand: a word runs to the next
    // word's start, spaces after it included; the line is the whole field; before the first piece and
    // after the last there is none.
    void textPiecesOfAField_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<int>("Offset");
        QTest::addColumn<int>("Boundary");
        QTest::addColumn<int>("Wanted");
        QTest::addColumn<int>("Start");
        QTest::addColumn<int>("End");
        const int At = int(TPieceWanted::At), Before = int(TPieceWanted::Before), After = int(TPieceWanted::After);
        const int Char = QAccessible::CharBoundary, Word = QAccessible::WordBoundary, Line = QAccessible::LineBoundary,
                  Sentence = QAccessible::SentenceBoundary;
        QTest::newRow("char at 0") << "2030" << 0 << Char << At << 0 << 1;
        QTest::newRow("char at the end is none") << "2030" << 4 << Char << At << 4 << 4;
        QTest::newRow("char before the end") << "2030" << 4 << Char << Before << 3 << 4;
        QTest::newRow("char after the last") << "2030" << 3 << Char << After << 4 << 4;
        QTest::newRow("word at the end is the last") << "2030" << 4 << Word << At << 0 << 4;
        QTest::newRow("word past the end") << "2030" << 9 << Word << At << 0 << 4;
        QTest::newRow("word with its spaces") << "kitten  2.bmp" << 6 << Word << At << 0 << 8;
        QTest::newRow("second word") << "kitten  2.bmp" << 8 << Word << At << 8 << 13;
        QTest::newRow("word before the second") << "kitten  2.bmp" << 12 << Word << Before << 0 << 8;
        QTest::newRow("word after the first") << "kitten  2.bmp" << 2 << Word << After << 8 << 13;
        QTest::newRow("no word before the first") << "kitten  2.bmp" << 3 << Word << Before << 0 << 0;
        QTest::newRow("leading spaces go with the first word") << "  ab cd" << 0 << Word << At << 0 << 5;
        QTest::newRow("line at the end") << "203" << 3 << Line << At << 0 << 3;
        QTest::newRow("sentence is the line") << "a. b." << 4 << Sentence << At << 0 << 5;
        QTest::newRow("no line after") << "203" << 1 << Line << After << 3 << 3;
        QTest::newRow("empty field") << "" << 0 << Word << At << 0 << 0;
        QTest::newRow("before 0 is clamped") << "abc" << -5 << Char << At << 0 << 1;
    }
    void textPiecesOfAField()
    {
        QFETCH(QString, Text);
        QFETCH(int, Offset);
        QFETCH(int, Boundary);
        QFETCH(int, Wanted);
        QFETCH(int, Start);
        QFETCH(int, End);
        const TTextPiece Piece = TextPiece(Text, Offset, QAccessible::TextBoundaryType(Boundary), TPieceWanted(Wanted));
        QCOMPARE(Piece.Start, Start);
        QCOMPARE(Piece.End, End);
        QCOMPARE(Piece.Text, Text.mid(Start, End - Start));
    }

    // Over the bus, as a reader asks: the year field (empty, the year, letters, words) and the picture
    // dialog's file name field answer every piece of their text at once.
    void everyTextPieceAnswersAtOnce_data()
    {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<bool>("InFileDialog");
        QTest::newRow("empty year") << "" << false;
        QTest::newRow("year") << "2030" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("words") << "20 30  x" << false;
        QTest::newRow("file name") << "kitten 2.bmp" << true;
    }
    void everyTextPieceAnswersAtOnce()
    {
        QFETCH(QString, Text);
        QFETCH(bool, InFileDialog);
        if (!NoBridge.isEmpty())
            QSKIP(qPrintable("questions over the AT-SPI bus need a bridge that is on: " + NoBridge));
        TAtSpiClient Client;
        QVERIFY2(Client.Failure().isEmpty(), qPrintable(Client.Failure()));

        if (InFileDialog) {
            TQtOpenDialog Setup(Form1);
            QFileDialog Dialog(Form1);
            Setup.Prepare(Dialog);
            Dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
            auto* Edit = Dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(Edit);
            Edit->setText(Text);
            // Named by its label, as a reader hears it.
            const auto Field = Client.Find(Client.Application(), TAtSpiRole::Text, QStringLiteral("File name:"));
            QVERIFY2(Field, "the file name field is not on the bus");
            CheckEveryBoundary(Client, *Field, Text);
            return;
        }
        bool Checked = false;
        WhenModalShown([&](QWidget* Dialog) {
            QTest::keyClicks(Control(Dialog, "yearStr"), Text);
            const auto Field = Client.Find(Client.Application(), TAtSpiRole::Text, QStringLiteral("Enter year : "));
            if (Field)
                CheckEveryBoundary(Client, *Field, Text);
            Checked = Field.has_value();
            QTest::keyClick(Control(Dialog, "yearStr"), Qt::Key_Escape);
        });
        Form2->exec();
        QVERIFY2(Checked, "the year field is not on the bus");
        QCOMPARE(Form2->YearText(), Text);
    }

    // The main window is a frame named by the calendar's title, the year dialog a dialog with its field
    // named by its label, the notice an alert whose text is a label inside it.
    void windowsHaveTheirRoles()
    {
        if (!NoBridge.isEmpty())
            QSKIP(qPrintable("questions over the AT-SPI bus need a bridge that is on: " + NoBridge));
        TAtSpiClient Client;
        QVERIFY2(Client.Failure().isEmpty(), qPrintable(Client.Failure()));
        QVERIFY(Client.Find(Client.Application(), TAtSpiRole::Frame, QStringLiteral("Calendar for 2024")));

        bool Seen = false;
        WhenModalShown([&](QWidget* Dialog) {
            const auto Window =
                Client.Find(Client.Application(), TAtSpiRole::Dialog, QStringLiteral("Year of Calendar"));
            Seen = Window && Client.Find(*Window, TAtSpiRole::Text, QStringLiteral("Enter year : "));
            QTest::keyClick(Control(Dialog, "yearStr"), Qt::Key_Escape);
        });
        Form2->exec();
        QVERIFY2(Seen, "no dialog \"Year of Calendar\" with the field \"Enter year : \" on the bus");

        Seen = false;
        WhenModalShown([&](QWidget* Notice) {
            const auto Window =
                Client.Find(Client.Application(), TAtSpiRole::Alert, QStringLiteral("Internal Font setting"));
            Seen = Window && Client.Find(*Window, TAtSpiRole::Label, QStringLiteral("A6 setup complete!"));
            QTest::keyClick(Control(Notice, "BitBtn1"), Qt::Key_Return);
        });
        QTest::mouseClick(Control(Form1, "A6Btn"), Qt::LeftButton);
        QVERIFY2(Seen, "no alert \"Internal Font setting\" with the label \"A6 setup complete!\" on the bus");
    }

    // Each month in its own block on the screen: four rows of three, January to March on top, side by
    // side without overlapping, each row below the one before, all on the surface and below its top,
    // where the title stands.
    void monthsStandInFourRowsOfThree()
    {
        if (!NoBridge.isEmpty())
            QSKIP(qPrintable("questions over the AT-SPI bus need a bridge that is on: " + NoBridge));
        TAtSpiClient Client;
        QVERIFY2(Client.Failure().isEmpty(), qPrintable(Client.Failure()));
        const auto Surface = Client.Find(Client.Application(), TAtSpiRole::Image, QStringLiteral("Calendar for 2024"));
        QVERIFY(Surface);
        const auto Whole = Client.Extents(*Surface);
        QVERIFY2(Whole, qPrintable(Client.LastFailure()));
        const std::vector<TAtSpiObject> Months = Client.Children(*Surface);
        QCOMPARE(int(Months.size()), 12);
        std::vector<QRect> Blocks;
        for (const TAtSpiObject& Month : Months) {
            const auto Block = Client.Extents(Month);
            QVERIFY2(Block, qPrintable(Client.LastFailure()));
            QVERIFY(!Block->isEmpty());
            QVERIFY(Whole->contains(*Block));
            Blocks.push_back(*Block);
        }
        QVERIFY(Client.Name(Months[4]).startsWith("May: "));
        for (int Row = 0; Row < 4; ++Row) {
            const QRect* First = &Blocks[std::size_t(3 * Row)];
            QVERIFY(First->top() > Whole->top());
            if (Row > 0)
                QVERIFY(First->top() > Blocks[std::size_t(3 * Row - 1)].bottom());
            for (int Column = 1; Column < 3; ++Column) {
                const QRect& Block = Blocks[std::size_t(3 * Row + Column)];
                QCOMPARE(Block.top(), First->top());
                QCOMPARE(Block.bottom(), First->bottom());
                QVERIFY(Block.left() > Blocks[std::size_t(3 * Row + Column - 1)].right());
            }
        }
    }

private:
    std::unique_ptr<TWindowsState> State;
    // Why no accessibility bridge is on, empty when one is.
    QString NoBridge;
};

QTEST_MAIN(TestAccessibility)
#include "tst_Accessibility.moc"
