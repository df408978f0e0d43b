// Other programs read what this library writes: python3-olefile and 7z.

#include "platform/storage/compoundfile.h"
#include "platform/storage/storagetesting.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>

using namespace platform;
using namespace storagetesting;

namespace {

/// Lists storages as "path/" and streams as "path sha256", as olefile reads them, failing on any
/// defect that it notices.
constexpr const char* kOlefileListing = R"(
import hashlib, sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for path in sorted(ole.listdir(streams=True, storages=True)):
    name = '/'.join(path)
    if ole.get_type(path) == olefile.STGTY_STORAGE:
        print(name + '/')
    else:
        print(name, hashlib.sha256(ole.openstream(path).read()).hexdigest())
)";

// Must give the same lines as the olefile script: a key ending in '/' is a storage and stands
// alone, any other key gets a space and its content's SHA-256 in lower-case hex, as hexdigest
// prints it.
QStringList listing(const QMap<QString, QByteArray>& tree)
{
    QStringList lines;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        lines << (it.key().endsWith('/')
                      ? it.key()
                      : it.key() + ' '
                            + QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256)
                                  .toHex());
    }
    lines.sort();
    return lines;
}

QString writeSample()
{
    const QString path = support::scratchPath("sample.cfb");
    auto root = CompoundFile::create(path, kTransacted);
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value, which does not
    // compile in a function that returns one.
    EXPECT_TRUE(root);
    writeTree(*root->get(), sampleTree());
    // In transacted mode the tree reaches the file only with this commit. The root is closed on
    // return, before another program opens the path.
    EXPECT_EQ((*root)->commit(), 0);
    return path;
}

} // namespace

TEST(CompoundFileReaders, OlefileListsTheSameTreeAndReadsEveryStream)
{
    const QString path = writeSample();
    const support::Finished olefile = support::runPython(kOlefileListing, {path});
    ASSERT_EQ(olefile.exitCode, 0) << olefile.errors.toStdString();

    QStringList seen = QString::fromUtf8(olefile.output).split('\n', Qt::SkipEmptyParts);
    // Python sorted by lists of path parts, listing() by whole lines: "A/x" comes before "A-b" by
    // parts but after it as text, since '-' is below '/'. Sorting again removes that difference.
    seen.sort();
    EXPECT_EQ(seen, listing(sampleTree()));
}

TEST(CompoundFileReaders, SevenZipExtractsEveryStreamByteForByte)
{
    const QString path = writeSample();
    const QString folder = support::scratchPath("extracted");
    // The child process inherits this, so names outside ASCII do not depend on the locale that the
    // tests run in.
    qputenv("LC_ALL", "C.UTF-8");
    const support::Finished sevenZip = support::run("7z", {"x", "-y", "-o" + folder, path});
    ASSERT_EQ(sevenZip.exitCode, 0) << sevenZip.output.toStdString();

    QMap<QString, QByteArray> extracted;
    // Folders are listed along with files, so that a storage without streams is compared too.
    QDirIterator files(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        const QString relative = QDir(folder).relativeFilePath(file.filePath());
        extracted.insert(file.isDir() ? relative + '/' : relative,
                         file.isDir() ? QByteArray() : support::readFile(file.filePath()));
    }
    EXPECT_EQ(listing(extracted), listing(sampleTree()));
}
