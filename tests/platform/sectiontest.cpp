/*
 * Checks that shared memory sections and named events last as long as someone holds them and no
 * longer. A separate peer process plays the other holder, so that a killed process can be tested
 * as well as an orderly release. The tests also look into the runtime folder, because the files
 * found there have to be private to their owner and a failed open must not add one.
 */
#include "platform/event.h"
#include "platform/folders.h"
#include "platform/sections/sharedsection.h"

#include "peer.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

using namespace platform;

namespace {

constexpr std::size_t kMailboxSize = 102400;

QStringList runtimeFiles()
{
    return QDir(knownFolder(Folder::Runtime)).entryList(QDir::Files);
}

QByteArray textAt(const SharedSection& section)
{
    // Copies up to the first zero byte, so the section must hold one behind its text.
    return QByteArray(reinterpret_cast<const char*>(section.data()));
}

} // namespace

TEST(SharedSection, IsSharedByProcessesAndGoneWithItsLastHolder)
{
    Peer holder("section", "Global\\mailbox");
    ASSERT_EQ(holder.nextLine(), "made");

    auto section = SharedSection::open("Global\\mailbox", 4096);
    ASSERT_TRUE(section);
    EXPECT_EQ(textAt(*section), "Global\\mailbox");
    EXPECT_FALSE(SharedSection::open("Local\\mailbox", 4096)) << "another namespace";
    EXPECT_FALSE(SharedSection::open("Global\\mailbox", 8192)) << "larger than it is";

    holder.crash();
    EXPECT_EQ(textAt(*section), "Global\\mailbox") << "held here still";
    // The peer is dead by now, so this lets go of the last hold and the name must vanish with it.
    section.reset();
    EXPECT_FALSE(SharedSection::open("Global\\mailbox", 4096));

    holder.start();
    ASSERT_EQ(holder.nextLine(), "made");
    holder.crash();
    EXPECT_FALSE(SharedSection::open("Global\\mailbox", 4096)) << "left by a killed holder";
}

TEST(SharedSection, IsMadeOwnerOnlyWithZerosAndClears)
{
    const auto made = SharedSection::create("Local\\box", kMailboxSize);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->size(), kMailboxSize);
    EXPECT_TRUE(std::all_of(made->data(), made->data() + kMailboxSize,
                            [](std::byte byte) { return byte == std::byte(0); }));

    const auto plain = SharedSection::create("box", kMailboxSize);
    ASSERT_TRUE(plain) << "the local name is the plain one";
    // Five bytes, the closing zero included, fill offsets 102395 to 102399, the very end of the
    // section. Reading them through `plain` shows that both names lead to the same memory.
    std::memcpy(made->data() + kMailboxSize - 5, "last", 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(plain->data()) + kMailboxSize - 5, "last");
    plain->clear();
    EXPECT_EQ(made->data()[kMailboxSize - 5], std::byte(0));

    bool sawSection = false;
    for (const QString& file : runtimeFiles()) {
        struct stat status;
        const QString path = knownFolder(Folder::Runtime) + u'/' + file;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        if (file.endsWith(u".section"_qs)) {
            sawSection = true;
            EXPECT_EQ(status.st_mode & 0777, 0600u) << file.toStdString();
        }
    }
    // Without this the permission check would pass unnoticed when the loop met no section file.
    EXPECT_TRUE(sawSection);
    struct stat folder;
    ASSERT_EQ(::stat(QFile::encodeName(knownFolder(Folder::Runtime)).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST(NamedEvent, OpensOnlyAnEventThatIsHeldAndMakesNone)
{
    const QStringList before = runtimeFiles();
    EXPECT_FALSE(NamedEvent::open("Kavrel.Quenlo.ReadSource2.Event"));
    EXPECT_EQ(runtimeFiles(), before);

    auto made = std::make_unique<NamedEvent>("Kavrel.Quenlo.ReadSource2.Event");
    const auto opened = NamedEvent::open("Kavrel.Quenlo.ReadSource2.Event");
    ASSERT_TRUE(opened);
    opened->set();
    EXPECT_TRUE(made->isSet());

    made.reset();
    EXPECT_TRUE(NamedEvent::open("Kavrel.Quenlo.ReadSource2.Event")) << "held by the opened one";
}

TEST(NamedEvent, DoesNotOpenWhatAHolderLeftBehind)
{
    NamedEvent("left").set();
    EXPECT_FALSE(NamedEvent::open("left"));
    // The temporary that was set above ended with its statement, so a new event of that name has
    // to start unset.
    EXPECT_FALSE(NamedEvent("left").isSet());
}
