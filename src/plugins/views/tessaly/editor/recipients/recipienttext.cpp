/*
 * Cuts the text of a recipient field into parts, finds the typed text around a cursor, and strips
 * a typed number of its punctuation. The functions hold no state and learn from a callback which
 * characters belong to an object.
 */
#include "tessaly/editor/recipients/recipienttext.h"

#include <QtGlobal>

namespace recipienttext {

namespace {

bool belongsToObject(int index, const ObjectBefore& objectBefore)
{
    return objectBefore(index + 1) != 0;
}

/// The first index from `start` to `end` where a character of another object than `object`
/// begins; `end` when there is none. White space is no one's.
int endOfObject(const QString& text, int start, int end, int object,
                const ObjectBefore& objectBefore)
{
    // Blanks are passed over, so the spaces inside a name do not cut it.
    for (int index = start; index < end; ++index) {
        if (!text.at(index).isSpace() && objectBefore(index + 1) != object)
            return index;
    }
    return end;
}

} // namespace

QList<Segment> splitSegments(const QString& text, QChar separator, const ObjectBefore& objectBefore)
{
    QList<Segment> segments;
    const int length = int(text.size());
    int index = 0;
    while (index < length) {
        const int start = index;
        int end = int(text.indexOf(separator, index));
        if (end < 0)
            end = length;
        if (start >= end) {
            ++index;
            continue;
        }

        const int object = objectBefore(start + 1);
        const int cut = endOfObject(text, start, end, object, objectBefore);
        const QString segmentText = text.mid(start, cut - start).simplified();
        if (!segmentText.isEmpty())
            segments.append({start, cut, object, segmentText});
        // After a cut the reading goes on at the other object, otherwise behind the separator:
        // 'AnnBob' made of two objects gives two segments. The character at start has the
        // segment's own object, so cut lies beyond start and the loop moves on.
        index = cut < end ? cut : end + 1;
    }
    return segments;
}

int typedTextStart(const QString& text, int position, QChar separator,
                   const ObjectBefore& objectBefore)
{
    const int length = int(text.size());
    int start = qBound(0, position, length);
    // objectBefore(index) asks about the character before index, so the walk stops before it takes
    // in the joiner behind an object.
    for (int index = start - 1; index >= 0; --index) {
        if (text.at(index) == separator || objectBefore(index) != 0)
            break;
        start = index;
    }
    while (start < length - 1 && text.at(start).isSpace())
        ++start;
    return start;
}

int typedTextEnd(const QString& text, int position, QChar separator,
                 const ObjectBefore& objectBefore)
{
    const int length = int(text.size());
    const int from = qBound(0, position, length);
    if (from == length)
        return length;

    int index = from;
    while (index < length && text.at(index) != separator && !belongsToObject(index, objectBefore))
        ++index;
    // index stands on whatever ended the typed text. For 'Bob ;' it is 4, so end is 3, a blank,
    // and then 2, the last letter.
    int end = index - 1;
    while (end > 0 && end < length && text.at(end).isSpace())
        --end;
    return end;
}

QString cleanAddress(const QString& address)
{
    // Without an '@', '(30) 12-34/5' becomes '3012345'.
    const bool isEmail = address.contains(u'@');
    QString cleaned;
    cleaned.reserve(address.size());
    for (const QChar character : address) {
        const bool writtenInNumbers = character == u'-' || character == u'/';
        if (character == u' ' || character == u'(' || character == u')'
            || (writtenInNumbers && !isEmail))
            continue;
        cleaned.append(character);
    }
    return cleaned;
}

} // namespace recipienttext
