// Writing the instances of a repeating entry: one single entry per date, each with a UID of its
// own and its dates moved to the instance.

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

#include <QStringList>

namespace syncmodel {

namespace {

/// The characters of a date-time text that name the day of an instance.
constexpr int kInstanceDayLength = 8;

// These are left out of an instance, which would otherwise repeat again from its own date.
bool isRepeatProperty(const QString& name)
{
    return name == u"RRULE" || name == u"EXRULE" || name == u"RDATE" || name == u"EXDATE";
}

// The dates that share one shift, so that an instance keeps the length of the original.
bool isMovedDate(const QString& name)
{
    return name == u"DTSTART" || name == u"DTEND" || name == u"DUE";
}

CDateTime parseAsIs(const QString& text)
{
    CDateTime date;
    ParseIsoDateTimeAsIs(&text, date);
    return date;
}

/// The date moved by the seconds, in the form it had: a date alone, or with its "Z".
QString movedDate(const QString& text, std::int64_t seconds)
{
    // Text that does not parse is handed back unchanged.
    const CDateTime date = parseAsIs(text);
    if (!date.IsValid())
        return text;
    QString moved;
    FormatIsoDateTime(date.AddSeconds(seconds), moved, true);
    if (!text.contains(u'T'))
        return moved.left(kInstanceDayLength);
    return text.endsWith(u'Z') ? moved + u'Z' : moved;
}

// Builds a separate entry from clones, leaving the source untouched. For DTSTART 20240105T090000
// and the date 20240112T090000 the shift is 604800 seconds, so a DTEND of 20240105T100000 becomes
// 20240112T100000.
std::unique_ptr<CEntry> instanceOf(const CEntry& entry, const QString& date)
{
    auto instance = std::make_unique<CEntry>(entry.GetAction(), entry.GetType());
    // The day keeps the instances of different days apart: UID "abc" becomes "abc 20240112".
    instance->GetUid()->SetValue(entry.GetUid()->GetValue() + u' ' + date.left(kInstanceDayLength));
    const CvProperty* start = entry.GetData()->Find(u"DTSTART"_qs);
    const CDateTime from = start ? parseAsIs(start->GetValue()) : CDateTime::Invalid();
    const CDateTime to = parseAsIs(date);
    // Without a DTSTART, or when either date does not parse, there is nothing to measure from and
    // the shift is 0.
    const std::int64_t shift = from.IsValid() && to.IsValid() ? to.SecondsSince(from) : 0;
    for (const auto& property : entry.GetData()->Properties()) {
        if (isRepeatProperty(property->GetName()))
            continue;
        std::unique_ptr<CvProperty> copy = property->Clone();
        if (isMovedDate(copy->GetName()))
            copy->SetValue(movedDate(copy->GetValue(), shift));
        instance->GetData()->AddProperty(std::move(copy));
    }
    // Sub-entries are rebuilt with cloned properties, because each instance owns its own blocks.
    if (const CEntryArray* blocks = entry.GetSubEntries()) {
        for (const auto& block : *blocks) {
            auto copy = std::make_unique<CEntry>(block->GetAction(), block->GetType());
            for (const auto& property : block->GetData()->Properties())
                copy->GetData()->AddProperty(property->Clone());
            instance->SubEntries().Add(std::move(copy));
        }
    }
    return instance;
}

} // namespace

int CvStream::WriteInstances(const CEntry& entry, const QStringList& dates)
{
    // Each instance lives only while it is written, so a long list of dates does not pile up
    // entries; an empty list writes nothing.
    for (const QString& date : dates)
        WriteEntry(*instanceOf(entry, date), false);
    return 0;
}

int CvStream::InstancesToText(QString& text, const CEntry& entry, const QStringList& dates)
{
    // Cleared first, so that a failed rewind leaves no old text behind.
    text.clear();
    auto stream = platform::createMemoryStream();
    CvStream writer(stream.get());
    // Must match the fromUtf8 below, which turns the written bytes back into text.
    writer.SetCodePage(kVersitUtf8);
    writer.WriteInstances(entry, dates);
    // Writing leaves the stream behind the last instance, so it has to go back to the start before
    // the same object can read the text.
    if (writer.Rewind() != S_OK)
        return -1;
    QByteArray bytes;
    char buffer[4096];
    std::uint32_t got = 0;
    // The end of the data shows as S_OK with no bytes, hence the test of got as well.
    while (writer.ReadBytes(buffer, sizeof buffer, &got) == S_OK && got > 0)
        bytes.append(buffer, got);
    text = QString::fromUtf8(bytes);
    return 0;
}

} // namespace syncmodel
