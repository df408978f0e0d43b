// A folder kept open below a root for the work in it: opened once while the work stays there,
// taken again only while it still stands at its path, never through a link.

#include "platform/keptfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// Zero stands for no folder as well as for a failed call, and inodeAt() gives zero for a missing
// path, so two equal results mean something only when one side is known to exist.
ino_t inodeOf(const std::shared_ptr<const platform::FileDescriptor>& folder)
{
    struct stat status = {};
    return folder && ::fstat(folder->get(), &status) == 0 ? status.st_ino : 0;
}

ino_t inodeAt(const QString& path)
{
    // lstat() gives a link in the last place its own inode, not that of its target. Links further
    // up the path are still followed.
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

class KeptFolderTest : public testing::Test
{
protected:
    QString path(const QString& relative) const { return m_root.filePath(relative); }

    QTemporaryDir m_root;
    QTemporaryDir m_outside;
    // Built from m_root.path(), so it has to be declared after m_root.
    platform::KeptFolder m_kept{m_root.path()};
};

TEST_F(KeptFolderTest, IsOpenedOnceForTheWorkInItAndAnewForAnotherFolder)
{
    ASSERT_TRUE(QDir().mkpath(path(u"a/b"_qs)));
    const auto first = m_kept.open({u"a"_qs, u"b"_qs});
    ASSERT_TRUE(first);
    EXPECT_EQ(inodeOf(first), inodeAt(path(u"a/b"_qs)));
    // Compares pointers: the very same descriptor is expected, not just another one of the same
    // folder.
    EXPECT_EQ(m_kept.open({u"a"_qs, u"b"_qs}), first);
    EXPECT_EQ(m_kept.openStillThere({u"a"_qs, u"b"_qs}), first);

    const auto other = m_kept.open({u"a"_qs});
    EXPECT_EQ(inodeOf(other), inodeAt(path(u"a"_qs)));
    EXPECT_EQ(inodeOf(m_kept.open({})), inodeAt(m_root.path()));
    // Each name stands for one level, so "a/b" as a single name is refused although that folder
    // exists.
    for (const QStringList& names : {QStringList{u"missing"_qs}, QStringList{u".."_qs},
                                     QStringList{u"a/b"_qs}, QStringList{u""_qs}})
        EXPECT_FALSE(m_kept.open(names)) << names.join(u'|').toStdString();
    m_kept.forget();
    // `first` still holds the old descriptor, so a new one cannot get its address and the pointers
    // differ for certain.
    EXPECT_NE(m_kept.open({u"a"_qs, u"b"_qs}), first);
}

TEST_F(KeptFolderTest, IsTakenAgainOnlyWhileTheSameFolderStandsAtItsPath)
{
    enum class Then { Anew, None, Same };
    struct Case
    {
        const char* what;
        /// Puts something else at "a/b".
        std::function<void()> replace;
        Then then;
    };
    const Case cases[] = {
        {"moved away, another made in its place",
         [&] {
             ASSERT_TRUE(QDir().rename(path(u"a/b"_qs), m_outside.filePath(u"b"_qs)));
             ASSERT_TRUE(QDir().mkdir(path(u"a/b"_qs)));
         },
         Then::Anew},
        {"moved away, a link to it in its place",
         [&] {
             ASSERT_TRUE(QDir().rename(path(u"a/b"_qs), m_outside.filePath(u"b"_qs)));
             ASSERT_TRUE(QFile::link(m_outside.filePath(u"b"_qs), path(u"a/b"_qs)));
         },
         Then::None},
        // The path still leads to the very folder kept, as the user may have put it.
        {"the folder above it moved away, a link to it in its place",
         [&] {
             ASSERT_TRUE(QDir().rename(path(u"a"_qs), m_outside.filePath(u"a"_qs)));
             ASSERT_TRUE(QFile::link(m_outside.filePath(u"a"_qs), path(u"a"_qs)));
         },
         Then::Same},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QDir(m_root.path()).removeRecursively();
        QDir(m_outside.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(path(u"a/b"_qs)));
        ASSERT_TRUE(QDir().mkpath(m_outside.path()));
        // The clearing above also took the root folder, which mkpath() made again. open() would
        // hand back the descriptor of the round before, so the checked call is needed to get the
        // new a/b.
        const auto kept = m_kept.openStillThere({u"a"_qs, u"b"_qs});
        ASSERT_TRUE(kept);
        test.replace();

        // Unchecked, the folder kept is taken as it is, wherever it went.
        EXPECT_EQ(m_kept.open({u"a"_qs, u"b"_qs}), kept);
        const auto now = m_kept.openStillThere({u"a"_qs, u"b"_qs});
        switch (test.then) {
        case Then::Anew:
            EXPECT_NE(now, kept);
            // The old folder still exists outside, so an equal inode here belongs to the new
            // folder.
            EXPECT_EQ(inodeOf(now), inodeAt(path(u"a/b"_qs)));
            break;
        // A link in the last place is refused even though it leads to the folder kept.
        case Then::None:
            EXPECT_FALSE(now);
            break;
        case Then::Same:
            EXPECT_EQ(now, kept);
            break;
        }
    }
}

TEST_F(KeptFolderTest, MakesEachLevelThatIsMissingAndTellsOfEach)
{
    ASSERT_TRUE(QDir().mkpath(path(u"x"_qs)));
    int made = 0;
    // The number passed in is ignored; how often the call comes is what counts.
    const auto noteMade = [&](int) { ++made; };
    const auto folder = m_kept.make({u"x"_qs, u"y"_qs, u"z"_qs}, noteMade);
    ASSERT_TRUE(folder);
    // "x" was there already, so "y" and "z" make two calls. The repeated make() below finds all
    // three and adds none.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(inodeOf(folder), inodeAt(path(u"x/y/z"_qs)));
    EXPECT_EQ(m_kept.make({u"x"_qs, u"y"_qs, u"z"_qs}, noteMade), folder);
    EXPECT_EQ(made, 2);

    // Nothing is made through a link.
    ASSERT_TRUE(QFile::link(m_outside.path(), path(u"link"_qs)));
    // The link leads to a folder that exists, so following it would leave "inside" in m_outside.
    EXPECT_FALSE(m_kept.make({u"link"_qs, u"inside"_qs}, noteMade));
    EXPECT_TRUE(QDir(m_outside.path()).isEmpty());
    EXPECT_EQ(made, 2);
}

} // namespace
