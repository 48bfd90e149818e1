#include "tools/holidays/IcsDates.h"

#include "tools/holidays/IcsParser.h"
#include "tools/holidays/ToolErrors.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>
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

// Days since 1 January 1970 of a day of the proleptic Gregorian calendar, and back.
long DayNumber(int Year, int Month, int Day)
{
    const long Y = Year - (Month <= 2 ? 1 : 0);
    const long Era = (Y >= 0 ? Y : Y - 399) / 400;
    const long YearOfEra = Y - Era * 400;
    const long DayOfYear = (153L * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
    const long DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    return Era * 146097 + DayOfEra - 719468;
}

void FromDayNumber(long Number, int& Year, int& Month, int& Day)
{
    Number += 719468;
    const long Era = (Number >= 0 ? Number : Number - 146096) / 146097;
    const long DayOfEra = Number - Era * 146097;
    const long YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    const long DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    const long MonthIndex = (5 * DayOfYear + 2) / 153;
    Day = static_cast<int>(DayOfYear - (153 * MonthIndex + 2) / 5 + 1);
    Month = static_cast<int>(MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9);
    Year = static_cast<int>(YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0));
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
// before BEGIN"), caught in a file of its own so that it can be told in the command's own words.
class TLibraryDiagnostics
{
public:
    TLibraryDiagnostics()
    {
        std::fflush(stderr);
        Capture = std::tmpfile();
        Saved = Capture != nullptr ? ::dup(STDERR_FILENO) : -1;
        if (Saved >= 0)
            ::dup2(::fileno(Capture), STDERR_FILENO);
    }
    ~TLibraryDiagnostics()
    {
        Restore();
        if (Capture != nullptr)
            std::fclose(Capture);
    }
    TLibraryDiagnostics(const TLibraryDiagnostics&) = delete;
    TLibraryDiagnostics& operator=(const TLibraryDiagnostics&) = delete;

    // The lines written meanwhile, each without the place in libical's source that begins it.
    std::vector<std::string> Lines()
    {
        Restore();
        std::vector<std::string> Result;
        if (Capture == nullptr)
            return Result;
        std::rewind(Capture);
        std::string Line;
        for (int C = std::fgetc(Capture);; C = std::fgetc(Capture)) {
            if (C == EOF || C == '\n') {
                const std::size_t Place = Line.find(".c:");
                const std::size_t Text = Place == std::string::npos ? std::string::npos : Line.find(": ", Place);
                if (Text != std::string::npos)
                    Line = Line.substr(Text + 2);
                if (!Line.empty())
                    Result.push_back(Line);
                Line.clear();
                if (C == EOF)
                    break;
            } else {
                Line += static_cast<char>(C);
            }
        }
        std::fclose(Capture);
        Capture = nullptr;
        return Result;
    }

private:
    std::FILE* Capture = nullptr;
    int Saved = -1;

    void Restore()
    {
        if (Saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(Saved, STDERR_FILENO);
        ::close(Saved);
        Saved = -1;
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

// A rule whose months have none of its days of the month (30 February, 31 April) falls on no day, and
// libical would search for one up to its last year, even past the rule's end.
bool FallsOnNoDay(const icalrecurrencetype& Rule)
{
    static constexpr int MostDays[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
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
            if (Day != 0 && (Day > 0 ? Day : -Day) <= MostDays[Month])
                return false;
        }
    }
    return true;
}

// A moved instance of a series: RECURRENCE-ID names the instance, DTSTART its new day. With
// RANGE=THISANDFUTURE the instances after it move alike.
struct TMoved
{
    icaltimetype Instance;
    bool AndFuture = false;
    long long Shift = 0; // seconds from the instance to its new start, by their fields
    long Days = 1;
    std::string Summary;
};

struct TRule
{
    icalrecurrencetype Recurrence;
    bool IsExclusion;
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
    std::vector<icaltimetype> Excluded;
    std::vector<TMoved> Moved;
    bool Cancelled = false; // a moved copy that calls its instance off
};

class TCollector
{
public:
    TCollector(int TheYear, long TheRepeatLimit, long TheBudget, const std::string& TheName)
        : Year(TheYear), FirstDay(DayNumber(TheYear, 1, 1)), LastDay(DayNumber(TheYear, 12, 31)),
          RepeatLimit(TheRepeatLimit), Budget(TheBudget), Name(TheName)
    {
    }

    void AddEvent(const TEvent& Event)
    {
        // The instances each exclusion rule takes out in the year (and the days before it that reach in).
        std::vector<icaltimetype> Excluded = Event.Excluded;
        for (const TRule& Rule : Event.Rules)
            if (Rule.IsExclusion)
                FollowRule(Rule.Recurrence, Event, true, [&](const icaltimetype& When) { Excluded.push_back(When); });

        const auto Skipped = [&](const icaltimetype& When) {
            for (const TMoved& Moved : Event.Moved)
                if (CompareInstances(Moved.Instance, When) == 0)
                    return true;
            for (const icaltimetype& Out : Excluded)
                if (CompareInstances(Out, When) == 0)
                    return true;
            return false;
        };
        // An instance after a move of this and the future ones goes with the latest such move before it.
        const auto Add = [&](const icaltimetype& When) {
            if (Skipped(When))
                return;
            const TMoved* Latest = nullptr;
            for (const TMoved& Moved : Event.Moved)
                if (Moved.AndFuture && CompareInstances(Moved.Instance, When) < 0 &&
                    (Latest == nullptr || CompareInstances(Latest->Instance, Moved.Instance) < 0))
                    Latest = &Moved;
            if (Latest == nullptr)
                AddDays(When, Event.Days, Event.Summary);
            else
                AddDays(FromWallSeconds(WallSeconds(When) + Latest->Shift, When), Latest->Days, Latest->Summary);
        };

        // A moved copy stands for its one instance: its own rules, if any, belong to the series.
        if (Event.IsMovedCopy) {
            if (!Event.Cancelled)
                AddDays(Event.Start, Event.Days, Event.Summary);
            return;
        }
        Add(Event.Start);
        for (const TRule& Rule : Event.Rules)
            if (!Rule.IsExclusion)
                FollowRule(Rule.Recurrence, Event, false, Add);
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
            if (Names.Order.size() > MaxNamesADay)
                Summary += " / and " + std::to_string(Names.Order.size() - MaxNamesADay) + " more";
            Result.push_back({Month, Day, Summary});
        }
        return Result;
    }

private:
    struct TNames
    {
        std::vector<std::string> Order;
        std::set<std::string> Seen;
    };

    int Year;
    long FirstDay;
    long LastDay;
    long RepeatLimit;
    long Budget;
    std::string Name;
    long Spent = 0;
    std::map<long, TNames> Found;

    void Spend(long Steps)
    {
        Spent += Steps;
        if (Spent > Budget)
            throw THolidayToolError::ExpansionTooLong(Name, Budget, Year);
    }

    // The instances of Recurrence up to the end of the year, each given to Take once; DTSTART only with
    // WithStart, as it is the first instance of a series whether or not the rule gives it.
    template <typename TTake>
    void FollowRule(icalrecurrencetype Recurrence, const TEvent& Event, bool WithStart, const TTake& Take)
    {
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
            if (Names.Seen.insert(Summary).second)
                Names.Order.push_back(Summary);
        }
    }
};

// The calendars in Root: Root itself, or those a file of several calendars holds.
std::vector<icalcomponent*> CalendarsIn(icalcomponent* Root)
{
    if (icalcomponent_isa(Root) == ICAL_VCALENDAR_COMPONENT)
        return {Root};
    if (icalcomponent_isa(Root) == ICAL_XROOT_COMPONENT)
        return ComponentsOf(Root, ICAL_VCALENDAR_COMPONENT);
    return {};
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

    void Note(const std::string& Text)
    {
        if (std::find(Notes.begin(), Notes.end(), Text) != Notes.end())
            return;
        if (Notes.size() < MaxNotes)
            Notes.push_back(Text);
        else
            ++NotesLeftOut;
    }

    // A time zone's own rule that changes its offset more often than once a year (no zone does) would
    // keep libical expanding it without end; the rule is taken out, the zone keeps its first offset.
    void TameTimeZone(icalcomponent* Zone)
    {
        icalproperty* IdProperty = icalcomponent_get_first_property(Zone, ICAL_TZID_PROPERTY);
        const char* Id = IdProperty != nullptr ? icalproperty_get_tzid(IdProperty) : nullptr;
        for (const icalcomponent_kind Kind : {ICAL_XSTANDARD_COMPONENT, ICAL_XDAYLIGHT_COMPONENT})
            for (icalcomponent* Observance : ComponentsOf(Zone, Kind))
                for (icalproperty* Rule : PropertiesOf(Observance, ICAL_RRULE_PROPERTY))
                    if (icalproperty_get_rrule(Rule).freq != ICAL_YEARLY_RECURRENCE) {
                        Note("the time zone \"" + OneLine(Id) + "\" changes its offset more often than once a " +
                             "year; that rule of the zone is not followed");
                        icalcomponent_remove_property(Observance, Rule);
                        icalproperty_free(Rule);
                    }
    }

    void ReadEvent(icalcomponent* Component)
    {
        const std::string Summary = SummaryOf(Component);
        for (icalproperty* Error : PropertiesOf(Component, ICAL_XLICERROR_PROPERTY))
            Note("the event \"" + Summary + "\": the iCalendar library cannot read " +
                 UnreadProperty(OneLine(icalproperty_get_xlicerror(Error))) + "; it is left out");
        TEvent Event{Component, icalcomponent_get_dtstart(Component), 1, Summary, false, {}, {}, {}, {}};
        Event.IsMovedCopy = !icaltime_is_null_time(icalcomponent_get_recurrenceid(Component));
        // A cancelled moved copy still takes its instance out of the series.
        Event.Cancelled = IsCancelled(Component);
        if ((Event.Cancelled && !Event.IsMovedCopy) || (!Usable(Event.Start) && !Event.Cancelled))
            return;
        Event.Days = Event.Start.is_date != 0 ? AllDayLength(Component) : 1;
        if (!Event.IsMovedCopy) {
            bool Reported = false;
            for (icalproperty* Rule : PropertiesOf(Component, ICAL_RRULE_PROPERTY)) {
                const icalrecurrencetype Recurrence = icalproperty_get_rrule(Rule);
                const bool Followed =
                    Recurrence.freq >= ICAL_DAILY_RECURRENCE && Recurrence.freq <= ICAL_YEARLY_RECURRENCE;
                if (Followed && FallsOnNoDay(Recurrence))
                    Note("the event \"" + Summary +
                         "\" repeats on a day its months do not have; that rule gives no "
                         "day");
                else if (Followed)
                    Event.Rules.push_back({Recurrence, false});
                else if (Recurrence.freq != ICAL_NO_RECURRENCE && !Reported) {
                    Unfollowed.push_back(Summary);
                    Reported = true;
                }
            }
            for (icalproperty* Rule : PropertiesOf(Component, ICAL_EXRULE_PROPERTY)) {
                const icalrecurrencetype Recurrence = icalproperty_get_exrule(Rule);
                if (FallsOnNoDay(Recurrence))
                    continue;
                if (Recurrence.freq >= ICAL_DAILY_RECURRENCE && Recurrence.freq <= ICAL_YEARLY_RECURRENCE)
                    Event.Rules.push_back({Recurrence, true});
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
                if (Usable(When))
                    Event.Excluded.push_back(When);
            }
        }
        Events.push_back(std::move(Event));
    }
};

TIcsCalendar::TIcsCalendar(const std::string& Text, const std::string& Name) : State(std::make_unique<TState>())
{
    State->Name = Name;
    // A malformed line is noted inside the component (X-LIC-ERROR) and skipped, never fatal.
    icalerror_set_errors_are_fatal(0);
    TLibraryDiagnostics Diagnostics;
    TParsedIcs Parsed = ParseIcs(Text);
    State->Root.reset(Parsed.Root.release());
    const std::vector<icalcomponent*> Calendars =
        State->Root ? CalendarsIn(State->Root.get()) : std::vector<icalcomponent*>{};
    if (Calendars.empty())
        throw THolidayToolError::NotICalendar(Name);

    for (icalcomponent* Calendar : Calendars)
        for (icalcomponent* Zone : ComponentsOf(Calendar, ICAL_VTIMEZONE_COMPONENT))
            State->TameTimeZone(Zone);
    std::vector<icalcomponent*> Components;
    for (icalcomponent* Calendar : Calendars)
        for (icalcomponent* Event : ComponentsOf(Calendar, ICAL_VEVENT_COMPONENT))
            Components.push_back(Event);
    // An END line without its BEGIN closes the calendar early in libical's reading; the events after it
    // are then beside the calendar rather than in it, and still count.
    if (icalcomponent_isa(State->Root.get()) == ICAL_XROOT_COMPONENT)
        for (icalcomponent* Event : ComponentsOf(State->Root.get(), ICAL_VEVENT_COMPONENT))
            Components.push_back(Event);
    for (icalcomponent* Component : Components)
        State->ReadEvent(Component);

    // The moved instances of each series, by the series' UID.
    std::map<std::string, std::vector<TMoved>> Moved;
    for (const TEvent& Event : State->Events) {
        const char* Uid = icalcomponent_get_uid(Event.Component);
        if (!Event.IsMovedCopy || Uid == nullptr)
            continue;
        icalproperty* Id = icalcomponent_get_first_property(Event.Component, ICAL_RECURRENCEID_PROPERTY);
        icalparameter* Range = Id != nullptr ? icalproperty_get_first_parameter(Id, ICAL_RANGE_PARAMETER) : nullptr;
        TMoved Move;
        // A cancelled copy moves nothing after it.
        Move.Instance = icalcomponent_get_recurrenceid(Event.Component);
        Move.AndFuture =
            !Event.Cancelled && Range != nullptr && icalparameter_get_range(Range) == ICAL_RANGE_THISANDFUTURE;
        Move.Shift = WallSeconds(Event.Start) - WallSeconds(Move.Instance);
        Move.Days = Event.Days;
        Move.Summary = Event.Summary;
        Moved[Uid].push_back(Move);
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
    if (Parsed.Unclosed > 0)
        State->Note("the file ends inside " +
                    (Parsed.Unclosed == 1 ? std::string("a component that no END line closes")
                                          : std::to_string(Parsed.Unclosed) + " components that no END line closes") +
                    " (an END line closes the component begun last, whatever it names); what the file holds is read");
    if (State->NotesLeftOut > 0)
        State->Notes.push_back("and " + std::to_string(State->NotesLeftOut) + " more notes of the same kind");
}

TIcsCalendar::~TIcsCalendar() = default;

std::vector<TIcsDate> TIcsCalendar::DatesInYear(int Year, long RepeatLimit, long Budget) const
{
    if (Year < FirstIcsYear || Year > LastIcsYear)
        throw THolidayToolError::YearOutOfReach(Year, FirstIcsYear, LastIcsYear);
    TLibraryDiagnostics Quiet;
    TCollector Collector(Year, RepeatLimit, Budget, State->Name);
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
