// Compound files from outside: any bytes open whole or give a code, and what opens is written
// again as the same tree.

#include "platform/storage/compoundfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>

#include <cstdint>
#include <cstdlib>

using namespace platform;

namespace {

// Elements inside the file are opened with these flags alone. The root adds STGM_TRANSACTED, so
// its changes wait for commit().
constexpr std::uint32_t kReadWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
const QString kMarker = QStringLiteral("fuzz marker");

// A broken expectation aborts, which the fuzzer reports together with the input that caused it.
void require(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray readAll(IStream& stream)
{
    std::uint64_t size = 0;
    // read() takes a 32-bit count, so a larger size would be cut by the cast below and give only
    // part of the stream.
    require(stream.size(size) == 0 && size <= 0xFFFFFFFFu);
    QByteArray bytes(qsizetype(size), '\0');
    std::uint32_t done = 0;
    require(stream.read(bytes.data(), std::uint32_t(size), &done) == 0 && done == size);
    return bytes;
}

/// Every element below `storage` by its path, streams with their bytes.
void describe(IStorage& storage, const QString& prefix, QMap<QString, QByteArray>& tree)
{
    auto elements = storage.elements();
    require(bool(elements));
    for (const StorageElement& element : *elements) {
        const QString path = prefix + element.name;
        if (element.type == STGTY_STORAGE) {
            // The trailing slash keeps an empty storage in the tree and apart from an empty
            // stream: a storage "a" gives the key "a/", a stream "a" gives "a".
            tree.insert(path + '/', {});
            auto child = storage.openStorage(element.name, kReadWrite);
            require(bool(child));
            describe(*child->get(), path + '/', tree);
        } else {
            auto stream = storage.openStream(element.name, kReadWrite);
            require(bool(stream));
            tree.insert(path, readAll(*stream->get()));
        }
    }
}

QMap<QString, QByteArray> describe(IStorage& root)
{
    QMap<QString, QByteArray> tree;
    describe(root, {}, tree);
    return tree;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The process id keeps fuzzers that run side by side from writing over each other's file. Each
    // run truncates and reuses the one of its process.
    static const QString path = QDir::temp().filePath(
        QString("fuzz_compoundfile-%1.cfb").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    // Closing flushes QFile's buffer, so that the open below sees all the bytes.
    file.close();

    QMap<QString, QByteArray> before;
    {
        // This scope ends before the file is opened again, because the root holds it with
        // STGM_SHARE_EXCLUSIVE.
        auto root = CompoundFile::open(path, kReadWrite | STGM_TRANSACTED);
        if (!root) {
            const StorageStatus status = root.error();
            // Refusal is fine only with one of these two codes; any other status aborts.
            require(status == STG_E_FILEALREADYEXISTS || status == STG_E_DOCFILECORRUPT);
            return 0;
        }
        before = describe(*root->get());
        // A change that changes nothing still makes the commit write the whole file.
        if (!before.contains(kMarker)) {
            // A stream that the input already has under this name belongs to the tree to be
            // compared, so the marker must not replace and then remove it.
            auto marker = (*root)->createStream(kMarker, kReadWrite);
            require(marker && (*marker)->write("x", 1) == 0);
            *marker = {};
            require((*root)->destroyElement(kMarker) == 0);
        }
        require((*root)->commit() == 0);
    }
    auto again = CompoundFile::open(path, kReadWrite | STGM_TRANSACTED);
    // The maps are sorted by path, so the order in which elements are listed may differ, but not
    // their names, nesting or bytes.
    require(again && describe(*again->get()) == before);
    return 0;
}
