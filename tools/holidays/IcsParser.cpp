#include "tools/holidays/IcsParser.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

struct TTextLines
{
    const char* Position;
};

// Gives libical's parser the next line of the text, the line end included, at most Size - 1 bytes of it
// at a time, as libical's reader of strings does: a line ends at LF, or at CR in a text without any LF
// after it (that CR is given as LF); a UTF-8 byte-order mark at the start is skipped.
char* NextLine(char* Out, std::size_t Size, void* Data)
{
    TTextLines& Lines = *static_cast<TTextLines*>(Data);
    const char* Position = Lines.Position;
    if (*Position == '\0')
        return nullptr;
    const char* End = std::strchr(Position, '\n');
    const bool AtCr = End == nullptr && (End = std::strchr(Position, '\r')) != nullptr;
    std::size_t Length = End != nullptr ? static_cast<std::size_t>(End - Position) + 1 : std::strlen(Position);
    const bool Whole = Length <= Size - 1;
    Length = std::min(Length, Size - 1);
    std::memcpy(Out, Position, Length);
    if (AtCr && Whole)
        Out[Length - 1] = '\n';
    Out[Length] = '\0';
    Lines.Position += Length;
    return Out;
}

icalcomponent* LastChild(icalcomponent* Component)
{
    icalcomponent* Last = nullptr;
    for (icalcomponent* Child = icalcomponent_get_first_component(Component, ICAL_ANY_COMPONENT); Child != nullptr;
         Child = icalcomponent_get_next_component(Component, ICAL_ANY_COMPONENT))
        Last = Child;
    return Last;
}

// Takes the note libical's cleaning puts into each component it closes out of the chain of them that
// begins at Outer (each one the last child of the one before); returns how many it closed.
std::size_t TakeClosingNotes(icalcomponent* Outer)
{
    constexpr std::string_view Closing = "Missing END tag for this component.";
    std::size_t Closed = 0;
    for (icalcomponent* Component = Outer; Component != nullptr; Component = LastChild(Component)) {
        icalproperty* Note = nullptr;
        for (icalproperty* Error = icalcomponent_get_first_property(Component, ICAL_XLICERROR_PROPERTY);
             Error != nullptr && Note == nullptr;
             Error = icalcomponent_get_next_property(Component, ICAL_XLICERROR_PROPERTY)) {
            const char* Text = icalproperty_get_xlicerror(Error);
            if (Text != nullptr && std::string_view(Text).substr(0, Closing.size()) == Closing)
                Note = Error;
        }
        if (Note == nullptr)
            break;
        icalcomponent_remove_property(Component, Note);
        icalproperty_free(Note);
        ++Closed;
    }
    return Closed;
}

} // namespace

void FreeComponentTree(icalcomponent* Component)
{
    std::vector<icalcomponent*> Pending;
    if (Component != nullptr)
        Pending.push_back(Component);
    while (!Pending.empty()) {
        icalcomponent* Each = Pending.back();
        Pending.pop_back();
        // Taken out first child first, each in constant time; then freeing Each recurses no further.
        while (icalcomponent* Child = icalcomponent_get_first_component(Each, ICAL_ANY_COMPONENT)) {
            icalcomponent_remove_component(Each, Child);
            Pending.push_back(Child);
        }
        icalcomponent_free(Each);
    }
}

TParsedIcs ParseIcs(TIcsLines Lines, void* Data)
{
    icalparser* Parser = icalparser_new();
    icalparser_set_gen_data(Parser, Data);
    TParsedIcs Parsed;
    Parsed.Root.reset(icalparser_parse(Parser, Lines));
    if (icalcomponent* Open = icalparser_clean(Parser)) {
        Parsed.Unclosed = TakeClosingNotes(Open);
        // The parser frees the component it cleaned unless it has a parent: it goes under an XROOT.
        if (!Parsed.Root || icalcomponent_isa(Parsed.Root.get()) != ICAL_XROOT_COMPONENT) {
            TComponentTree Holder(icalcomponent_new(ICAL_XROOT_COMPONENT));
            if (Parsed.Root)
                icalcomponent_add_component(Holder.get(), Parsed.Root.release());
            Parsed.Root = std::move(Holder);
        }
        icalcomponent_add_component(Parsed.Root.get(), Open);
    }
    icalparser_free(Parser);
    return Parsed;
}

TParsedIcs ParseIcs(const std::string& Text)
{
    TTextLines Lines{Text.c_str()};
    if (std::strncmp(Lines.Position, "\xEF\xBB\xBF", 3) == 0)
        Lines.Position += 3;
    return ParseIcs(NextLine, &Lines);
}
