// A conversion's destination: a file that was there keeps every byte until a conversion has
// succeeded, which then replaces it whole; nothing of the conversion stays beside it.

#include "support/files.h"
#include "support/media.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace support;

namespace {

const QByteArray kUsersFile = "a file of the user's, " + QByteArray(4000, 'x');

// Hidden names are listed too, so a temporary file that starts with a dot would be noticed.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

Finished convertSmall(const QString& source, const QString& destination)
{
    // The last word asks for the small size, 176x144, which is also the size of the clip from
    // makeSmallClip().
    return run("Ferrule", {"no_pipe", source, destination, "0", "0", "0", "0", "", "1"});
}

QString makeSmallClip(double seconds)
{
    // The codecs set these values: H.263 allows only a few picture sizes, 176x144 among them, and
    // AMR narrowband takes 8000 Hz mono.
    return makeClip("clip.3gp", {.seconds = seconds,
                                 .size = {176, 144},
                                 .options = {"-c:v", "h263", "-c:a", "libopencore_amrnb", "-ar",
                                             "8000", "-ac", "1"}});
}

QString damaged(const QString& name, const QByteArray& content)
{
    // The inputs get a folder of their own, so that the listing of the destination folder shows
    // nothing but the existing file and what a conversion left there.
    return writeFile(scratchPath("damaged/" + name), content);
}

} // namespace

TEST(FerruleDestination, AFailedConversionLeavesAnExistingFileAsItWas)
{
    const QByteArray seed = readFile(MP4_SEEDS "/h263amr.3gp");
    const QByteArray clip = readFile(makeSmallClip(2));
    // The damage ranges from a single missing byte at the end to no content at all; even the
    // slightest must count as a failure and not replace the file.
    const struct
    {
        const char* name;
        QByteArray content;
    } inputs[] = {
        {"less its last byte.3gp", seed.chopped(1)},
        {"cut in half.3gp", clip.left(clip.size() / 2)},
        {"no media.3gp", "not a movie"},
        {"empty.3gp", ""},
    };

    const QString folder = scratchPath("out");
    for (const auto& [name, content] : inputs) {
        SCOPED_TRACE(name);
        const QString existing = writeFile(folder + "/existing.3gp", kUsersFile);
        const Finished ferrule = convertSmall(damaged(name, content), existing);

        EXPECT_TRUE(ferrule.errors.contains("Media coverter ERROR")) << ferrule.errors.constData();
        EXPECT_EQ(readFile(existing), kUsersFile);
        EXPECT_EQ(namesIn(folder), QStringList{"existing.3gp"});
    }
}

TEST(FerruleDestination, ASuccessfulConversionReplacesTheFileAndKeepsItsPermissions)
{
    const QString source = makeSmallClip(2);
    const QString folder = scratchPath("kept");
    const QString existing = writeFile(folder + "/existing.3gp", kUsersFile);
    QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    const Finished ferrule = convertSmall(source, existing);

    EXPECT_EQ(ferrule.errors, "");
    EXPECT_EQ(probe(existing).video["codec_name"].toString(), "h263");
    // The mask drops the 0x0700 digit, in which Qt reports the rights of the current user. What
    // remains must be 0x6040: read and write for the owner, read for the group.
    EXPECT_EQ(QFileInfo(existing).permissions() & 0x7077,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(namesIn(folder), QStringList{"existing.3gp"});
}

TEST(FerruleDestination, ASourceIsNeverItsOwnDestination)
{
    const QString source = makeSmallClip(1);
    const QByteArray before = readFile(source);

    const Finished ferrule = convertSmall(source, source);

    EXPECT_NE(ferrule.errors, "");
    EXPECT_EQ(readFile(source), before);
    // The source is "clip.3gp" and does not contain ".clip", so the filter finds only hidden names
    // made from it.
    EXPECT_EQ(namesIn(QFileInfo(source).path()).filter(".clip"), QStringList());
}
