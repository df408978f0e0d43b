/*
 * Edits the tags of small generated sound files through a control unit in its metadata-only mode,
 * then checks the outcome from outside that unit. A Python script using mutagen puts in a cover
 * and a long comment and later prints what is there, while ffmpeg tells whether the audio still
 * decodes to the same samples. Edits reach the file on close or on an explicit save. Close still
 * returns ERROR_NONE when a write fails, so failures are looked for in the recorded warnings and
 * errors.
 */
#include "recordingunit.h"

#include "support/files.h"
#include "support/media.h"
#include "support/process.h"

#include <gmock/gmock.h>

#include <QFile>

#include <cstring>

using namespace tamlin;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Prints the title, the length of the comment, and the cover, which "add" first puts in.
constexpr const char* kTagScript = R"(
import struct, sys, mutagen
from mutagen import asf, id3, mp4
file = mutagen.File(sys.argv[1])
kind = sys.argv[1][-3:]
if sys.argv[2] == 'add':
    cover, comment = b'\xff\xd8\xff' + b'old' * 100, 'c' * 5000
    if kind == 'mp3':
        file.tags.add(id3.APIC(mime='image/jpeg', type=3, data=cover))
        file.tags.add(id3.TCOP(text=comment))
    elif kind == 'm4a':
        file['covr'], file['\xa9cmt'] = [mp4.MP4Cover(cover)], comment
    else:
        head = struct.pack('<BI', 3, len(cover)) + 'image/jpeg\0\0'.encode('utf-16-le')
        file['WM/Picture'], file['Description'] = [asf.ASFByteArrayAttribute(head + cover)], comment
    file.save()
elif kind == 'mp3':
    print(file['TIT2'][0], len(file['TCOP'][0]), file.tags.getall('APIC')[0].data[-6:])
elif kind == 'm4a':
    print(file['\xa9nam'][0], len(file['\xa9cmt'][0]), file['covr'][0][-6:])
else:
    print(file['Title'][0], len(str(file['Description'][0])), file['WM/Picture'][0].value[-6:])
)";

// Returns ffmpeg's MD5 line for the decoded samples, not the samples themselves. Decoding first
// makes the result independent of where the audio lies in the file, so tags may grow or shrink
// without changing it.
QByteArray decodedAudio(const QString& path)
{
    // The map keeps only audio streams, because ffmpeg presents an embedded cover as a video
    // stream and a new cover would otherwise change the hash.
    return support::run("ffmpeg", {"-v", "error", "-i", path, "-map", "0:a", "-f", "md5", "-"})
        .output;
}

// The parameter is a file name whose last three characters choose the branch of the script.
class MetadataEditing : public testing::TestWithParam<const char*>
{
};

TEST_P(MetadataEditing, ChangesTitleAndCoverAndKeepsTheRest)
{
    const QString path = support::makeTone(GetParam(), 2, {"-metadata", "title=Old"});
    ASSERT_EQ(support::runPython(kTagScript, {path, "add"}).errors, "");
    // Taken after the script has saved its tags, so that a later difference can come only from the
    // unit's edit.
    const QByteArray audio = decodedAudio(path);

    RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
    ASSERT_EQ(unit->open(path.toStdU16String().c_str()), IMMCU::ERROR_NONE);
    EXPECT_EQ(unit.set(u"source.metadata.title", u"A longer title"), IMMCU::ERROR_NONE);
    // The length is given because the data is binary: three JPEG start bytes and the six letters
    // of "newpic" make 9. The script prints the last six bytes, hence just b'newpic'. The old
    // cover had 303 bytes, so this edit shrinks one tag while the title grows from 3 to 14
    // characters.
    ParameterElement cover("\xff\xd8\xffnewpic", 9);
    EXPECT_EQ(unit->setParameters(u"source.metadata.picture", &cover), IMMCU::ERROR_NONE);
    EXPECT_EQ(unit->close(), IMMCU::ERROR_NONE);

    EXPECT_THAT(unit.errors(), IsEmpty());
    const support::Finished tags = support::runPython(kTagScript, {path, "show"});
    // The error output is joined on so that a Python traceback appears in the failure message.
    // 5000 is the length of the comment, which the unit was never asked to touch.
    EXPECT_EQ(tags.output + tags.errors, "A longer title 5000 b'newpic'\n");
    EXPECT_EQ(decodedAudio(path), audio);
}

