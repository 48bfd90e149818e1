#include "tools/holidays/IcsDates.h"

#include "calendar/YearGrid.h"
#include "tools/holidays/IcsParser.h"
#include "tools/holidays/ToolErrors.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <strings.h>
#include <utility>

namespace {

struct TComponentFree
{
    void operator()(icalcomponent* Component) const { FreeComponentTree(Component); }
};
using TComponentPtr = std::unique_ptr<icalcomponent, TComponentFree>;

struct TIteratorFree
{
    void operator()(icalrecur_iterator* Iterator) const { icalrecur_iterator_free(Iterator); }
};
using TIteratorPtr = std::unique_ptr<icalrecur_iterator, TIteratorFree>;

// Far beyond any real event; keeps the day arithmetic within its integers.
constexpr long MaxEventDays = 10'000'000;
// The notes listed at most; a file made of faults would otherwise flood standard error.
constexpr std::size_t MaxNotes = 20;
// The names listed for one day at most.
constexpr std::size_t MaxNamesADay = 10;
// The changes of offset libical may work out for all the zones of a file together, up to the last year
// reached: a few hundred zones of two yearly rules each from 1601 take about a million.
constexpr long MaxZoneChanges = 1'000'000;

// Days since 1 January 1970 of a day of the proleptic Gregorian calendar, and back. A month outside
// 1..12 counts on from January of Year, and a day past the month's end into the next months, as the
// sums of wall-clock seconds below need.
long DayNumber(int Year, int Month, int Day)
{
    using namespace std::chrono;
    const year_month Base = year{Year} / January + months{Month - 1};
    return static_cast<long>((sys_days{Base / 1} + days{Day - 1}).time_since_epoch().count());
}

void FromDayNumber(long Number, int& Year, int& Month, int& Day)
{
    using namespace std::chrono;
    const year_month_day Date{sys_days{days{Number}}};
    Year = static_cast<int>(Date.year());
    Month = static_cast<int>(static_cast<unsigned>(Date.month()));
    Day = static_cast<int>(static_cast<unsigned>(Date.day()));
}

long DayNumberOf(const icaltimetype& When)
{
    return DayNumber(When.year, When.month, When.day);
}

// A time as its own fields give it, in seconds: a date counts as its midnight.
long long WallSeconds(const icaltimetype& When)
{
    const long long Time = When.is_date != 0 ? 0 : When.hour * 3600LL + When.minute * 60LL + When.second;
    return DayNumberOf(When) * 86400LL + Time;
}

icaltimetype FromWallSeconds(long long Seconds, const icaltimetype& Like)
{
    icaltimetype When = Like;
    const long long Days = Seconds >= 0 ? Seconds / 86400 : -((-Seconds + 86399) / 86400);
    const long long Rest = Seconds - Days * 86400;
    FromDayNumber(static_cast<long>(Days), When.year, When.month, When.day);
    if (When.is_date == 0) {
        When.hour = static_cast<int>(Rest / 3600);
        When.minute = static_cast<int>(Rest / 60 % 60);
        When.second = static_cast<int>(Rest % 60);
    }
    return When;
}

// The order of two instances of one series: in UTC when both are times that know their zone (an EXDATE
// in UTC for an event in Auckland); by their dates when one is a date and the other a time (an export
// that moves an all-day instance with a RECURRENCE-ID at midnight of its zone); else by their fields, as
// a RECURRENCE-ID is read without its zone.
int CompareInstances(const icaltimetype& A, const icaltimetype& B)
{
    if (A.is_date != B.is_date) {
        const long DayA = DayNumberOf(A);
        const long DayB = DayNumberOf(B);
        return DayA < DayB ? -1 : DayA > DayB ? 1 : 0;
    }
    if (A.is_date == 0 && A.zone != nullptr && B.zone != nullptr)
        return icaltime_compare(A, B);
    const long long SecondsA = WallSeconds(A);
    const long long SecondsB = WallSeconds(B);
    return SecondsA < SecondsB ? -1 : SecondsA > SecondsB ? 1 : 0;
}

bool Usable(const icaltimetype& When)
{
    return !icaltime_is_null_time(When) && icaltime_is_valid_time(When) != 0;
}

// Text on one line: a summary may hold line breaks, and each date is listed on a line of its own.
std::string OneLine(const char* Text)
{
    std::string Line = Text != nullptr ? Text : "";
    for (char& C : Line)
        if (static_cast<unsigned char>(C) < 0x20)
            C = ' ';
    return Line;
}

std::string SummaryOf(icalcomponent* Event)
{
    const std::string Text = OneLine(icalcomponent_get_summary(Event));
    return Text.empty() ? "(no summary)" : Text;
}

bool IsCancelled(icalcomponent* Event)
{
    icalproperty* Status = icalcomponent_get_first_property(Event, ICAL_STATUS_PROPERTY);
    return Status != nullptr && icalproperty_get_status(Status) == ICAL_STATUS_CANCELLED;
}

// How many days an all-day event covers: DTEND is the day after its last, DURATION counts days.
long AllDayLength(icalcomponent* Event)
{
    const bool HasEnd = icalcomponent_get_first_property(Event, ICAL_DTEND_PROPERTY) != nullptr ||
                        icalcomponent_get_first_property(Event, ICAL_DURATION_PROPERTY) != nullptr;
    if (!HasEnd)
        return 1;
    const icaldurationtype Length = icalcomponent_get_duration(Event);
    if (Length.is_neg != 0)
        return 1;
    const long Days = static_cast<long>(Length.weeks) * 7 + static_cast<long>(Length.days);
    return std::clamp(Days, 1L, MaxEventDays);
}

std::vector<icalproperty*> PropertiesOf(icalcomponent* Component, icalproperty_kind Kind)
{
    std::vector<icalproperty*> Properties;
    for (icalproperty* Property = icalcomponent_get_first_property(Component, Kind); Property != nullptr;
         Property = icalcomponent_get_next_property(Component, Kind))
        Properties.push_back(Property);
    return Properties;
}

std::vector<icalcomponent*> ComponentsOf(icalcomponent* Parent, icalcomponent_kind Kind)
{
    std::vector<icalcomponent*> Components;
    for (icalcomponent* Child = icalcomponent_get_first_component(Parent, Kind); Child != nullptr;
         Child = icalcomponent_get_next_component(Parent, Kind))
        Components.push_back(Child);
    return Components;
}

// What libical writes to standard error itself while it reads ("icalparser.c:786: Encountered END
// before BEGIN"), caught so that it can be told in the command's own words. libical writes through the C
// stream stderr, so that stream, not the descriptor below it, is pointed at a stream of ours for the
// while: whatever else the process writes to descriptor 2 (a sanitizer's or the fuzzer's report, a
// write through std::cerr) goes where it always goes, and a line on stderr that is not libical's is
// passed on to the real stream at once. Only the thread that reads the file may write to stderr meanwhile.
class TLibraryDiagnostics
{
public:
    TLibraryDiagnostics()
    {
        cookie_io_functions_t Functions{};
        Functions.write = &TLibraryDiagnostics::Write;
        Capture = ::fopencookie(this, "w", Functions);
        if (Capture == nullptr)
            return;
        std::setvbuf(Capture, nullptr, _IOLBF, 0);
        std::fflush(stderr);
        Saved = stderr;
        stderr = Capture;
    }
    ~TLibraryDiagnostics() { Restore(); }
    TLibraryDiagnostics(const TLibraryDiagnostics&) = delete;
    TLibraryDiagnostics& operator=(const TLibraryDiagnostics&) = delete;

