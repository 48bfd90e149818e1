#pragma once
// What a screen reader is given for the controls whose accessible interfaces Qt's own would not do:
// every line edit of the process, whose text Qt 6.4's interface splits into words in a loop that never
// ends for some offsets (the window would freeze at the first word step of a reader); the main window,
// which Qt would expose as a mere filler rather than a frame; and the notice, which is an alert rather
// than the dialog Qt would make it, so that a reader speaks its text as it shows.

#include <QAccessible>
#include <QString>

// One piece of a line edit's text: its start and end offsets (end exclusive) and its text.
struct TTextPiece
{
    int Start = 0;
    int End = 0;
    QString Text;

    bool operator==(const TTextPiece&) const = default;
};

// Which piece of Text a reader asks for: the one at Offset, or the one before or after it.
enum class TPieceWanted
{
    At,
    Before,
    After,
};

// The piece of Text of kind Boundary that stands at, before or after Offset. A character is one UTF-16
// unit; a word is a run of characters other than spaces together with the spaces after it (spaces in
// front of the first word go with it); a sentence, a paragraph, a line and the whole text are all of Text,
// which a line edit shows on one line. Offset is clamped to 0..Text.size(). At the end of the text
// (Offset == Text.size()) no character stands there, and the word or line at it is the last one. Where no
// piece is wanted (before the first, after the last) the piece is empty, at offset 0 before and at the end
// after. Answers for every offset at once: it walks Text once.
TTextPiece TextPiece(const QString& Text, int Offset, QAccessible::TextBoundaryType Boundary, TPieceWanted Wanted);

// Installs, once for the process, the accessible interfaces above: the one for every QLineEdit (ours and
// those of Qt's own dialogs), which answers every boundary at every offset through TextPiece, the frame
// for the main window and the alert for the notice. Run before the first window is made: an interface Qt
// has made for a control stays with it.
void InstallAccessibleInterfaces();
