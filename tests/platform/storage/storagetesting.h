/*
 * Writes trees of storages and streams through IStorage and reads them back as a map from path to
 * bytes, so that a test can compare what it wrote with what a file holds. A key that ends in '/'
 * stands for a storage and has an empty value; other keys are streams. sampleTree makes such a
 * map, writeTree stores it and describe rebuilds it in the same form. None of them commits, so
 * with a transacted root that is left to the caller.
 */
#pragma once

#include "platform/storage/compoundfile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMap>

namespace storagetesting {

using namespace platform;

inline constexpr std::uint32_t kReadWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
inline constexpr std::uint32_t kTransacted = kReadWrite | STGM_TRANSACTED;

inline QByteArray readAll(const ComponentPtr<IStream>& stream)
{
    std::uint64_t size = 0;
    EXPECT_EQ(stream->size(size), 0);
    // Rewinds first, as the stream may stand at its end after a write or an earlier read.
    EXPECT_EQ(stream->seek(0, SeekOrigin::Start), 0);
    QByteArray bytes(qsizetype(size), '\0');
    std::uint32_t done = 0;
    EXPECT_EQ(stream->read(bytes.data(), std::uint32_t(size), &done), 0);
    EXPECT_EQ(done, size);
    return bytes;
}

inline void writeStream(IStorage& storage, const QString& name, const QByteArray& bytes)
{
    auto stream = storage.createStream(name, kReadWrite | STGM_CREATE);
    ASSERT_TRUE(stream) << std::hex << stream.error();
    std::uint32_t done = 0;
    ASSERT_EQ((*stream)->write(bytes.constData(), std::uint32_t(bytes.size()), &done), 0);
    ASSERT_EQ(done, std::uint32_t(bytes.size()));
}

/// Every stream below `storage` by its path ("A/B/name"), and every storage as "A/B/".
inline void describe(IStorage& storage, const QString& prefix, QMap<QString, QByteArray>& tree)
{
    auto elements = storage.elements();
    ASSERT_TRUE(elements);
    for (const StorageElement& element : *elements) {
        const QString path = prefix + element.name;
        if (element.type == STGTY_STORAGE) {
            tree.insert(path + '/', {});
            auto child = storage.openStorage(element.name, STGM_READ | STGM_SHARE_EXCLUSIVE);
            ASSERT_TRUE(child) << std::hex << child.error();
            describe(*child->get(), path + '/', tree);
        } else {
            auto stream = storage.openStream(element.name, STGM_READ | STGM_SHARE_EXCLUSIVE);
            ASSERT_TRUE(stream) << std::hex << stream.error();
            tree.insert(path, readAll(*stream));
            // The size that the parent lists must agree with the bytes that the stream gives.
            EXPECT_EQ(element.size, std::uint64_t(tree.value(path).size()));
        }
    }
}

inline QMap<QString, QByteArray> describe(IStorage& storage)
{
    QMap<QString, QByteArray> tree;
    describe(storage, {}, tree);
    return tree;
}

/// Bytes that differ from stream to stream.
inline QByteArray pattern(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Xorshift cannot leave zero, so the start must not be zero; of the int seeds only 1831433054
    // would wrap the sum to it.
    std::uint32_t state = 2463534242u + std::uint32_t(seed);
    for (qsizetype at = 0; at < size; ++at) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[at] = char(state);
    }
    return bytes;
}

/// A tree of nested storages with Greek names and streams from 0 bytes to 5 MB, on both sides of
/// the mini-stream limit, as paths with their content.
inline QMap<QString, QByteArray> sampleTree()
{
    constexpr std::array<qsizetype, 12> kSizes = {0,    1,    63,    64,     65,      4095,
                                                  4096, 4097, 10000, 100000, 1 << 20, 5 << 20};
    QMap<QString, QByteArray> tree;
    int seed = 0;
    for (const QString& folder :
         {QString(), QString("Ελληνικά/"), QString("Ελληνικά/Βάθος/"), QString("Setup/")}) {
        // The root has no key of its own, just as describe lists only what lies below it.
        if (!folder.isEmpty())
            tree.insert(folder, {});
        for (qsizetype size : kSizes) {
            ++seed;
            // The seed counts passed-over sizes too: 1 MB gets 11, 23, 35 and 47 and is left out,
            // while 5 MB gets 12, 24, 36 and 48 and goes into each folder.
            if (size > 100000 && seed % 3 != 0)
                continue;
            tree.insert(folder + QString("ρεύμα %1").arg(size), pattern(size, seed));
        }
    }
    // 7 and 24 characters make 31, the longest name that a compound file's directory entry holds
    // beside its terminator.
    tree.insert("Setup/Encoded" + QString(24, 'x'), "thirty-one units");
    return tree;
}

/// Writes `tree` into `root`, storages first.
inline void writeTree(IStorage& root, const QMap<QString, QByteArray>& tree)
{
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        // "A/B/" splits into A, B and an empty leaf, so only storages are made; "A/B/name" leaves
        // "name" as the stream.
        QStringList parts = it.key().split('/');
        const QString leaf = parts.takeLast();
        ComponentPtr<IStorage> storage(&root);
        for (const QString& part : parts) {
            // An earlier key may have made this storage already, so it is created only when
            // opening fails.
            auto child = storage->openStorage(part, kReadWrite);
            if (!child)
                child = storage->createStorage(part, kReadWrite);
            ASSERT_TRUE(child) << std::hex << child.error();
            storage = *child;
        }
        if (!leaf.isEmpty())
            writeStream(*storage.get(), leaf, it.value());
    }
}

} // namespace storagetesting
