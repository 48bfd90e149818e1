#include "windows/Accessibility.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <vector>

namespace {

bool IsSpace(QChar Char)
{
    return Char.isSpace();
}

// The starts of Text's words, in order; the first is 0 (spaces in front of the first word go with it).
std::vector<int> WordStarts(const QString& Text)
{
    std::vector<int> Starts{0};
    bool WordSeen = !Text.isEmpty() && !IsSpace(Text[0]);
    for (int Index = 1; Index < Text.size(); ++Index) {
        if (IsSpace(Text[Index]))
            continue;
        if (WordSeen && IsSpace(Text[Index - 1]))
            Starts.push_back(Index);
        WordSeen = true;
    }
    return Starts;
}

} // namespace

TTextPiece TextPiece(const QString& Text, int Offset, QAccessible::TextBoundaryType Boundary, TPieceWanted Wanted)
{
    const int Size = static_cast<int>(Text.size());
    Offset = std::clamp(Offset, 0, Size);
    // The pieces as their starts, each ending where the next starts and the last at Size; Index is the
    // piece at Offset, Count (one past the last) where no piece stands at Offset.
    std::vector<int> Starts;
    switch (Boundary) {
    case QAccessible::CharBoundary:
        for (int Index = 0; Index < Size; ++Index)
            Starts.push_back(Index);
        break;
    case QAccessible::WordBoundary:
        if (Size > 0)
            Starts = WordStarts(Text);
        break;
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
        if (Size > 0)
            Starts.push_back(0);
        break;
    }
    const auto Count = static_cast<int>(Starts.size());
    int Index = static_cast<int>(std::upper_bound(Starts.begin(), Starts.end(), Offset) - Starts.begin()) - 1;
    // At the end of the text only a character has no piece; a word or a line there is the last one.
    if (Offset == Size && Boundary == QAccessible::CharBoundary)
        Index = Count;
    if (Wanted == TPieceWanted::Before)
        --Index;
    else if (Wanted == TPieceWanted::After)
        ++Index;
    if (Index < 0)
        return {0, 0, QString()};
    if (Index >= Count)
        return {Size, Size, QString()};
    const int Start = Starts[static_cast<std::size_t>(Index)];
    const int End = Index + 1 < Count ? Starts[static_cast<std::size_t>(Index) + 1] : Size;
    return {Start, End, Text.mid(Start, End - Start)};
}