    // The lines libical wrote meanwhile, each once and without the place in libical's source that begins
    // it; at most MaxLines of them, as a file made of faults would otherwise fill the memory.
    std::vector<std::string> Lines()
    {
        Restore();
        return Caught;
    }

private:
    static constexpr std::size_t MaxLines = 64;

    std::FILE* Capture = nullptr;
    std::FILE* Saved = nullptr;
    std::string Pending;
    std::vector<std::string> Caught;

    static ssize_t Write(void* Cookie, const char* Data, std::size_t Size)
    {
        auto* Self = static_cast<TLibraryDiagnostics*>(Cookie);
        for (std::size_t Index = 0; Index < Size; ++Index) {
            if (Data[Index] != '\n') {
                if (Self->Pending.size() < 4096)
                    Self->Pending += Data[Index];
                continue;
            }
            Self->Take(Self->Pending);
            Self->Pending.clear();
        }
        return static_cast<ssize_t>(Size);
    }

    // libical's lines begin with the place in its source ("icalparser.c:786: " or a path ending so).
    void Take(const std::string& Line)
    {
        const std::size_t Place = Line.find(".c:");
        const std::size_t Text = Place == std::string::npos ? std::string::npos : Line.find(": ", Place);
        const std::size_t FileStart = Place == std::string::npos ? 0 : Line.rfind('/', Place) + 1;
        const bool Libraries =
            Text != std::string::npos && Line.compare(FileStart, 4, "ical") == 0 && Line.find(' ') > Place;
        if (!Libraries) {
            if (Saved != nullptr) {
                std::fwrite(Line.data(), 1, Line.size(), Saved);
                std::fputc('\n', Saved);
                std::fflush(Saved);
            }
            return;
        }
        const std::string Said = Line.substr(Text + 2);
        if (!Said.empty() && Caught.size() < MaxLines && std::find(Caught.begin(), Caught.end(), Said) == Caught.end())
            Caught.push_back(Said);
    }

    void Restore()
    {
        if (Capture == nullptr)
            return;
        std::fflush(Capture);
        stderr = Saved;
        std::fclose(Capture);
        Capture = nullptr;
        if (!Pending.empty())
            Take(Pending);
        Pending.clear();
    }
};

// The name the reading gives the line of a rule (RRULE, EXRULE: X-YEARCALENDAR-RRULE), so that libical
// keeps its text, not its 3 KB form of it; the observances of the time zones get theirs back after the
// reading, and the events read theirs from the text.
constexpr std::string_view KeptRulePrefix = "X-YEARCALENDAR-";

// The texts of the rules of Kind (RRULE, EXRULE) of Component that the reading kept as text.
std::vector<std::string> KeptRuleTexts(icalcomponent* Component, icalproperty_kind Kind)
{
    const std::string Name = std::string(KeptRulePrefix) + icalproperty_kind_to_string(Kind);
    std::vector<std::string> Texts;
    for (icalproperty* Property : PropertiesOf(Component, ICAL_X_PROPERTY)) {
        const char* PropertyName = icalproperty_get_x_name(Property);
        const char* Value = icalproperty_get_x(Property);
        if (PropertyName != nullptr && Value != nullptr && ::strcasecmp(PropertyName, Name.c_str()) == 0)
            Texts.emplace_back(Value);
    }
    return Texts;
}

// The text handed to libical's parser in pieces of at most the size it asks for, each ending at the end
// of a line or within it, as libical's own reading of a string gives them: up to a NUL byte, if any; a
// line ends at a line feed, or at a carriage return where no line feed follows in the rest of the text
// (the export of a server that ends its lines so), which then reaches libical as a line feed. Unlike
// libical's own reading, it does not search the whole rest of the text for each piece, which for a text
// without line feeds took hours. The lines and the rules are counted and the clock watched, and the
// reading stops at the first of the limits: libical keeps some 400 bytes for a line and 3 KB for a
// rule, and takes a time that grows with the square of their number for the lines it cannot read in
// one component.
class TLineSource
{
public:
    enum class TStop
    {
        None,
        Lines,
        Rules,
        Time,
    };

    TLineSource(const std::string& Text, std::chrono::milliseconds TimeLimit)
        : Next(Text.c_str()), End(Text.c_str() + std::strlen(Text.c_str())),
          LastLineFeed(static_cast<const char*>(::memrchr(Next, '\n', static_cast<std::size_t>(End - Next)))),
          Deadline(std::chrono::steady_clock::now() + TimeLimit)
    {
        // A UTF-8 byte-order mark at the start is no part of the first line.
        if (End - Next >= 3 && std::memcmp(Next, "\xEF\xBB\xBF", 3) == 0)
            Next += 3;
    }

    TStop Stopped() const { return Stop; }

    static char* Piece(char* Out, std::size_t Size, void* Source)
    {
        return static_cast<TLineSource*>(Source)->Take(Out, Size);
    }

private:
    const char* Next;
    const char* End;
    const char* LastLineFeed; // nullptr when there is none
    std::chrono::steady_clock::time_point Deadline;
    bool AtLineStart = true;
    long Lines = 0;
    long Rules = 0;
    TStop Stop = TStop::None;

