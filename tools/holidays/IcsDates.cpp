#include "tools/holidays/IcsDates.h"

#include "tools/holidays/ToolErrors.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace {

struct TComponentFree
{
    void operator()(icalcomponent* Component) const { icalcomponent_free(Component); }
};
using TComponentPtr = std::unique_ptr<icalcomponent, TComponentFree>;

struct TIteratorFree
{
    void operator()(icalrecur_iterator* Iterator) const { icalrecur_iterator_free(Iterator); }
};
using TIteratorPtr = std::unique_ptr<icalrecur_iterator, TIteratorFree>;

// An all-day event longer than a year gives no more holidays than one of a year.
constexpr int MaxEventDays = 366;

// The summary on one line: a summary may hold line breaks, and each date is listed on a line of its own.
std::string SummaryOf(icalcomponent* Event)
{
    const char* Summary = icalcomponent_get_summary(Event);
    std::string Text = Summary != nullptr ? Summary : "";
    for (char& C : Text)
        if (static_cast<unsigned char>(C) < 0x20)
            C = ' ';
    return Text.empty() ? "(no summary)" : Text;
}

// The same instance: compared in UTC when both times know their zone (an EXDATE in UTC for an event in
// Auckland), otherwise by their fields, as a RECURRENCE-ID is read without its zone.
bool SameInstance(const icaltimetype& A, const icaltimetype& B)
{
    if (A.zone != nullptr && B.zone != nullptr)
        return icaltime_compare(A, B) == 0;
    return A.year == B.year && A.month == B.month && A.day == B.day && A.is_date == B.is_date &&
           (A.is_date != 0 || (A.hour == B.hour && A.minute == B.minute && A.second == B.second));
}

bool IsCancelled(icalcomponent* Event)
{
    icalproperty* Status = icalcomponent_get_first_property(Event, ICAL_STATUS_PROPERTY);
    return Status != nullptr && icalproperty_get_status(Status) == ICAL_STATUS_CANCELLED;
}

// How many days an all-day event covers: DTEND is the day after its last, DURATION counts days.
int AllDayLength(icalcomponent* Event)
{
    const bool HasEnd = icalcomponent_get_first_property(Event, ICAL_DTEND_PROPERTY) != nullptr ||
                        icalcomponent_get_first_property(Event, ICAL_DURATION_PROPERTY) != nullptr;
    if (!HasEnd)
        return 1;
    const icaldurationtype Length = icalcomponent_get_duration(Event);
    if (Length.is_neg != 0)
        return 1;
    const long Days = static_cast<long>(Length.weeks) * 7 + static_cast<long>(Length.days);
    return static_cast<int>(std::clamp(Days, 1L, static_cast<long>(MaxEventDays)));
}

class TCollector
{
public:
    TCollector(int TheYear, long TheRepeatLimit, std::vector<std::string>* TheUnfollowed)
        : Year(TheYear), RepeatLimit(TheRepeatLimit), Unfollowed(TheUnfollowed)
    {
    }

