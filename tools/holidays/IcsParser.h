#pragma once
// The reading of an iCalendar text into libical's components, and their freeing, for texts of any shape.

#include <libical/ical.h>

#include <cstddef>
#include <memory>
#include <string>

// Frees Component, which has no parent, and every component inside it, however deep they nest (libical's
// own freeing recurses once a level, and a text of a million nested BEGIN lines would overflow the stack).
void FreeComponentTree(icalcomponent* Component);

struct TComponentTreeFree
{
    void operator()(icalcomponent* Component) const { FreeComponentTree(Component); }
};
using TComponentTree = std::unique_ptr<icalcomponent, TComponentTreeFree>;

struct TParsedIcs
{
    // The components of the text: one, or an XROOT that holds several; null for a text without any.
    TComponentTree Root;
    // How many components the text leaves open at its end, which are closed there.
    std::size_t Unclosed = 0;
};

// libical's source of lines: the next piece of a line, at most Size - 1 bytes, into Out; null at the end.
using TIcsLines = char* (*)(char* Out, std::size_t Size, void* Data);

// Parses the lines Lines gives from Data as libical's parsing does, but keeps what the text leaves open
// at its end: libical closes the component begun last with each END line, whatever the line names, so one
// BEGIN too many (a nested BEGIN:X, a cut-off file) leaves the calendar itself open, and its own parsing
// of a string then drops the whole calendar. Here the open components are closed at the end of the text,
// as libical's cleaning of a parser closes them, without its note in each of them.
TParsedIcs ParseIcs(TIcsLines Lines, void* Data);
// The same for Text (up to its first NUL), read as libical's reader of strings reads it: a line ends at
// LF, or at CR in a text without any LF after it; a UTF-8 byte-order mark at the start is skipped.
TParsedIcs ParseIcs(const std::string& Text);