    char* Take(char* Out, std::size_t Size)
    {
        if (Stop != TStop::None || Next == End || Size < 2)
            return nullptr;
        if (std::chrono::steady_clock::now() > Deadline) {
            Stop = TStop::Time;
            return nullptr;
        }
        const std::size_t Length = std::min<std::size_t>(Size - 1, static_cast<std::size_t>(End - Next));
        const bool ByLineFeeds = LastLineFeed != nullptr && Next <= LastLineFeed;
        const char* LineEnd = static_cast<const char*>(std::memchr(Next, ByLineFeeds ? '\n' : '\r', Length));
        const std::size_t Taken = LineEnd != nullptr ? static_cast<std::size_t>(LineEnd - Next) + 1 : Length;
        if (AtLineStart) {
            if (++Lines > MaxIcsLines) {
                Stop = TStop::Lines;
                return nullptr;
            }
            if (StartsWithName(Next, Taken, "RRULE") || StartsWithName(Next, Taken, "EXRULE")) {
                if (++Rules > MaxIcsRules) {
                    Stop = TStop::Rules;
                    return nullptr;
                }
                if (Size - 1 > KeptRulePrefix.size()) {
                    const std::size_t Rest = std::min(Taken, Size - 1 - KeptRulePrefix.size());
                    std::memcpy(Out, KeptRulePrefix.data(), KeptRulePrefix.size());
                    return Copy(Out + KeptRulePrefix.size(), Rest, Rest == Taken && LineEnd != nullptr) -
                           KeptRulePrefix.size();
                }
            }
        }
        return Copy(Out, Taken, LineEnd != nullptr);
    }

    // Length bytes from Next, to Out; EndsLine when they end the line.
    char* Copy(char* Out, std::size_t Length, bool EndsLine)
    {
        std::memcpy(Out, Next, Length);
        if (EndsLine)
            Out[Length - 1] = '\n';
        Out[Length] = '\0';
        Next += Length;
        AtLineStart = EndsLine;
        return Out;
    }

    // Whether the line begins with the property Name, in any case, followed by ':' or ';'.
    static bool StartsWithName(const char* Line, std::size_t Length, std::string_view Name)
    {
        if (Length <= Name.size())
            return false;
        for (std::size_t Index = 0; Index < Name.size(); ++Index)
            if (std::toupper(static_cast<unsigned char>(Line[Index])) != Name[Index])
                return false;
        return Line[Name.size()] == ':' || Line[Name.size()] == ';';
    }
};

// "Can't parse as RECUR value in RRULE property. Removing entire property: FREQ=YEARLY;BYEASTER=1" as
// "RRULE:FREQ=YEARLY;BYEASTER=1"; any other text of libical's as it is.
std::string UnreadProperty(const std::string& Error)
{
    const std::string In = " in ";
    const std::string Property = " property. Removing entire property: ";
    const std::size_t Name = Error.find(In);
    const std::size_t Value = Error.find(Property);
    if (Error.rfind("Can't parse", 0) != 0 || Name == std::string::npos || Value == std::string::npos || Value < Name)
        return Error;
    return Error.substr(Name + In.size(), Value - Name - In.size()) + ":" + Error.substr(Value + Property.size());
}

// The most days Month (1..12) has in any year: those of a leap year.
int MostDaysIn(int Month)
{
    return DaysInMonth(2000, Month);
}

// The fewest days Month (1..12) has in any year: those of a common year.
int FewestDaysIn(int Month)
{
    return DaysInMonth(2001, Month);
}

// How many values one of a rule's BY lists holds.
template <std::size_t Size> int CountOf(const short (&List)[Size])
{
    int Count = 0;
    while (static_cast<std::size_t>(Count) < Size && List[Count] != ICAL_RECURRENCE_ARRAY_MAX)
        ++Count;
    return Count;
}

// A rule whose months have none of its days of the month (30 February, 31 April) falls on no day, and
// libical would search for one up to its last year, even past the rule's end.
bool FallsOnNoDay(const icalrecurrencetype& Rule)
{
    if (Rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX)
        return false;
    std::vector<int> Months;
    for (int Index = 0; Index < ICAL_BY_MONTH_SIZE && Rule.by_month[Index] != ICAL_RECURRENCE_ARRAY_MAX; ++Index)
        Months.push_back(Rule.by_month[Index]);
    if (Months.empty())
        for (int Month = 1; Month <= 12; ++Month)
            Months.push_back(Month);
    for (const int Month : Months) {
        if (Month < 1 || Month > 12)
            continue;
        for (int Index = 0; Index < ICAL_BY_MONTHDAY_SIZE && Rule.by_month_day[Index] != ICAL_RECURRENCE_ARRAY_MAX;
             ++Index) {
            const int Day = Rule.by_month_day[Index];
            if (Day != 0 && (Day > 0 ? Day : -Day) <= MostDaysIn(Month))
                return false;
        }
    }
    return true;
}

// What is wrong with the rule of a time zone's observance, if anything. A zone changes its offset once a
// year at most, on a day of one month: the day of its start, a weekday counted from either end of the
// month (BYDAY=-1SU), one day of the month, or a weekday among seven days in a row (BYMONTHDAY=8,...,14;
// BYDAY=SU). libical expands a zone's changes from its start to the year asked for, so a rule that
// changes it more often grows without bound, and one that finds its day only in some years (BYDAY=5SU,
// BYSETPOS) or never keeps libical searching for centuries.
enum class TZoneRuleFault
{
    None,
    MoreThanYearly,
    Unusual,
};

TZoneRuleFault ZoneRuleFault(const icalrecurrencetype& Rule)
{
    if (Rule.freq != ICAL_YEARLY_RECURRENCE || CountOf(Rule.by_second) > 1 || CountOf(Rule.by_minute) > 1 ||
        CountOf(Rule.by_hour) > 1 || CountOf(Rule.by_month) > 1)
        return TZoneRuleFault::MoreThanYearly;
    const int Weekdays = CountOf(Rule.by_day);
    const int MonthDays = CountOf(Rule.by_month_day);
    if (CountOf(Rule.by_year_day) > 0 || CountOf(Rule.by_week_no) > 0 || CountOf(Rule.by_set_pos) > 0 ||
        Rule.interval > 1)
        return TZoneRuleFault::Unusual;
    if (CountOf(Rule.by_month) == 0)
        return Weekdays == 0 && MonthDays == 0 ? TZoneRuleFault::None : TZoneRuleFault::MoreThanYearly;
    const int Month = Rule.by_month[0];
    if (Month < 1 || Month > 12)
        return TZoneRuleFault::Unusual;
    if (Weekdays > 1 || (Weekdays == 0 && MonthDays > 1) || MonthDays > 7)
        return TZoneRuleFault::MoreThanYearly;
    if (Weekdays == 1) {
        const int Position = icalrecurrencetype_day_position(Rule.by_day[0]);
        if (MonthDays == 0) {
            if (Position == 0)
                return TZoneRuleFault::MoreThanYearly;
            return Position >= -4 && Position <= 4 ? TZoneRuleFault::None : TZoneRuleFault::Unusual;
        }
        if (Position != 0 || MonthDays != 7)
            return TZoneRuleFault::Unusual;
        for (int Index = 0; Index < 7; ++Index)
            if (Rule.by_month_day[Index] != Rule.by_month_day[0] + Index)
                return TZoneRuleFault::Unusual;
        return Rule.by_month_day[0] >= 1 && Rule.by_month_day[6] <= FewestDaysIn(Month) ? TZoneRuleFault::None
                                                                                        : TZoneRuleFault::Unusual;
    }
    if (MonthDays == 1) {
        const int Day = Rule.by_month_day[0];
        return Day != 0 && (Day > 0 ? Day : -Day) <= FewestDaysIn(Month) ? TZoneRuleFault::None
                                                                         : TZoneRuleFault::Unusual;
    }
    return TZoneRuleFault::None;
}

// Every component of Kind below Root, at any depth, in the order of the file; without recursion, as a
// file may nest its components a million deep.
std::vector<icalcomponent*> AllComponentsOf(icalcomponent* Root, icalcomponent_kind Kind)
{
    std::vector<icalcomponent*> Found;
    std::vector<icalcomponent*> Open{Root};
    while (!Open.empty()) {
        icalcomponent* Component = Open.back();
        Open.pop_back();
        if (icalcomponent_isa(Component) == Kind)
            Found.push_back(Component);
        const std::vector<icalcomponent*> Children = ComponentsOf(Component, ICAL_ANY_COMPONENT);
        Open.insert(Open.end(), Children.rbegin(), Children.rend());
    }
    return Found;
}

// The seconds since 1970 in UTC of a time that knows its zone.
long long UtcSeconds(const icaltimetype& When)
{
    return WallSeconds(icaltime_convert_to_zone(When, icaltimezone_get_utc_timezone()));
}

// Instances of one series (its excluded dates, its moved instances), sorted so that an instance is
// matched by a binary search, as CompareInstances matches it: a date with a time by their days, two times
// that know their zones in UTC, else by their fields. Each member keeps the index it was added with.
class TInstanceSet
{
public:
    void Add(const icaltimetype& When)
    {
        const std::size_t Index = Members.size();
        Members.push_back(When);
        if (When.is_date != 0) {
            DateDays.push_back({DayNumberOf(When), Index});
            return;
        }
        TimeDays.push_back({DayNumberOf(When), Index});
        if (When.zone != nullptr) {
            ZonedUtc.push_back({UtcSeconds(When), Index});
            ZonedWall.push_back({WallSeconds(When), Index});
        } else {
            UnzonedWall.push_back({WallSeconds(When), Index});
        }
    }

