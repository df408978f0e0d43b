#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/lines.h"
#include "virtualphone/pellucar/versit/times.h"

namespace virtualphone::versit {

std::optional<Note> readNote(const Component& note)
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