    void AddEvent(icalcomponent* Event, const std::vector<icaltimetype>& Moved)
    {
        if (IsCancelled(Event))
            return;
        icaltimetype Start = icalcomponent_get_dtstart(Event);
        if (icaltime_is_null_time(Start) || !icaltime_is_valid_time(Start))
            return;
        const int Days = Start.is_date != 0 ? AllDayLength(Event) : 1;
        const std::string Summary = SummaryOf(Event);

        // The instances a moved copy replaces, and those EXDATE or EXRULE take out.
        const auto Skipped = [&](icaltimetype& When) {
            for (const icaltimetype& Instance : Moved)
                if (SameInstance(Instance, When))
                    return true;
            return icalproperty_recurrence_is_excluded(Event, &Start, &When) != 0;
        };

        if (!Skipped(Start))
            AddDays(Start, Days, Summary);

        // A moved copy stands for one instance; its own rules, if any, belong to the series.
        if (!icaltime_is_null_time(icalcomponent_get_recurrenceid(Event)))
            return;

        // The rules and dates are taken out first: the exclusion test walks the event's properties with
        // the event's one property cursor, which would lose the place of a walk around it.
        std::vector<icalrecurrencetype> Rules;
        for (icalproperty* Rule = icalcomponent_get_first_property(Event, ICAL_RRULE_PROPERTY); Rule != nullptr;
             Rule = icalcomponent_get_next_property(Event, ICAL_RRULE_PROPERTY))
            Rules.push_back(icalproperty_get_rrule(Rule));
        std::vector<icaltimetype> Dates;
        for (icalproperty* Date = icalcomponent_get_first_property(Event, ICAL_RDATE_PROPERTY); Date != nullptr;
             Date = icalcomponent_get_next_property(Event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype Value = icalproperty_get_rdate(Date);
            Dates.push_back(icaltime_is_null_time(Value.time) ? Value.period.start : Value.time);
        }

        for (const icalrecurrencetype& Rule : Rules)
            FollowRule(Rule, Start, Days, Summary, Skipped);
        for (icaltimetype When : Dates)
            if (!icaltime_is_null_time(When) && icaltime_is_valid_time(When) && !Skipped(When))
                AddDays(When, Days, Summary);
    }

    std::vector<TIcsDate> Dates() const
    {
        std::vector<TIcsDate> Result;
        for (const auto& [Key, Summary] : Found)
            Result.push_back({Key.first, Key.second, Summary});
        return Result;
    }

private:
    int Year;
    long RepeatLimit;
    std::vector<std::string>* Unfollowed;
    std::map<std::pair<int, int>, std::string> Found;

    template <typename TSkipped>
    void FollowRule(const icalrecurrencetype& Recurrence, const icaltimetype& Start, int Days,
                    const std::string& Summary, const TSkipped& Skipped)
    {
        if (Recurrence.freq < ICAL_DAILY_RECURRENCE) {
            if (Unfollowed != nullptr)
                Unfollowed->push_back(Summary);
            return;
        }
        const TIteratorPtr Iterator(icalrecur_iterator_new(Recurrence, Start));
        if (!Iterator)
            return;
        // Without a COUNT the instances before the year need not be walked through: start a little
        // before 1 January, early enough for an all-day event that reaches into the year.
        if (Recurrence.count == 0) {
            icaltimetype From = Start;
            From.year = Year;
            From.month = 1;
            From.day = 1 - Days;
            From.hour = From.minute = From.second = 0;
            From = icaltime_normalize(From);
            if (icaltime_compare(From, Start) > 0)
                icalrecur_iterator_set_start(Iterator.get(), From);
        }
        long Steps = 0;
        for (icaltimetype When = icalrecur_iterator_next(Iterator.get()); !icaltime_is_null_time(When);
             When = icalrecur_iterator_next(Iterator.get())) {
            if (When.year > Year)
                break;
            if (++Steps > RepeatLimit)
                throw THolidayToolError::TooManyRepeats(Summary, RepeatLimit, Year);
            // DTSTART is the first instance whether or not the rule gives it, and it is counted once.
            if (icaltime_compare(When, Start) == 0)
                continue;
            if (!Skipped(When))
                AddDays(When, Days, Summary);
        }
    }

    // Days days from When, as its own fields give them (the time zone of the event).
    void AddDays(const icaltimetype& When, int Days, const std::string& Summary)
    {
        for (int Offset = 0; Offset < Days; ++Offset) {
            icaltimetype Day = icaltime_null_date();
            Day.year = When.year;
            Day.month = When.month;
            Day.day = When.day + Offset;
            Day = icaltime_normalize(Day);
            if (Day.year < Year)
                continue;
            if (Day.year > Year)
                break;
            std::string& Entry = Found[{Day.month, Day.day}];
            if (Entry.empty())
                Entry = Summary;
            else if (Entry != Summary && Entry.find(" / " + Summary) == std::string::npos)
                Entry += " / " + Summary;
        }
    }
};

// The calendars in Root: Root itself, or those a file of several calendars holds.
std::vector<icalcomponent*> CalendarsIn(icalcomponent* Root)
{
    std::vector<icalcomponent*> Calendars;
    if (icalcomponent_isa(Root) == ICAL_VCALENDAR_COMPONENT) {
        Calendars.push_back(Root);
    } else if (icalcomponent_isa(Root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* Child = icalcomponent_get_first_component(Root, ICAL_VCALENDAR_COMPONENT); Child != nullptr;
             Child = icalcomponent_get_next_component(Root, ICAL_VCALENDAR_COMPONENT))
            Calendars.push_back(Child);
    }
    return Calendars;
}

} // namespace

std::vector<TIcsDate> IcsDatesInYear(const std::string& Text, const std::string& Name, int Year, long RepeatLimit,
                                     std::vector<std::string>* Unfollowed)
{
    // A malformed line is noted inside the component (X-LIC-ERROR) and skipped, never fatal.
    icalerror_set_errors_are_fatal(0);
    const TComponentPtr Root(icalparser_parse_string(Text.c_str()));
    const std::vector<icalcomponent*> Calendars = Root ? CalendarsIn(Root.get()) : std::vector<icalcomponent*>{};
    if (Calendars.empty())
        throw THolidayToolError::NotICalendar(Name);

    // The moved instances of each series, by the series' UID.
    std::map<std::string, std::vector<icaltimetype>> Moved;
    for (icalcomponent* Calendar : Calendars)
        for (icalcomponent* Event = icalcomponent_get_first_component(Calendar, ICAL_VEVENT_COMPONENT);
             Event != nullptr; Event = icalcomponent_get_next_component(Calendar, ICAL_VEVENT_COMPONENT)) {
            const icaltimetype Instance = icalcomponent_get_recurrenceid(Event);
            const char* Uid = icalcomponent_get_uid(Event);
            if (!icaltime_is_null_time(Instance) && Uid != nullptr)
                Moved[Uid].push_back(Instance);
        }

    TCollector Collector(Year, RepeatLimit, Unfollowed);
    const std::vector<icaltimetype> None;
    for (icalcomponent* Calendar : Calendars)
        for (icalcomponent* Event = icalcomponent_get_first_component(Calendar, ICAL_VEVENT_COMPONENT);
             Event != nullptr; Event = icalcomponent_get_next_component(Calendar, ICAL_VEVENT_COMPONENT)) {
            const char* Uid = icalcomponent_get_uid(Event);
            const bool IsSeries = icaltime_is_null_time(icalcomponent_get_recurrenceid(Event));
            const auto Series = Uid != nullptr && IsSeries ? Moved.find(Uid) : Moved.end();
            Collector.AddEvent(Event, Series != Moved.end() ? Series->second : None);
        }
    return Collector.Dates();
}