    // After the last Add, before the first search.
    void Sort()
    {
        for (TKeys* Keys : {&DateDays, &TimeDays, &ZonedUtc, &ZonedWall, &UnzonedWall})
            std::sort(Keys->begin(), Keys->end());
    }

    bool Empty() const { return Members.empty(); }
    std::size_t Size() const { return Members.size(); }

    bool Contains(const icaltimetype& When) const
    {
        if (Members.empty())
            return false;
        if (Has(DateDays, DayNumberOf(When)))
            return true;
        if (When.is_date != 0)
            return Has(TimeDays, DayNumberOf(When));
        if (When.zone != nullptr)
            return (!ZonedUtc.empty() && Has(ZonedUtc, UtcSeconds(When))) || Has(UnzonedWall, WallSeconds(When));
        return Has(ZonedWall, WallSeconds(When)) || Has(UnzonedWall, WallSeconds(When));
    }

    // The index of the latest member before When, if there is one; of equal members the first added.
    std::optional<std::size_t> LatestBefore(const icaltimetype& When) const
    {
        std::optional<std::size_t> Latest;
        const auto Consider = [&](const TKeys& Keys, long long Key) {
            auto Found = std::lower_bound(Keys.begin(), Keys.end(), TKey{Key, 0});
            if (Found == Keys.begin())
                return;
            Found = std::lower_bound(Keys.begin(), Keys.end(), TKey{std::prev(Found)->first, 0});
            const std::size_t Index = Found->second;
            if (!Latest) {
                Latest = Index;
                return;
            }
            const int Order = CompareInstances(Members[*Latest], Members[Index]);
            if (Order < 0 || (Order == 0 && Index < *Latest))
                Latest = Index;
        };
        if (Members.empty())
            return Latest;
        Consider(DateDays, DayNumberOf(When));
        if (When.is_date != 0) {
            Consider(TimeDays, DayNumberOf(When));
        } else if (When.zone != nullptr) {
            if (!ZonedUtc.empty())
                Consider(ZonedUtc, UtcSeconds(When));
            Consider(UnzonedWall, WallSeconds(When));
        } else {
            Consider(ZonedWall, WallSeconds(When));
            Consider(UnzonedWall, WallSeconds(When));
        }
        return Latest;
    }

private:
    using TKey = std::pair<long long, std::size_t>;
    using TKeys = std::vector<TKey>;

    std::vector<icaltimetype> Members;
    TKeys DateDays;
    TKeys TimeDays;
    TKeys ZonedUtc;
    TKeys ZonedWall;
    TKeys UnzonedWall;

