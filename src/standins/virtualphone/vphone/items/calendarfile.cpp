#include "virtualphone/vphone/items/calendarfile.h"

#include "syncmodel/icalendar/calendarimport.h"
#include "syncmodel/icalendar/icalhelper.h"
#include "syncmodel/vobject/objectcodes.h"
#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/lines.h"
#include "virtualphone/vphone/command.h"

namespace virtualphone {
namespace {

using syncmodel::CEntry;
using syncmodel::ImportedKind;

/// The phone's own mark of an entry's type, as its calendar writes it.
constexpr char kEntryTypeProperty[] = "X-VELOAGENDAENTRYTYPE";
/// Properties whose values are free text, in which vCalendar escapes ";" and ",".
const QStringList kTextProperties = {u"SUMMARY"_qs, u"DESCRIPTION"_qs, u"LOCATION"_qs};

/// The phone's texts break their lines with a line feed alone.
QByteArray escapedText(QString text)
{
    text = versit::withLineBreaks(text, u'\n');
    text.replace(u';', u"\\;"_qs).replace(u',', u"\\,"_qs);
    return text.toUtf8();
}

versit::Property propertyOf(const QString& name, const QString& value)
{
    versit::Property property;
    property.name = name.toLatin1();
    property.value = kTextProperties.contains(name) ? escapedText(value) : value.toUtf8();
    return property;
}

/// An anniversary of the phone keeps a birth year where other entries keep a description, so
/// one with a description is kept as a yearly all-day entry.
const char* entryTypeOf(ImportedKind kind, const CEntry& entry)
{
    switch (kind) {
    case ImportedKind::AllDayEvent:
        return "EVENT";
    case ImportedKind::Anniversary:
        return syncmodel::FirstProperty(&entry, u"DESCRIPTION"_qs) ? "EVENT" : "ANNIVERSARY";
    case ImportedKind::Todo:
        return "TODO";
    default:
        return "APPOINTMENT";
    }
}

versit::Component componentOf(const syncmodel::CImportedItem& item)
{
    const bool isTodo = item.kind == ImportedKind::Todo;
    versit::Component component{.name = isTodo ? "VTODO" : "VEVENT"};
    versit::Property type;
    type.name = kEntryTypeProperty;
    type.value = entryTypeOf(item.kind, *item.entry);
    component.properties.push_back(type);
    for (const auto& property : item.entry->GetData()->Properties())
        component.properties.push_back(propertyOf(property->GetName(), property->GetValue()));
    if (isTodo && syncmodel::FirstProperty(item.entry.get(), u"COMPLETED"_qs))
        component.properties.push_back(propertyOf(u"X-KAVREL-STATUS"_qs, u"1"_qs));
    return component;
}

Note noteOf(const CEntry& journal)
{
    const auto text = [&](const char16_t* name) {
        const auto* property = syncmodel::FirstProperty(&journal, QString::fromUtf16(name));
        return property ? property->GetValue() : QString();
    };
    QStringList lines(text(u"SUMMARY"));
    if (const QString description = text(u"DESCRIPTION"); !description.isEmpty())
        lines.append(description);
    lines.removeAll(QString());
    versit::Component note{.name = "VNOTE"};
    note.properties.push_back(propertyOf(u"BODY"_qs, lines.join(u'\n')));
    if (const QString modified = text(u"LAST-MODIFIED"); !modified.isEmpty())
        note.properties.push_back(propertyOf(u"LAST-MODIFIED"_qs, modified));
    return versit::readNote(note).value_or(Note{.text = lines.join(u'\n')});
}

} // namespace

std::vector<Content> readICalendar(const QString& path, const QByteArray& bytes)
{
    const syncmodel::CCalendarImport calendar = syncmodel::ImportICalendar(bytes);
    const auto refuse = [&](const QString& reason) {
        return CommandError(
            u"%1 cannot be taken whole: %2; nothing was added"_qs.arg(path, reason));
    };
    if (!calendar.refusal.isEmpty())
        throw refuse(calendar.refusal);

    std::vector<Content> items;
    for (const syncmodel::CImportedItem& item : calendar.items) {
        if (item.kind == ImportedKind::Journal) {
            items.emplace_back(noteOf(*item.entry));
            continue;
        }
        const std::optional<CalendarEntry> entry = versit::readEvent(componentOf(item));
        const auto* summary = syncmodel::FirstProperty(item.entry.get(), u"SUMMARY"_qs);
        if (!entry)
            throw refuse(
                u"the phone cannot keep \"%1\""_qs.arg(summary ? summary->GetValue() : QString()));
        items.emplace_back(*entry);
    }
    if (items.empty())
        throw refuse(u"it holds no event, to-do or journal"_qs);
    return items;
}

} // namespace virtualphone