namespace {

// A line edit to a screen reader: an editable text named by its label, its text as value, and the text
// interfaces, whose pieces come from TextPiece.
class TLineEditAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit TLineEditAccessible(QLineEdit* Edit) : QAccessibleWidget(Edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (Type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    QString text(QAccessible::Text What) const override
    {
        if (What == QAccessible::Value)
            return Shown();
        return QAccessibleWidget::text(What);
    }
    void setText(QAccessible::Text What, const QString& Text) override
    {
        if (What == QAccessible::Value && !Edit()->isReadOnly())
            Edit()->setText(Text);
        else
            QAccessibleWidget::setText(What, Text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State State = QAccessibleWidget::state();
        State.editable = !Edit()->isReadOnly();
        State.readOnly = Edit()->isReadOnly();
        State.selectableText = true;
        State.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        return State;
    }

    // The selection: a line edit has one at most.
    void selection(int Index, int* Start, int* End) const override
    {
        *Start = *End = 0;
        if (Index != 0 || !Edit()->hasSelectedText())
            return;
        *Start = Edit()->selectionStart();
        *End = Edit()->selectionEnd();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int Start, int End) override { setSelection(0, Start, End); }
    void removeSelection(int Index) override
    {
        if (Index == 0)
            Edit()->deselect();
    }
    void setSelection(int Index, int Start, int End) override
    {
        if (Index == 0)
            Edit()->setSelection(Start, End - Start);
    }

    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int Position) override { Edit()->setCursorPosition(Position); }

    // End -1 means the end of the text.
    QString text(int Start, int End) const override
    {
        const QString All = Shown();
        if (End < 0 || End > All.size())
            End = static_cast<int>(All.size());
        Start = std::clamp(Start, 0, End);
        return All.mid(Start, End - Start);
    }
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start, int* End) const override
    {
        return Piece(Offset, Boundary, TPieceWanted::Before, Start, End);
    }
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start, int* End) const override
    {
        return Piece(Offset, Boundary, TPieceWanted::After, Start, End);
    }
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start, int* End) const override
    {
        return Piece(Offset, Boundary, TPieceWanted::At, Start, End);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }

    // Where the character at Offset stands on the screen, as the text would stand unscrolled at the left
    // of the field's contents; the fields are wide enough for what they are given to hold.
    QRect characterRect(int Offset) const override
    {
        const QString All = Shown();
        Offset = std::clamp(Offset, 0, static_cast<int>(All.size()));
        const QFontMetrics Metrics(Edit()->font());
        const QRect Contents = TextArea();
        const int Left = Contents.left() + Metrics.horizontalAdvance(All.left(Offset));
        const int Width = Offset < All.size() ? Metrics.horizontalAdvance(All[Offset]) : 1;
        const int Top = Contents.top() + (Contents.height() - Metrics.height()) / 2;
        return QRect(Edit()->mapToGlobal(QPoint(Left, Top)), QSize(Width, Metrics.height()));
    }
    int offsetAtPoint(const QPoint& Point) const override
    {
        const QPoint Local = Edit()->mapFromGlobal(Point);
        if (!Edit()->rect().contains(Local))
            return -1;
        return Edit()->cursorPositionAt(Local);
    }
    void scrollToSubstring(int Start, int End) override
    {
        Edit()->setCursorPosition(End);
        Edit()->setCursorPosition(Start);
    }
    // One run of the field's own attributes, the whole text.
    QString attributes(int, int* Start, int* End) const override
    {
        *Start = 0;
        *End = characterCount();
        return QString();
    }

    void deleteText(int Start, int End) override { replaceText(Start, End, QString()); }
    void insertText(int Offset, const QString& Text) override { replaceText(Offset, Offset, Text); }
    void replaceText(int Start, int End, const QString& Text) override
    {
        if (Edit()->isReadOnly())
            return;
        QString All = Edit()->text();
        End = std::clamp(End, 0, static_cast<int>(All.size()));
        Start = std::clamp(Start, 0, End);
        All.replace(Start, End - Start, Text);
        Edit()->setText(All);
        Edit()->setCursorPosition(Start + static_cast<int>(Text.size()));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    // What the field shows: its text, or the characters that stand for it in a password field.
    QString Shown() const { return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : Edit()->displayText(); }
    // The field's contents inside its frame and text margins, in its own coordinates.
    QRect TextArea() const
    {
        QStyleOptionFrame Option;
        Option.initFrom(Edit());
        Option.lineWidth = Edit()->hasFrame() ? Edit()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QRect Frame = Edit()->style()->subElementRect(QStyle::SE_LineEditContents, &Option, Edit());
        return Frame.marginsRemoved(Edit()->textMargins());
    }
    QString Piece(int Offset, QAccessible::TextBoundaryType Boundary, TPieceWanted Wanted, int* Start, int* End) const
    {
        const TTextPiece Found = TextPiece(Shown(), Offset, Boundary, Wanted);
        *Start = Found.Start;
        *End = Found.End;
        return Found.Text;
    }
};

// The main window: a frame, named as the window is (by its title, or by the accessible name it is given).
class TFrameAccessible : public QAccessibleWidget
{
public:
    explicit TFrameAccessible(QWidget* Window) : QAccessibleWidget(Window, QAccessible::Window) {}
};

// Qt asks with each class name of the object in turn, the object's own first and QObject last, and takes
// the first interface a factory gives; Qt's own factory for the widgets answers after those installed here.
QAccessibleInterface* MakeInterface(const QString& ClassName, QObject* Object)
{
    if (!Object || !Object->isWidgetType())
        return nullptr;
    // A spin box's own line edit is read through the spin box, as Qt's factory has it.
    if (ClassName == QLatin1String("QLineEdit") && Object->objectName() != QLatin1String("qt_spinbox_lineedit"))
        return new TLineEditAccessible(static_cast<QLineEdit*>(Object));
    if (ClassName == QLatin1String("TForm1"))
        return new TFrameAccessible(static_cast<QWidget*>(Object));
    // The notice: an alert, whose label a reader speaks as it shows.
    if (ClassName == QLatin1String("TForm3"))
        return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::AlertMessage);
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    static const bool Installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    (void)Installed;
}