    static bool Has(const TKeys& Keys, long long Key)
    {
        const auto Found = std::lower_bound(Keys.begin(), Keys.end(), TKey{Key, 0});
        return Found != Keys.end() && Found->first == Key;
    }
};

// A moved instance of a series: RECURRENCE-ID names the instance, DTSTART its new day. With
// RANGE=THISANDFUTURE the instances after it move alike.
struct TMoved
{
    bool AndFuture = false;
    long long Shift = 0; // seconds from the instance to its new start, by their fields
    long Days = 1;
    std::string Summary;
};

// The moved instances of one series, shared by every event of its UID.
struct TSeriesMoves
{
    std::vector<TMoved> Moves;
    TInstanceSet All;                        // Moves[i] at index i
    TInstanceSet AndFuture;                  // those that move the later ones too
    std::vector<std::size_t> AndFutureMoves; // the index in Moves of each member of AndFuture
};

// A rule of an event, kept as its text ("FREQ=YEARLY;BYMONTH=10;BYMONTHDAY=3") and read again each time
// it is followed: libical's own form of a rule takes nearly 3 KB, its text some 40 bytes.
struct TRule
{
    std::string Text;
    bool IsExclusion;

    icalrecurrencetype Recurrence() const { return icalrecurrencetype_from_string(Text.c_str()); }
};

struct TEvent
{
    icalcomponent* Component;
    icaltimetype Start;
    long Days;
    std::string Summary;
    bool IsMovedCopy;
    std::vector<TRule> Rules;
    std::vector<icaltimetype> Dates;
    std::unique_ptr<TInstanceSet> Excluded; // the EXDATEs, when there are any
    std::shared_ptr<const TSeriesMoves> Moved;
    bool Cancelled = false; // a moved copy that calls its instance off
};

class TCollector
{
public:
    TCollector(int TheYear, long TheRepeatLimit, long TheBudget, std::chrono::milliseconds TheTimeLimit,
               const std::string& TheName)
        : Year(TheYear), FirstDay(DayNumber(TheYear, 1, 1)), LastDay(DayNumber(TheYear, 12, 31)),
          RepeatLimit(TheRepeatLimit), Budget(TheBudget), TimeLimit(TheTimeLimit),
          Deadline(std::chrono::steady_clock::now() + TheTimeLimit), Name(TheName)
    {
    }

    void AddEvent(const TEvent& Event)
    {
        // A moved copy stands for its one instance: its own rules, if any, belong to the series.
        if (Event.IsMovedCopy) {
            if (!Event.Cancelled)
                AddDays(Event.Start, Event.Days, Event.Summary);
            return;
        }

        // The instances each exclusion rule takes out in the year (and the days before it that reach in).
        TInstanceSet RuleExcluded;
        for (const TRule& Rule : Event.Rules)
            if (Rule.IsExclusion)
                FollowRule(Rule, Event, true, [&](const icaltimetype& When) { RuleExcluded.Add(When); });
        // The sort of what the rules took out: n log n, counted as one step more for each.
        Spend(static_cast<long>(RuleExcluded.Size()));
        RuleExcluded.Sort();

        const TSeriesMoves* Moves = Event.Moved.get();
        // Each lookup is a binary search, counted as one step.
        const auto Skipped = [&](const icaltimetype& When) {
            Spend(3);
            return (Moves != nullptr && Moves->All.Contains(When)) ||
                   (Event.Excluded != nullptr && Event.Excluded->Contains(When)) || RuleExcluded.Contains(When);
        };
        // An instance after a move of this and the future ones goes with the latest such move before it.
        const auto Add = [&](const icaltimetype& When) {
            if (Skipped(When))
                return;
            const TMoved* Latest = nullptr;
            if (Moves != nullptr && !Moves->AndFuture.Empty()) {
                Spend(1);
                if (const std::optional<std::size_t> Index = Moves->AndFuture.LatestBefore(When))
                    Latest = &Moves->Moves[Moves->AndFutureMoves[*Index]];
            }
            if (Latest == nullptr)
                AddDays(When, Event.Days, Event.Summary);
            else
                AddDays(FromWallSeconds(WallSeconds(When) + Latest->Shift, When), Latest->Days, Latest->Summary);
        };

        Add(Event.Start);
        for (const TRule& Rule : Event.Rules)
            if (!Rule.IsExclusion)
                FollowRule(Rule, Event, false, Add);
        for (const icaltimetype& When : Event.Dates)
            Add(When);
    }

    std::vector<TIcsDate> Dates() const
    {
        std::vector<TIcsDate> Result;
        for (const auto& [Number, Names] : Found) {
            int DayYear = 0;
            int Month = 0;
            int Day = 0;
            FromDayNumber(Number, DayYear, Month, Day);
            std::string Summary;
            for (std::size_t Index = 0; Index < Names.Order.size() && Index < MaxNamesADay; ++Index)
                Summary += (Index == 0 ? "" : " / ") + Names.Order[Index];
            if (Names.More > 0)
                Summary += " / and " + std::to_string(Names.More) + " more";
            Result.push_back({Month, Day, Summary});
        }
        return Result;
    }

private:
    // The names of one day: those listed, and how many others there are.
    struct TNames
    {
        std::vector<std::string> Order;
        std::set<std::string> Seen;
        std::size_t More = 0;
    };

    int Year;
    long FirstDay;
    long LastDay;
    long RepeatLimit;
    long Budget;
    std::chrono::milliseconds TimeLimit;
    std::chrono::steady_clock::time_point Deadline;
    std::string Name;
    long Spent = 0;
    std::map<long, TNames> Found;

    // Steps count what the expansion does; the clock bounds what libical does inside one call, which a
    // step cannot see: a rule whose filters match in no month keeps it searching up to the year 20000.
    void Spend(long Steps)
    {
        Spent += Steps;
        if (Spent > Budget)
            throw THolidayToolError::ExpansionTooLong(Name, Budget, Year);
        CheckTime();
    }

    void CheckTime() const
    {
        if (std::chrono::steady_clock::now() > Deadline)
            throw THolidayToolError::ExpansionTooSlow(Name, TimeLimit.count(), Year);
    }

