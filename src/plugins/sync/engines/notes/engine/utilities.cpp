// Text between Unicode and Notes text, the zone of a Notes TIME, copying a text list, and the
// line modes of Notes text items.

#include "sync/engines/notes/engine/synchapp.h"

#include "sync/engines/notes/records/compositerecords.h"

#include "syncmodel/text/textconversion.h"

#include <cstring>

namespace notesengine {

namespace {

// One less than the 1024 bytes of an entry's buffer, which leaves a place for the ending zero.
constexpr WORD kTextListEntrySize = 1023;

} // namespace

QString CSynchApp::LmbcsToString(const QByteArray& text) const
{
    return helper().LmbcsToString(text);
}

QByteArray CSynchApp::StringToLmbcs(const QString& text) const
{
    return helper().StringToLmbcs(text);
}

// Leaves the buffer zero-ended, since it is cleared first and at most size - 1 bytes are copied;
// size must be at least 1. The result is the length of the whole converted text, not of the copy:
// 300 bytes for a 256-byte buffer copy at most 255 and return 300.
WORD CSynchApp::StringToLmbcsBuffer(const QString& text, qsizetype length, char* buffer,
                                    std::size_t size) const
{
    const QByteArray lmbcs = StringToLmbcs(text.left(length));
    std::memset(buffer, 0, size);
    qsizetype copied = std::min<qsizetype>(lmbcs.size(), qsizetype(size) - 1);
    // A cut never splits a character.
    while (copied > 0 && copied < lmbcs.size()
           && (static_cast<unsigned char>(lmbcs[copied]) & 0xC0) == 0x80)
        --copied;
    std::memcpy(buffer, lmbcs.constData(), std::size_t(copied));
    return WORD(lmbcs.size());
}

QString CSynchApp::TranslateToString(const QByteArray& text, WORD mode) const
{
    QString result;
    // OSTranslate takes its lengths as WORD, so longer text goes in pieces: 70000 bytes become one
    // of 65535 and one of 4465.
    constexpr qsizetype kPiece = 65535;
    for (qsizetype start = 0; start < text.size(); start += kPiece) {
        const QByteArray piece = text.mid(start, kPiece);
        QByteArray out(piece.size(), '\0');
        const WORD length = api().OSTranslate(mode, piece.constData(), WORD(piece.size()),
                                              out.data(), WORD(out.size()));
        result += QString::fromUtf8(out.constData(), length);
    }
    return result;
}

int CSynchApp::FillTimeZone(TIME& time)
{
    // The runtime is asked once per object; later calls stamp the same remembered zone and
    // daylight flag.
    if (!m_timeZoneKnown) {
        api().OSCurrentTimeZone(&m_timeZone, &m_daylight);
        m_timeZoneKnown = true;
    }
    time.zone = m_timeZone;
    time.dst = m_daylight;
    return 0;
}

STATUS CSynchApp::CopyTextList(NOTEHANDLE note, const char* target, const char* source)
{
    STATUS status = NOERROR;
    bool created = false;
    const WORD count = api().NSFItemGetTextListEntries(note, source);
    for (WORD index = 0; index < count; ++index) {
        char entry[kTextListEntrySize + 1] = {};
        const WORD length =
            api().NSFItemGetTextListEntry(note, source, index, entry, kTextListEntrySize);
        // Empty entries are left out of the copy, so the first one kept may have a later index.
        if (length == 0)
            continue;
        entry[length] = '\0';
        // The flag, not the index, picks the call: "", "a", "b" creates the target with "a" and
        // appends "b". Without an entry to keep, the target is not touched.
        status = created ? api().NSFItemAppendTextList(note, target, entry, length, 0)
                         : api().NSFItemCreateTextList(note, target, entry, length);
        created = true;
    }
    return status;
}

CSynchApp::FileObjectName CSynchApp::readFileObject(BLOCKID value, DWORD length) const
{
    FileObjectRecord object;
    if (api().EnumCompositeBuffer(value, length, ReadFileObjectCallback, &object) != NOERROR
        || !object.found)
        return {};
    return {object.name, object.head.FileSize};
}

QString InLineMode(QString text)
{
    // Notes text items separate their lines with a zero character, not with a line feed.
    syncmodel::ReplaceLineBreaks(text, QChar(0));
    return text;
}

QString InSpaceMode(QString text)
{
    syncmodel::ReplaceLineBreaks(text, u' ');
    return text;
}

} // namespace notesengine
