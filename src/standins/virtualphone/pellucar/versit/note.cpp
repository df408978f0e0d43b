#include "virtualphone/pellucar/versit/calendarproperties.h"
#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/lines.h"
#include "virtualphone/pellucar/versit/noteproperties.h"
#include "virtualphone/pellucar/versit/times.h"
#include "virtualphone/pellucar/versit/versit.h"

namespace virtualphone::versit {
namespace {

/// What frames the note or describes the writer's record: the phone keeps records of its own.
const QByteArrayList kNoteBookkeeping = {"BEGIN", "END", "VERSION", "UID", "DCREATED", "CREATED"};

/// A text of a note of a file, its line breaks as "\n"; empty when it has none. The programs that
/// write such files escape a line break as "\n" as well as in quoted-printable.
QString fileNoteText(const Component& note, QByteArrayView name)
{
    const Property* property = note.property(name);
    return property ? withLineBreaks(property->textWithEscapedLineBreaks(), u'\n') : QString();
}

/// The note's properties that the phone has no place for, such as its categories or its class,
/// and the parameters of those that it keeps beyond how their values are written.
void nameUnkeptProperties(const Component& note, Leftovers& leftovers)
{
    for (const Property& property : note.properties) {
        if (kKeptOfNotes.contains(property.name))
            nameUnkeptParameters(property, leftovers);
        else if (!kNoteBookkeeping.contains(property.name))
            leftovers.add(u"%1 of a note"_qs.arg(QString::fromLatin1(property.name)));
    }
}

std::optional<Date> modifiedOf(const Component& note)
{
    const Property* modified = note.property("LAST-MODIFIED");
    if (!modified)
        return std::nullopt;
    return toUtcRecord(parseTime(modified->text(), {}, Clock::utc()));
}

/// The text of a note whose summary is its first line and whose body the lines after it, each
/// as it came: a body whose first line says what the summary says is a line of its own, and a
/// body without a summary, or with an empty one, follows an empty first line, as a PC's note
/// without a title holds it.
QString titledText(const Component& note)
{
    const QString summary = withLineBreaks(note.text("SUMMARY"), u'\n');
    const QString body = withLineBreaks(note.text("BODY"), u'\n');
    return body.isEmpty() ? summary : summary + u'\n' + body;
}

/// The text of a note of a file: the phone writes the whole text as the body, beside its first
/// line as the summary; another program writes a summary and the body after it, as a server does.
QString fileText(const Component& note)
{
    const QString summary = fileNoteText(note, "SUMMARY");
    const QString body = fileNoteText(note, "BODY");
    if (body.isEmpty())
        return summary;
    const bool isTheFirstLine = summary.trimmed() == body.section(u'\n', 0, 0).trimmed();
    return summary.trimmed().isEmpty() || isTheFirstLine ? body : summary + u'\n' + body;
}

} // namespace

std::optional<Note> readNote(const Component& note, Leftovers* leftovers)
{
    const QString text = fileText(note);
    if (text.isEmpty())
        return std::nullopt;
    Note result{.text = text};
    if (const std::optional<Date> modified = modifiedOf(note))
        result.modified = *modified;
    if (leftovers)
        nameUnkeptProperties(note, *leftovers);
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

std::optional<Note> readTitledNote(const Component& note, Leftovers* leftovers)
{
    const QString text = titledText(note);
    if (text.isEmpty())
        return std::nullopt;
    Note result{.text = text};
    if (const std::optional<Date> modified = modifiedOf(note))
        result.modified = *modified;
    if (leftovers)
        nameUnkeptProperties(note, *leftovers);
    return result;
}

QByteArray writeSyncNote(const Note& note)
{
    const QString body = note.text.section(u'\n', 1);
    QByteArray lines = plainLine("BEGIN", "VNOTE") + plainLine("VERSION", "1.1")
                       + asciiLine("SUMMARY", note.text.section(u'\n', 0, 0));
    if (!body.isEmpty())
        lines += asciiLine("BODY", body);
    if (!note.modified.isEmpty())
        lines += plainLine("LAST-MODIFIED", utcText(note.modified));
    return lines + plainLine("END", "VNOTE");
}

} // namespace virtualphone::versit