    // The instances of Rule up to the end of the year, each given to Take once; DTSTART only with
    // WithStart, as it is the first instance of a series whether or not the rule gives it.
    template <typename TTake> void FollowRule(const TRule& Rule, const TEvent& Event, bool WithStart, const TTake& Take)
    {
        icalrecurrencetype Recurrence = Rule.Recurrence();
        const icaltimetype& Start = Event.Start;
        // The rule is cut at the end of the year, so that libical's search for an instance that its
        // filters never give ends there too; the instances in the year stay as they are.
        icaltimetype End = Start;
        End.year = Year + 1;
        End.month = 1;
        End.day = 2;
        End.hour = End.minute = End.second = 0;
        if (icaltime_is_null_time(Recurrence.until) || CompareInstances(Recurrence.until, End) > 0)
            Recurrence.until = End;
        const TIteratorPtr Iterator(icalrecur_iterator_new(Recurrence, Start));
        CheckTime();
        if (!Iterator)
            return;
        // Without a COUNT the instances before the year need not be walked through: start a little
        // before 1 January, early enough for an all-day event that reaches into the year.
        if (Recurrence.count == 0) {
            const long From = FirstDay - std::min(Event.Days, FirstDay - DayNumberOf(Start));
            if (From > DayNumberOf(Start)) {
                icaltimetype Skip = Start;
                FromDayNumber(From, Skip.year, Skip.month, Skip.day);
                Skip.hour = Skip.minute = Skip.second = 0;
                icalrecur_iterator_set_start(Iterator.get(), Skip);
                CheckTime();
            }
        }
        long Steps = 0;
        for (icaltimetype When = icalrecur_iterator_next(Iterator.get()); !icaltime_is_null_time(When);
             When = icalrecur_iterator_next(Iterator.get())) {
            if (When.year > Year)
                break;
            Spend(1);
            if (++Steps > RepeatLimit)
                throw THolidayToolError::TooManyRepeats(Event.Summary, RepeatLimit, Year);
            if (!WithStart && CompareInstances(When, Start) == 0)
                continue;
            Take(When);
        }
    }

    // Days days from When, as its own fields give them (the time zone of the event): those in the year.
    void AddDays(const icaltimetype& When, long Days, const std::string& Summary)
    {
        const long First = DayNumberOf(When);
        const long From = std::max(First, FirstDay);
        const long To = std::min(First + Days - 1, LastDay);
        if (From > To)
            return;
        Spend(To - From + 1);
        for (long Number = From; Number <= To; ++Number) {
            TNames& Names = Found[Number];
            // Past the names listed, only their number is kept.
            if (!Names.Seen.insert(Summary).second)
                continue;
            if (Names.Order.size() < MaxNamesADay)
                Names.Order.push_back(Summary);
            else
                ++Names.More;
        }
    }
};

// The calendars in Root: Root itself, or those a file of several calendars holds; else those that stand
// deeper, inside components of other kinds (a calendar wrapped in X- components).
std::vector<icalcomponent*> CalendarsIn(icalcomponent* Root)
{
    if (icalcomponent_isa(Root) == ICAL_VCALENDAR_COMPONENT)
        return {Root};
    if (icalcomponent_isa(Root) == ICAL_XROOT_COMPONENT)
        if (std::vector<icalcomponent*> Calendars = ComponentsOf(Root, ICAL_VCALENDAR_COMPONENT); !Calendars.empty())
            return Calendars;
    return AllComponentsOf(Root, ICAL_VCALENDAR_COMPONENT);
}

} // namespace

struct TIcsCalendar::TState
{
    std::string Name;
    TComponentPtr Root;
    std::vector<TEvent> Events;
    std::vector<std::string> Notes;
    std::vector<std::string> Unfollowed;
    std::size_t NotesLeftOut = 0;
    // What is left of MaxZoneChanges for the zones not yet read.
    long ZoneChangesLeft = MaxZoneChanges;

    void Note(const std::string& Text)
    {
        if (std::find(Notes.begin(), Notes.end(), Text) != Notes.end())
            return;
        if (Notes.size() < MaxNotes)
            Notes.push_back(Text);
        else
            ++NotesLeftOut;
    }

    // A time zone's own rule that changes its offset more often than once a year (no zone does), or
    // finds its day only in some years, would keep libical expanding or searching without end; the rule
    // is not followed, the zone keeps its first offset. Past MaxZoneChanges in all, a zone keeps no rule.
    // A rule not followed becomes one that gives the observance's start alone, which is what libical
    // makes of an observance without a rule: taking the property out would walk all the properties of
    // the observance for each rule, and an observance of a hundred thousand rules would take minutes.
    void TameTimeZone(icalcomponent* Zone)
    {
        icalproperty* IdProperty = icalcomponent_get_first_property(Zone, ICAL_TZID_PROPERTY);
        const std::string Id = OneLine(IdProperty != nullptr ? icalproperty_get_tzid(IdProperty) : nullptr);
        std::vector<icalcomponent*> Observances = ComponentsOf(Zone, ICAL_XSTANDARD_COMPONENT);
        for (icalcomponent* Observance : ComponentsOf(Zone, ICAL_XDAYLIGHT_COMPONENT))
            Observances.push_back(Observance);
        long Changes = 0;
        for (icalcomponent* Observance : Observances) {
            icalproperty* Begins = icalcomponent_get_first_property(Observance, ICAL_DTSTART_PROPERTY);
            const int FirstYear =
                Begins != nullptr ? std::clamp(icalproperty_get_dtstart(Begins).year, 0, LastIcsYear) : 0;
            Changes += 1 + static_cast<long>(PropertiesOf(Observance, ICAL_RDATE_PROPERTY).size());
            for (icalproperty* Rule : PropertiesOf(Observance, ICAL_RRULE_PROPERTY)) {
                const TZoneRuleFault Fault = ZoneRuleFault(icalproperty_get_rrule(Rule));
                if (Fault == TZoneRuleFault::None) {
                    // libical works a zone's changes out to five years past the one asked for.
                    Changes += LastIcsYear + 6 - FirstYear;
                    continue;
                }
                if (Fault == TZoneRuleFault::MoreThanYearly)
                    Note("the time zone \"" + Id + "\" changes its offset more often than once a year; that rule " +
                         "of the zone is not followed");
                else
                    Note("the time zone \"" + Id + "\" changes its offset by a rule that finds its day in some " +
                         "years only, or never; that rule of the zone is not followed");
                Neutralize(Rule);
            }
        }
        if (Changes <= ZoneChangesLeft) {
            ZoneChangesLeft -= Changes;
            return;
        }
        if (ZoneChangesLeft > 0)
            Note("the time zones of the file change their offsets more than " + std::to_string(MaxZoneChanges) +
                 " times up to " + std::to_string(LastIcsYear) + "; the rules of \"" + Id +
                 "\" and of the zones after it are not followed");
        ZoneChangesLeft = 0;
        for (icalcomponent* Observance : Observances)
            for (icalproperty* Rule : PropertiesOf(Observance, ICAL_RRULE_PROPERTY))
                Neutralize(Rule);
    }

