#pragma once

// A settings profile of some 20 MB whose every stream tells which generation wrote it, so that a
// reader can tell an old file and a new one from a mix of both.

#include "platform/storage/storage.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace sampleprofile {

struct StreamSpec
{
    const char16_t* storage;
    const char16_t* name;
    std::uint32_t size;
};

inline constexpr std::array<StreamSpec, 8> kStreams = {{
    {u"Setup", u"EncodedSetup", 1200},
    {u"Setup", u"EncodedMapping", 300},
    {u"Setup", u"EncodedAppSetup[0]", 5000},
    {u"Apt", u"0000000000", 6 << 20},
    {u"Apt", u"0000000001", 4 << 20},
    {u"Con", u"0400000000", 5 << 20},
    {u"Con", u"0400000001", 5 << 20},
    {u"Note", u"0700000000", 100},
}};

/// Blocks of 16 bytes, "GGGGGGGG:SSSSSS\n", generation and stream index.
inline QByteArray content(int generation, int index, std::uint32_t size)
{
    const QByteArray block = QByteArray::number(generation).rightJustified(8, '0') + ':'
                             + QByteArray::number(index).rightJustified(6, '0') + '\n';
    QByteArray bytes = block.repeated(int(size / block.size() + 1));
    bytes.truncate(size);
    return bytes;
}

/// Writes every stream of `generation`; false when a call failed.
inline bool fill(platform::IStorage& root, int generation)
{
    using namespace platform;
    constexpr std::uint32_t kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    for (int index = 0; index < int(kStreams.size()); ++index) {
        const StreamSpec& spec = kStreams[index];
        auto storage = root.openStorage(QString::fromUtf16(spec.storage), kMode | STGM_TRANSACTED);
        if (!storage)
            storage = root.createStorage(QString::fromUtf16(spec.storage), kMode | STGM_TRANSACTED);
        if (!storage)
            return false;
        auto stream = (*storage)->createStream(QString::fromUtf16(spec.name), kMode | STGM_CREATE);
        if (!stream)
            return false;
        const QByteArray bytes = content(generation, index, spec.size);
        if ((*stream)->write(bytes.constData(), std::uint32_t(bytes.size())) != 0
            || (*storage)->commit() != 0)
            return false;
    }
    return true;
}

/// Python that prints the one generation of every stream of the file in argv[1], and fails when
/// the streams disagree or any is missing or damaged.
inline QString checkScript()
{
    QString streams;
    for (int index = 0; index < int(kStreams.size()); ++index) {
        streams += QString("('%1', '%2', %3),")
                       .arg(QString::fromUtf16(kStreams[index].storage),
                            QString::fromUtf16(kStreams[index].name))
                       .arg(kStreams[index].size);
    }
    return QString(R"(
import sys, olefile
streams = [%1]
ole = olefile.OleFileIO(sys.argv[1])
generations = set()
for index, (storage, name, size) in enumerate(streams):
    data = ole.openstream([storage, name]).read()
    generation = int(data[:8])
    block = b'%08d:%06d\n' % (generation, index)
    expected = (block * (size // 16 + 1))[:size]
    if data != expected:
        sys.exit('stream %s/%s differs from generation %d' % (storage, name, generation))
    generations.add(generation)
if len(generations) != 1:
    sys.exit('generations mixed: %s' % sorted(generations))
print(generations.pop())
)")
        .arg(streams);
}

} // namespace sampleprofile
