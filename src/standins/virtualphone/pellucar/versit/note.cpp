#include "virtualphone/pellucar/versit/calendarproperties.h"
#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/lines.h"
#include "virtualphone/pellucar/versit/times.h"

namespace virtualphone::versit {
namespace {

/// What the phone keeps of a note: its text, from its body or its summary, and when it changed.
const QByteArrayList kKeptOfNotes = {"BODY", "SUMMARY", "LAST-MODIFIED"};
/// What frames the note or describes the writer's record: the phone keeps records of its own.
const QByteArrayList kNoteBookkeeping = {"BEGIN", "END", "VERSION", "UID", "DCREATED", "CREATED"};

/// The note's properties that the phone has no place for, such as its categories or its class,
/// and the parameters of those that it keeps beyond how their values are written.
void nameUnkept(const Component& note, Leftovers& leftovers)
{
    for (const Property& property : note.properties) {
        if (kKeptOfNotes.contains(property.name))
            nameUnkeptParameters(property, leftovers);
        else if (!kNoteBookkeeping.contains(property.name))
            leftovers.add(u"%1 of a note"_qs.arg(QString::fromLatin1(property.name)));
    }
}

} // namespace

std::optional<Note> readNote(const Component& note, Leftovers* leftovers)
{
    QString text = note.text("BODY");
    if (text.isEmpty())
        text = note.text("SUMMARY");
    if (text.isEmpty())
        return std::nullopt;
    Note result{.text = withLineBreaks(text, u'\n')};
    const Property* modified = note.property("LAST-MODIFIED");
    if (modified)
        result.modified = toUtcRecord(parseTime(modified->text(), {}, Clock::utc()));
    if (leftovers)
        nameUnkept(note, *leftovers);
    return result;
}

QByteArray writeNote(const Note& note)
{
    QByteArray lines = plainLine("BEGIN", "VNOTE") + plainLine("VERSION", "1.1")
                       + asciiLine("SUMMARY", note.text.section(u'\n', 0, 0))
                       + asciiLine("BODY", note.text);
    if (!note.modified.isEmpty())
        lines += plainLine("LAST-MODIFIED", utcText(note.modified));
    return lines + plainLine("END", "VNOTE");
}

} // namespace virtualphone::versit