    static void Neutralize(icalproperty* Rule)
    {
        icalrecurrencetype Once;
        icalrecurrencetype_clear(&Once);
        Once.freq = ICAL_YEARLY_RECURRENCE;
        Once.count = 1;
        icalproperty_set_rrule(Rule, Once);
    }

    // The rules of Kind (RRULE, EXRULE) of an event that can be read, as their texts: those the reading
    // kept as text, and any libical read itself (one whose name a folded line splits).
    static std::vector<std::string> EventRuleTexts(icalcomponent* Event, icalproperty_kind Kind)
    {
        std::vector<std::string> Texts;
        for (const std::string& Text : KeptRuleTexts(Event, Kind))
            if (icalrecurrencetype_from_string(Text.c_str()).freq != ICAL_NO_RECURRENCE)
                Texts.push_back(Text);
        for (icalproperty* Rule : PropertiesOf(Event, Kind)) {
            icalrecurrencetype Recurrence =
                Kind == ICAL_EXRULE_PROPERTY ? icalproperty_get_exrule(Rule) : icalproperty_get_rrule(Rule);
            char* Text = icalrecurrencetype_as_string_r(&Recurrence);
            if (Text != nullptr)
                Texts.emplace_back(Text);
            icalmemory_free_buffer(Text);
        }
        return Texts;
    }

    void ReadEvent(icalcomponent* Component)
    {
        const std::string Summary = SummaryOf(Component);
        for (icalproperty* Error : PropertiesOf(Component, ICAL_XLICERROR_PROPERTY))
            Note("the event \"" + Summary + "\": the iCalendar library cannot read " +
                 UnreadProperty(OneLine(icalproperty_get_xlicerror(Error))) + "; it is left out");
        // libical reads the rules the reading kept as text only now.
        for (const icalproperty_kind Kind : {ICAL_RRULE_PROPERTY, ICAL_EXRULE_PROPERTY})
            for (const std::string& Text : KeptRuleTexts(Component, Kind))
                if (icalrecurrencetype_from_string(Text.c_str()).freq == ICAL_NO_RECURRENCE)
                    Note("the event \"" + Summary + "\": the iCalendar library cannot read " +
                         icalproperty_kind_to_string(Kind) + ":" + OneLine(Text.c_str()) + "; it is left out");
        TEvent Event{Component, icalcomponent_get_dtstart(Component), 1, Summary, false, {}, {}, nullptr, nullptr};
        Event.IsMovedCopy = !icaltime_is_null_time(icalcomponent_get_recurrenceid(Component));
        // A cancelled moved copy still takes its instance out of the series.
        Event.Cancelled = IsCancelled(Component);
        if ((Event.Cancelled && !Event.IsMovedCopy) || (!Usable(Event.Start) && !Event.Cancelled))
            return;
        Event.Days = Event.Start.is_date != 0 ? AllDayLength(Component) : 1;
        if (!Event.IsMovedCopy) {
            bool Reported = false;
            for (const std::string& Rule : EventRuleTexts(Component, ICAL_RRULE_PROPERTY)) {
                const icalrecurrencetype Recurrence = icalrecurrencetype_from_string(Rule.c_str());
                const bool Followed =
                    Recurrence.freq >= ICAL_DAILY_RECURRENCE && Recurrence.freq <= ICAL_YEARLY_RECURRENCE;
                if (Followed && FallsOnNoDay(Recurrence))
                    Note("the event \"" + Summary +
                         "\" repeats on a day its months do not have; that rule gives no "
                         "day");
                else if (Followed)
                    Event.Rules.push_back({Rule, false});
                else if (Recurrence.freq != ICAL_NO_RECURRENCE && !Reported) {
                    Unfollowed.push_back(Summary);
                    Reported = true;
                }
            }
            for (const std::string& Rule : EventRuleTexts(Component, ICAL_EXRULE_PROPERTY)) {
                const icalrecurrencetype Recurrence = icalrecurrencetype_from_string(Rule.c_str());
                if (FallsOnNoDay(Recurrence))
                    continue;
                if (Recurrence.freq >= ICAL_DAILY_RECURRENCE && Recurrence.freq <= ICAL_YEARLY_RECURRENCE)
                    Event.Rules.push_back({Rule, true});
                else if (Recurrence.freq != ICAL_NO_RECURRENCE)
                    Note("the event \"" + Summary +
                         "\" excludes its times hourly or more often; that EXRULE is "
                         "not followed");
            }
            for (icalproperty* Date : PropertiesOf(Component, ICAL_RDATE_PROPERTY)) {
                const icaldatetimeperiodtype Value = icalproperty_get_rdate(Date);
                const icaltimetype When = icaltime_is_null_time(Value.time) ? Value.period.start : Value.time;
                if (Usable(When))
                    Event.Dates.push_back(When);
            }
            for (icalproperty* Date : PropertiesOf(Component, ICAL_EXDATE_PROPERTY)) {
                const icaltimetype When = icalproperty_get_exdate(Date);
                if (!Usable(When))
                    continue;
                if (!Event.Excluded)
                    Event.Excluded = std::make_unique<TInstanceSet>();
                Event.Excluded->Add(When);
            }
            if (Event.Excluded)
                Event.Excluded->Sort();
        }
        Events.push_back(std::move(Event));
    }
};

