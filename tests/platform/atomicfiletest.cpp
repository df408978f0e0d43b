// A file given new content on a disk that cannot hold it keeps what it held.

#include "platform/atomicfile.h"

#include "support/files.h"
#include "support/filesizelimit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AtomicFile, ContentThatTheDiskCannotHoldLeavesTheFileAsItWas)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"settings.json"_qs);
    ASSERT_TRUE(platform::replaceFile(path, "{\"kept\": true}"));

    // Small contents wait in a buffer until the commit, large ones are written on the way.
    for (const qsizetype size : {100, 100'000}) {
        SCOPED_TRACE(size);
        QFileDevice::FileError error = QFileDevice::NoError;
        {
            const support::FileSizeLimit full(20);
            EXPECT_FALSE(platform::replaceFile(path, QByteArray(size, 'x'), &error));
        }
        EXPECT_NE(error, QFileDevice::NoError);
        EXPECT_EQ(support::readFile(path), "{\"kept\": true}");
    }
}
