/*
 * Turns an iCalendar file into the phone's own items, or throws without returning any. The bytes
 * are first imported and their zone offsets checked; then journals become notes directly, while
 * events and to-dos are written out as the phone's calendar text and read back by its own reader.
 * What the phone has no place for is named last, once every item has been taken.
 */
#include "virtualphone/vphone/items/calendarfile.h"

#include "syncmodel/icalendar/calendarimport.h"
#include "syncmodel/icalendar/icalhelper.h"
#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/versit.h"
#include "virtualphone/vphone/command.h"
#include "virtualphone/vphone/items/calendarleftovers.h"

namespace virtualphone {
namespace {

using syncmodel::CEntry;
using syncmodel::ImportedKind;

QString textOf(const CEntry& entry, const char16_t* name)
{
    // A missing property gives an empty text, which noteOf drops.
    const auto* property = syncmodel::FirstProperty(&entry, QString::fromUtf16(name));
    return property ? property->GetValue() : QString();
}

/// A journal's summary is the note's first line, its description the lines after it.
Note noteOf(const CEntry& journal)
{
    QStringList lines{textOf(journal, u"SUMMARY"), textOf(journal, u"DESCRIPTION")};
    // Keeps a journal without a summary from starting with a blank line: only a description "Milk"
    // gives the note "Milk".
    lines.removeAll(QString());
    versit::Component note{.name = "VNOTE"};
    versit::Property body{.name = "BODY", .value = lines.join(u'\n').toUtf8()};
    body.parameters.insert("ENCODING", "BASE64");
    // The value must match the ENCODING set above; as base64, line breaks and letters beyond ASCII
    // pass through the reader intact.
    body.value = body.value.toBase64();
    note.properties.push_back(body);
    if (const QString modified = textOf(journal, u"LAST-MODIFIED"); !modified.isEmpty())
        note.properties.push_back({.name = "LAST-MODIFIED", .value = modified.toLatin1()});
    // If the reader refuses the note, its text is still kept, but not the time of its last change.
    return versit::readNote(note).value_or(Note{.text = lines.join(u'\n')});
}

} // namespace

std::vector<Content> readICalendar(const QString& path, const QByteArray& bytes,
                                   versit::Leftovers* leftovers)
{
    const syncmodel::CCalendarImport calendar = syncmodel::ImportICalendar(bytes);
    // Only builds the error; the caller throws it.
    const auto refuse = [&](const QString& reason) {
        return CommandError(
            u"%1 cannot be taken whole: %2; nothing was added"_qs.arg(path, reason));
    };
    if (!calendar.refusal.isEmpty())
        throw refuse(calendar.refusal);
    if (const QString offset = unreadableOffset(bytes); !offset.isEmpty())
        throw refuse(offset);

    std::vector<Content> items;
    for (const syncmodel::CImportedItem& item : calendar.items) {
        if (item.kind == ImportedKind::Journal) {
            items.emplace_back(noteOf(*item.entry));
            continue;
        }
        // The values that the phone cannot read are named by the phone's own reader.
        const std::vector<Content> entries =
            versit::readClassic(Kind::CalendarEntry, syncmodel::PhoneCalendarText(item), leftovers);
        // One item must give exactly one entry: none means that the reader kept nothing, and with
        // several, taking the first would lose the rest.
        if (entries.size() != 1)
            throw refuse(u"the phone cannot keep \"%1\""_qs.arg(textOf(*item.entry, u"SUMMARY")));
        items.push_back(entries.front());
    }
    // A calendar may be well formed and still hold nothing to take, such as one with only a time
    // zone.
    if (items.empty())
        throw refuse(u"it holds no event, to-do or journal"_qs);
    if (leftovers)
        nameUnkeptOfCalendar(bytes, *leftovers);
    return items;
}

} // namespace virtualphone