TIcsCalendar::TIcsCalendar(const std::string& Text, const std::string& Name, std::chrono::milliseconds ReadingTime)
    : State(std::make_unique<TState>())
{
    State->Name = Name;
    // A malformed line is noted inside the component (X-LIC-ERROR) and skipped, never fatal.
    icalerror_set_errors_are_fatal(0);
    TLibraryDiagnostics Diagnostics;
    std::size_t Unclosed = 0;
    {
        TLineSource Source(Text, ReadingTime);
        TParsedIcs Parsed = ParseIcs(&TLineSource::Piece, &Source);
        State->Root.reset(Parsed.Root.release());
        Unclosed = Parsed.Unclosed;
        switch (Source.Stopped()) {
        case TLineSource::TStop::None:
            break;
        case TLineSource::TStop::Lines:
            throw THolidayToolError::TooManyIcsLines(Name, MaxIcsLines, "lines");
        case TLineSource::TStop::Rules:
            throw THolidayToolError::TooManyIcsLines(Name, MaxIcsRules, "rules (RRULE, EXRULE)");
        case TLineSource::TStop::Time:
            throw THolidayToolError::ReadingTooSlow(Name, ReadingTime.count());
        }
    }
    const std::vector<icalcomponent*> Calendars =
        State->Root ? CalendarsIn(State->Root.get()) : std::vector<icalcomponent*>{};
    if (Calendars.empty())
        throw THolidayToolError::NotICalendar(Name);

    // An END line without its BEGIN closes the component open before it (the calendar, an event, an
    // observance) early in libical's reading; what follows is then beside the calendar or in another
    // component, and an event finds a zone wherever it stands above it: every zone is tamed.
    for (icalcomponent* Zone : AllComponentsOf(State->Root.get(), ICAL_VTIMEZONE_COMPONENT)) {
        for (const icalcomponent_kind Kind : {ICAL_XSTANDARD_COMPONENT, ICAL_XDAYLIGHT_COMPONENT})
            for (icalcomponent* Observance : ComponentsOf(Zone, Kind))
                for (const std::string& Kept : KeptRuleTexts(Observance, ICAL_RRULE_PROPERTY)) {
                    const icalrecurrencetype Rule = icalrecurrencetype_from_string(Kept.c_str());
                    if (Rule.freq != ICAL_NO_RECURRENCE)
                        icalcomponent_add_property(Observance, icalproperty_new_rrule(Rule));
                }
        State->TameTimeZone(Zone);
    }
    std::vector<icalcomponent*> Components;
    for (icalcomponent* Calendar : Calendars)
        for (icalcomponent* Event : ComponentsOf(Calendar, ICAL_VEVENT_COMPONENT))
            Components.push_back(Event);
    // The events after such an END line are beside the calendar rather than in it, and still count.
    if (icalcomponent_isa(State->Root.get()) == ICAL_XROOT_COMPONENT)
        for (icalcomponent* Event : ComponentsOf(State->Root.get(), ICAL_VEVENT_COMPONENT))
            Components.push_back(Event);
    for (icalcomponent* Component : Components)
        State->ReadEvent(Component);

    // The moved instances of each series, by the series' UID.
    std::map<std::string, std::shared_ptr<TSeriesMoves>> Moved;
    for (const TEvent& Event : State->Events) {
        const char* Uid = icalcomponent_get_uid(Event.Component);
        if (!Event.IsMovedCopy || Uid == nullptr)
            continue;
        icalproperty* Id = icalcomponent_get_first_property(Event.Component, ICAL_RECURRENCEID_PROPERTY);
        icalparameter* Range = Id != nullptr ? icalproperty_get_first_parameter(Id, ICAL_RANGE_PARAMETER) : nullptr;
        const icaltimetype Instance = icalcomponent_get_recurrenceid(Event.Component);
        TMoved Move;
        // A cancelled copy moves nothing after it.
        Move.AndFuture =
            !Event.Cancelled && Range != nullptr && icalparameter_get_range(Range) == ICAL_RANGE_THISANDFUTURE;
        Move.Shift = WallSeconds(Event.Start) - WallSeconds(Instance);
        Move.Days = Event.Days;
        Move.Summary = Event.Summary;
        std::shared_ptr<TSeriesMoves>& Series = Moved[Uid];
        if (!Series)
            Series = std::make_shared<TSeriesMoves>();
        if (Move.AndFuture) {
            Series->AndFuture.Add(Instance);
            Series->AndFutureMoves.push_back(Series->Moves.size());
        }
        Series->All.Add(Instance);
        Series->Moves.push_back(std::move(Move));
    }
    for (auto& [Uid, Series] : Moved) {
        Series->All.Sort();
        Series->AndFuture.Sort();
    }
    for (TEvent& Event : State->Events) {
        const char* Uid = icalcomponent_get_uid(Event.Component);
        if (Event.IsMovedCopy || Uid == nullptr)
            continue;
        if (const auto Series = Moved.find(Uid); Series != Moved.end())
            Event.Moved = Series->second;
    }

    for (const std::string& Line : Diagnostics.Lines())
        State->Note("the iCalendar library notes: " + Line);
    if (Unclosed > 0)
        State->Note("the file ends inside " +
                    (Unclosed == 1 ? std::string("a component that no END line closes")
                                   : std::to_string(Unclosed) + " components that no END line closes") +
                    " (an END line closes the component begun last, whatever it names); what the file holds is read");
    if (State->NotesLeftOut > 0)
        State->Notes.push_back("and " + std::to_string(State->NotesLeftOut) + " more notes of the same kind");
}

TIcsCalendar::~TIcsCalendar() = default;

std::vector<TIcsDate> TIcsCalendar::DatesInYear(int Year, long RepeatLimit, long Budget,
                                                std::chrono::milliseconds TimeLimit) const
{
    if (Year < FirstIcsYear || Year > LastIcsYear)
        throw THolidayToolError::YearOutOfReach(Year, FirstIcsYear, LastIcsYear);
    TLibraryDiagnostics Quiet;
    TCollector Collector(Year, RepeatLimit, Budget, TimeLimit, State->Name);
    for (const TEvent& Event : State->Events)
        Collector.AddEvent(Event);
    return Collector.Dates();
}

const std::vector<std::string>& TIcsCalendar::Notes() const
{
    return State->Notes;
}

const std::vector<std::string>& TIcsCalendar::Unfollowed() const
{
    return State->Unfollowed;
}

std::vector<TIcsDate> IcsDatesInYear(const std::string& Text, const std::string& Name, int Year, long RepeatLimit,
                                     std::vector<std::string>* Unfollowed)
{
    const TIcsCalendar Calendar(Text, Name);
    if (Unfollowed != nullptr)
        *Unfollowed = Calendar.Unfollowed();
    return Calendar.DatesInYear(Year, RepeatLimit);
}