// Walks through the file in about 40 steps and opens two damaged copies at each: one cut off
// there, one with a single bit flipped. Opening may succeed or fail, but has to return a known
// code, and the one unit has to stay usable for the next copy.
TEST_P(MetadataEditing, ReadsDamagedTagsToAResultCode)
{
    const QString path = support::makeTone(GetParam(), 1, {"-metadata", "title=Old"});
    ASSERT_EQ(support::runPython(kTagScript, {path, "add"}).errors, "");
    const QByteArray whole = support::readFile(path);
    // Skips the five characters of "tone.", so "tone.mp3" gives "damaged.mp3". Each parameter
    // therefore has to begin with "tone.".
    const QString name = QString("damaged.") + (GetParam() + std::strlen("tone."));

    RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
    // A file of 40030 bytes gives a step of 1000 and the offsets 0 to 40000. The file must have at
    // least 40 bytes, or the step would be 0 and the loop would not end.
    for (qsizetype at = 0; at < whole.size(); at += whole.size() / 40) {
        QByteArray flipped = whole;
        // The remainder is taken before the shift, so offset 1003 flips bit 3, a mask of 8.
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << at % 8));
        // At offset 0 the cut copy is an empty file.
        for (const QByteArray& content : {whole.left(at), flipped}) {
            SCOPED_TRACE(at);
            const QString damaged = support::writeFile(name, content);
            const int opened = unit->open(damaged.toStdU16String().c_str());
            EXPECT_GE(opened, IMMCU::ERROR_NONE);
            EXPECT_LE(opened, IMMCU::ERROR_INVALID_PARAM);
            // The text itself does not matter, as damage may have changed it; the read only has to
            // return.
            unit.text(u"source.metadata.title");
            // Expected even after an open that failed.
            EXPECT_EQ(unit->close(), IMMCU::ERROR_NONE);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, MetadataEditing,
                         testing::Values("tone.mp3", "tone.m4a", "tone.wma"));

TEST(MetadataSaving, CreatesARequestedEntry)
{
    const QString path = support::makeTone("tone.mp3");
    RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
    ASSERT_EQ(unit->open(path.toStdU16String().c_str()), IMMCU::ERROR_NONE);
    EXPECT_EQ(unit.set(u"source.metadata.config.createtag", int(KEY::artist)), IMMCU::ERROR_NONE);
    EXPECT_EQ(unit.set(u"source.metadata.artist", u"Someone"), IMMCU::ERROR_NONE);
    EXPECT_EQ(unit.set(u"source.metadata.config.save", 1), IMMCU::ERROR_NONE);

    // Opening the file again makes the next read show what was saved rather than the pending edit.
    ASSERT_EQ(unit->open(path.toStdU16String().c_str()), IMMCU::ERROR_NONE);
    EXPECT_EQ(unit.text(u"source.metadata.artist"), u"Someone");
    EXPECT_EQ(unit.set(u"source.metadata.config.type", 1), IMMCU::ERROR_NOTSUPPORTED);
}

TEST(MetadataSaving, LeavesAReadOnlyFileAlone)
{
    const QString path = support::makeTone("tone.mp3", 1, {"-metadata", "title=Old"});
    const QByteArray before = support::readFile(path);
    QFile::setPermissions(path, QFile::ReadOwner);

    RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
    ASSERT_EQ(unit->open(path.toStdU16String().c_str()), IMMCU::ERROR_NONE);
    unit.set(u"source.metadata.title", u"New");
    // The refused write shows up in the callbacks below, exactly one warning and one error, and
    // not in this result.
    EXPECT_EQ(unit->close(), IMMCU::ERROR_NONE);

    EXPECT_THAT(unit.warnings(), ElementsAre(IMMCU::WARNING_IO_NOACCESS));
    EXPECT_THAT(unit.errors(), ElementsAre(IMMCU::ERROR_NOTPERMITTED));
    EXPECT_EQ(support::readFile(path), before);
}

TEST(MetadataSaving, ReportsAFailedRewriteAndKeepsTheFile)
{
    // The rewritten copy needs a longer name beside the file than a folder can hold.
    const QString name = QString(250 - 4, u'n') + ".m4a";
    // 246 letters and ".m4a" make 250 characters, which fits the usual limit of 255, so the file
    // itself can be created while a name more than five characters longer cannot.
    const QString path = support::makeTone(name, 1, {"-metadata", "title=Old"});
    const QByteArray before = support::readFile(path);

    RecordingUnit unit(IMMCU::PROCESS_TYPE_METAONLY);
    ASSERT_EQ(unit->open(path.toStdU16String().c_str()), IMMCU::ERROR_NONE);
    unit.set(u"source.metadata.title", u"A title that needs a larger box");
    ParameterElement cover("\xff\xd8\xffnewpic", 9);
    unit->setParameters(u"source.metadata.picture", &cover);
    EXPECT_EQ(unit->close(), IMMCU::ERROR_NONE);

    // The failed rewrite is reported once, during close, and the bytes on disk stay as they were.
    EXPECT_THAT(unit.errors(), ElementsAre(IMMCU::ERROR_FATAL));
    EXPECT_EQ(support::readFile(path), before);
}

} // namespace
