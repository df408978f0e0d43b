// Rich text: composite values as records, each a signature and its length, and their
// conversions from and to plain text.

#include "notes/api/exports.h"
#include "notes/api/noteitems.h"

#include <cstring>

using namespace notesruntime;

namespace {

template<typename Record>
void append(QByteArray& bytes, const Record& record)
{
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
}

/// The text of one paragraph as text records, none longer than a record may be.
void appendParagraph(QByteArray& composite, const QByteArray& text, DWORD font)
{
    append(composite, WSIG{SIG_CD_PARAGRAPH, sizeof(WSIG)});
    constexpr qsizetype kLongestRun = 0xFFFF - qsizetype(sizeof(CDTEXT));
    qsizetype position = 0;
    while (position < text.size()) {
        const QByteArray rest = text.mid(position);
        qsizetype length = wholeCharacters(rest, kLongestRun);
        if (length == 0)
            length = std::min(rest.size(), kLongestRun);
        append(composite, CDTEXT{{SIG_CD_TEXT, WORD(sizeof(CDTEXT) + length)}, font});
        composite.append(rest.left(length));
        position += length;
    }
}

/// Walks the records of a composite value; a record that runs past the end is damage.
template<typename Visit>
STATUS walkRecords(const QByteArray& bytes, Visit visit)
{
    qsizetype position = 0;
    while (position < bytes.size()) {
        WSIG head{};
        if (bytes.size() - position < qsizetype(sizeof head))
            return ERR_DAMAGED;
        std::memcpy(&head, bytes.constData() + position, sizeof head);
        if (head.Length < sizeof head || head.Length > bytes.size() - position)
            return ERR_DAMAGED;
        if (const STATUS status = visit(bytes.constData() + position, head); status != NOERROR)
            return status;
        position += head.Length;
    }
    return NOERROR;
}

STATUS compositeText(const QByteArray& composite, const QByteArray& delimiter, QByteArray& text)
{
    bool paragraphSeen = false;
    return walkRecords(composite, [&](const char* record, const WSIG& head) {
        if (head.Signature == SIG_CD_PARAGRAPH) {
            if (paragraphSeen)
                text += delimiter;
            paragraphSeen = true;
        } else if (head.Signature == SIG_CD_TEXT && head.Length >= sizeof(CDTEXT)) {
            text.append(record + sizeof(CDTEXT), head.Length - sizeof(CDTEXT));
        }
        return NOERROR;
    });
}

} // namespace

STATUS EnumCompositeBuffer(BLOCKID value, DWORD valueLength, ACTIONROUTINE action, void* context)
{
    if (!action)
        return ERR_RANGE;
    const auto bytes = blockBytes(value, valueLength);
    if (!bytes)
        return ERR_INVALID_HANDLE;
    return walkRecords(*bytes, [&](const char* record, const WSIG& head) {
        return action(record, head.Signature, head.Length, context);
    });
}

STATUS ConvertItemToComposite(BLOCKID value, DWORD valueLength, DWORD defaultFont,
                              const char* lineDelimiter, WORD, DHANDLE* composite,
                              DWORD* compositeLength, void*, void*, WORD, BOOL)
{
    const auto bytes = blockBytes(value, valueLength);
    if (!bytes || !composite || bytes->size() < qsizetype(sizeof(WORD)))
        return ERR_INVALID_HANDLE;
    WORD type = 0;
    std::memcpy(&type, bytes->constData(), sizeof type);
    if (type != TYPE_TEXT)
        return ERR_RANGE;
    const QByteArray text = bytes->mid(sizeof type);
    const QByteArray delimiter =
        lineDelimiter && *lineDelimiter ? QByteArray(lineDelimiter) : QByteArray(1, '\0');
    QByteArray result;
    append(result, TYPE_COMPOSITE);
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(delimiter, start);
        appendParagraph(result, text.mid(start, end < 0 ? -1 : end - start), defaultFont);
        if (end < 0)
            break;
        start = end + delimiter.size();
    }
    *composite = Runtime::instance().add(Memory{result});
    if (compositeLength)
        *compositeLength = DWORD(result.size());
    return NOERROR;
}

STATUS ConvertItemToText(BLOCKID value, DWORD valueLength, const char* lineDelimiter, WORD,
                         DHANDLE* text, DWORD* textLength, BOOL stripTabs)
{
    if (!text || value.block < sizeof(WORD))
        return ERR_RANGE;
    const auto typed = blockBytes(BLOCKID{value.pool, WORD(value.block - sizeof(WORD))},
                                  valueLength + sizeof(WORD));
    if (!typed)
        return ERR_INVALID_HANDLE;
    WORD type = 0;
    std::memcpy(&type, typed->constData(), sizeof type);
    const QByteArray bytes = typed->mid(sizeof type);
    const QByteArray delimiter = lineDelimiter ? QByteArray(lineDelimiter) : QByteArray("\r\n");
    QByteArray result;
    if (type == TYPE_TEXT) {
        result = QByteArray(bytes).replace('\0', delimiter);
    } else if (type == TYPE_COMPOSITE) {
        if (const STATUS status = compositeText(bytes, delimiter, result); status != NOERROR)
            return status;
    } else {
        return ERR_RANGE;
    }
    if (stripTabs)
        result.replace('\t', "");
    *text = Runtime::instance().add(Memory{result});
    if (textLength)
        *textLength = DWORD(result.size());
    return NOERROR;
}
