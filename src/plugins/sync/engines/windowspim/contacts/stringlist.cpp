// The children list value: a count, then each text with its byte length, in UTF-16.

#include "sync/engines/windowspim/engine/synchapp.h"

#include <QtEndian>

namespace windowspim {

using namespace syncmodel;

// Packs a list of strings into one byte value and reads it back. PackStringList and
// UnpackStringList both go through the two 32-bit helpers and pass true for little-endian, so the
// bytes are the same on any machine. ReadUInt32 moves the caller's position past each number, so
// fields must be read in the order they were written.
HRESULT CSynchApp::WriteUInt32(std::uint32_t value, QByteArray& bytes, bool littleEndian)
{
    char four[4];
    if (littleEndian)
        qToLittleEndian(value, four);
    else
        qToBigEndian(value, four);
    bytes.append(four, 4);
    return S_OK;
}

HRESULT CSynchApp::ReadUInt32(const QByteArray& bytes, int& position, std::uint32_t& value,
                              bool littleEndian)
{
    value = 0;
    // Subtracting from the size avoids overflowing position; with under four bytes the limit is
    // negative, so position 0 fails too.
    if (position < 0 || position > bytes.size() - 4)
        return E_FAIL;
    const char* at = bytes.constData() + position;
    value = littleEndian ? qFromLittleEndian<std::uint32_t>(at) : qFromBigEndian<std::uint32_t>(at);
    position += 4;
    return S_OK;
}

HRESULT CSynchApp::PackStringList(const QStringList* list, QByteArray& out)
{
    if (!list || list->isEmpty())
        return E_POINTER;
    QByteArray bytes;
    WriteUInt32(std::uint32_t(list->size()), bytes, true);
    for (const QString& text : *list) {
        // The length includes the two-byte terminator: "ab" gives 6, an empty text 2.
        WriteUInt32(std::uint32_t(2 * text.size() + 2), bytes, true);
        for (const QChar character : text) {
            char two[2];
            qToLittleEndian(character.unicode(), two);
            bytes.append(two, 2);
        }
        bytes.append(2, '\0');
    }
    out = bytes;
    return S_OK;
}

// Appends to list without clearing it; truncated bytes still answer S_OK with the texts read so
// far.
HRESULT CSynchApp::UnpackStringList(const QByteArray& bytes, QStringList& list)
{
    if (bytes.isEmpty())
        return S_FALSE;
    int position = 0;
    std::uint32_t count = 0;
    if (failed(ReadUInt32(bytes, position, count, true)))
        return S_OK;
    // A count that promises more than the bytes hold stops at their end.
    for (std::uint32_t index = 0; index < count; ++index) {
        std::uint32_t length = 0;
        if (failed(ReadUInt32(bytes, position, length, true)))
            break;
        const qsizetype available = std::min<qsizetype>(length, bytes.size() - position);
        if (available >= 2) {
            // Leaves out the terminator: 6 bytes give 2 characters, 2 bytes an empty text.
            const int characters = int(available / 2) - 1;
            QString text;
            text.reserve(characters);
            for (int at = 0; at < characters; ++at)
                text +=
                    QChar(qFromLittleEndian<std::uint16_t>(bytes.constData() + position + 2 * at));
            list << text;
        }
        // Checked before the advance, so the cast to int cannot turn negative.
        if (length > std::uint32_t(bytes.size() - position))
            break;
        position += int(length);
    }
    return S_OK;
}

} // namespace windowspim
