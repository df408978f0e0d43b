// The files that the process left for a later flush: each noted while open, flushed by the next
// flush of the process's list even once its writer has closed it, and refused when it is not open,
// so that the writer flushes it itself.

#include "platform/disksync.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(UnflushedFiles, AreFlushedOnceByTheNextFlushEvenWhenTheirWriterClosedThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"first", "second"}) {
        const QByteArray path = QFile::encodeName(folder.filePath(QString::fromLatin1(name)));
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::write(descriptor, "card", 4), 4);
        EXPECT_TRUE(platform::noteUnflushedFile(descriptor));
        ::close(descriptor);
    }
    EXPECT_TRUE(platform::flushUnflushedFiles());
    // Nothing is left to flush.
    EXPECT_TRUE(platform::flushUnflushedFiles());
}

TEST(UnflushedFiles, RefuseADescriptorThatIsNotOpen)
{
    EXPECT_FALSE(platform::noteUnflushedFile(-1));
}

} // namespace
