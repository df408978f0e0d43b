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

/// Whether the note's summary is lost beside its body: the phone's subject of a note is the
/// first line of its text, so a summary that says something else goes.
bool losesSummary(const Component& note, const QString& text)
{
    const QString summary = note.text("SUMMARY").trimmed();
    return !note.text("BODY").isEmpty() && !summary.isEmpty()
           && summary != text.section(u'\n', 0, 0).trimmed();
}

/// The note's properties that the phone has no place for, such as its categories or its class,
/// a summary other than the first line of its text, and the parameters of those that it keeps
/// beyond how their values are written.
void nameUnkept(const Component& note, const QString& text, Leftovers& leftovers)
{
    for (const Property& property : note.properties) {
        if (kKeptOfNotes.contains(property.name))
            nameUnkeptParameters(property, leftovers);
        else if (!kNoteBookkeeping.contains(property.name))
            leftovers.add(u"%1 of a note"_qs.arg(QString::fromLatin1(property.name)));
    }
    if (losesSummary(note, text))
        leftovers.add(u"SUMMARY of a note"_qs);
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
        nameUnkept(note, result.text, *leftovers);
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
