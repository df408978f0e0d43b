// A series' times moved by whole days on the PC's clock, as a series is moved to its first
// occurrence: the hour that the clock passes twice as its summer time ends, in this year and in
// past years whose zone rules differ from today's.

#include "syncmodel/vobject/seriesfit.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"

#include "support/pczone.h"

#include <gtest/gtest.h>

using namespace syncmodel;

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

/// A time moved by `days` on the clock of `zone`: the second pass of the repeated hour is
/// written in UTC with a "Z".
struct MovedTime
{
    const char* zone;
    const char16_t* name;
    const char16_t* value;
    int days;
    const char16_t* moved;
};

constexpr MovedTime kMovedTimes[] = {
    // Sydney's summer time ends on 4 April 2027 and on 2 April 2028: 02:30 of the second pass
    // stays that pass a year on, and is a plain time on a day that has no such hour.
    {"Australia/Sydney", u"DTSTART", u"20270403T163000Z", 364, u"20280401T163000Z"},
    {"Australia/Sydney", u"DTSTART", u"20270403T163000Z", 7, u"20270411T023000"},
    {"Australia/Sydney", u"DTSTART", u"20270404T023000", 364, u"20280402T023000"},
    // New York's ends on 7 November 2027 and on 5 November 2028; an alarm keeps its fields.
    {"America/New_York", u"DTEND", u"20271107T063000Z", 364, u"20281105T063000Z"},
    {"America/New_York", u"AALARM", u"20271107T061500Z;;0;", 364, u"20281105T061500Z;;0;"},
    {"America/New_York", u"DTSTART", u"20271031T013000", 7, u"20271107T013000"},
    // New York's ended on 30 October 2005 and 29 October 2006, where today's rules would end it
    // on 6 and 5 November.
    {"America/New_York", u"DTSTART", u"20051030T063000Z", 364, u"20061029T063000Z"},
    {"America/New_York", u"DTSTART", u"20061029T063000Z", 7, u"20061105T013000"},
    // Sydney's ended on 25 March 2007, where today's rules would end it on 1 April.
    {"Australia/Sydney", u"DTSTART", u"20070324T153000Z", 7, u"20070401T023000"},
};

std::unique_ptr<CEntry> entryWith(const QString& name, const QString& value)
{
    auto entry = std::make_unique<CEntry>(1, kVEvent);
    entry->GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
    return entry;
}

QString valueOf(CEntry& entry, const QString& name)
{
    for (int index = 0; index < entry.GetData()->GetCount(); ++index) {
        if (entry.GetData()->GetAt(index)->GetName() == name)
            return entry.GetData()->GetAt(index)->GetValue();
    }
    return {};
}

} // namespace

TEST(SeriesFit, TimesMovedByDaysKeepTheirPassOfTheRepeatedHour)
{
    for (const MovedTime& time : kMovedTimes) {
        const support::PcZone zone(time.zone);
        const QString name = QString::fromUtf16(time.name);
        const QString value = QString::fromUtf16(time.value);
        SCOPED_TRACE(std::string(time.zone) + " " + value.toStdString() + " +"
                     + std::to_string(time.days));
        const auto entry = entryWith(name, value);
        ShiftEntryTimes(*entry, time.days * kSecondsPerDay);
        EXPECT_EQ(valueOf(*entry, name).toStdString(),
                  QString::fromUtf16(time.moved).toStdString());
    }
}
