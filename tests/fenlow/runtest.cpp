// FF.Control created by ProgID and driven through BeginTask with a recording sink, against a
// virtual phone whose memory card is a folder of the test: both folders compared by diff, the
// VFILE log entries read back by python3-vobject, the registry and the profile checked.

#include "fenlowfixture.h"

#include "support/actions.h"
#include "support/disk/flushes.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/process.h"
#include "support/screenshot.h"
#include "support/wait.h"

#include "platform/componentfactory.h"

#include "ostrel/dialogs/dialogbuilder.h"

#include "platform/library.h"
#include "platform/registry.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace fenlowtest;

namespace {

// Results are 32-bit codes carried in a 64-bit lParam with their sign extended. Without the cast
// through int32, 0x80100020 would be the positive 2148532256 and compare unequal. kDeclined and
// kCancelled have the same value, so the result alone does not tell the two apart.
constexpr std::int64_t kDeclined = std::int64_t(std::int32_t(0x80100020u));
constexpr std::int64_t kPhoneMemoryFull = std::int64_t(std::int32_t(0x80300001u));
constexpr std::int64_t kCancelled = std::int64_t(std::int32_t(0x80100020u));

const QString kSettingsKey = u"SOFTWARE\\Kavrel\\Quenlo\\Settings"_qs;
const QString kBackupFolder = u"Deleted Files Backup"_qs;

/// The message box's buttons and check box.
constexpr std::uint32_t kFirstButton = 20815;
// In the large-folder box the first button lets the run go on and the second declines it. The box
// for a full phone shows the first and hides this one and the check box.
constexpr std::uint32_t kSecondButton = 20816;
constexpr std::uint32_t kCheckBox = 20817;
constexpr std::uint32_t kHelpButton = 9;

// Records a failure and answers null when the item is missing or is not a button, so a caller that
// must close the box has to handle null.
QAbstractButton* buttonOf(QDialog& dialog, std::uint32_t id)
{
    auto* button = qobject_cast<QAbstractButton*>(ostrel::dialogItem(&dialog, id));
    EXPECT_TRUE(button) << id;
    return button;
}

/// Answers the next message box by a click on one of its buttons.
void answerBox(std::uint32_t button, bool tick = false, bool* asked = nullptr)
{
    // Captured by value, because the box opens after answerBox has returned. What `asked` points
    // to must live until the box is answered or the waiting answer is dropped.
    support::whenModal<QDialog>([=](QDialog& dialog) {
        if (asked)
            *asked = true;
        // Ticked before the click, which closes the box.
        if (tick)
            buttonOf(dialog, kCheckBox)->setChecked(true);
        // With the button missing the box is rejected, so that it does not stay open and hold up
        // the run.
        if (QAbstractButton* chosen = buttonOf(dialog, button))
            chosen->click();
        else
            dialog.reject();
    });
}

// Empty when the phone has no such value, which tests use to show that a run stopped before
// writing it.
QString briefcaseOf(const QString& serial)
{
    return platform::Registry::user()
        .string(u"SOFTWARE\\Kavrel\\Quenlo\\Devices\\"_qs + serial, u"Briefcase"_qs)
        .value_or(QString());
}

/// Each record parsed by python3-vobject: the NAME of each, or the parser's complaint.
QStringList parsedNames(const std::vector<support::LogRecord>& records)
{
    // Each record goes to the script as an argument of its own, so line breaks inside a record
    // need no quoting. The script prints one name per line in the same order; a record that does
    // not parse, or is no VFILE, ends it with an exit code other than 0.
    QStringList texts;
    for (const support::LogRecord& record : records)
        texts << record.text;
    const support::Finished parsed =
        support::runPython(u"import sys, vobject\n"
                           "for text in sys.argv[1:]:\n"
                           "    item = vobject.readOne(text)\n"
                           "    assert item.name == 'VFILE', item.name\n"
                           "    print(item.contents['name'][0].value)\n"_qs,
                           texts);
    EXPECT_EQ(parsed.exitCode, 0) << parsed.errors.constData();
    return QString::fromUtf8(parsed.output).split(u'\n', Qt::SkipEmptyParts);
}

// The files cover a name outside ASCII, an empty file, nested folders and an empty folder, with
// work in both directions, so that one run meets each of them.
TEST_F(FenlowTest, TwoWayRunMakesBothFoldersEqualAndLogsEachChangeOnce)
{
    writeTestFile(pcFile(u"notes.txt"_qs), "on the PC");
    writeTestFile(pcFile(u"Résumé ünd Ærø.txt"_qs), "non-ASCII name");
    writeTestFile(pcFile(u"empty.bin"_qs), "");
    writeTestFile(pcFile(u"Photos/2024/beach.jpg"_qs), QByteArray(3000, 'j'));
    QDir().mkpath(pcFile(u"Empty folder"_qs));
    writeTestFile(phoneFile(u"from phone.txt"_qs), "on the phone");
    writeTestFile(phoneFile(u"Music/日本語.mp3"_qs), QByteArray(5000, 'm'));
    writeProfile();

    EXPECT_EQ(runResult(), 0);
    EXPECT_EQ(treeDifference(m_pc, phoneFolder()), QByteArray());
    EXPECT_EQ(briefcaseOf(m_phone->serial()), u"E:\\Briefcase"_qs);
    EXPECT_FALSE(lastSynchronised().isEmpty());

    // One entry per changed file or folder, naming the side that it changed: the phone (0) got
    // the PC's files, the PC (1) the phone's.
    const auto changes = changeEntries();
    QStringList names = parsedNames(changes);
    names.sort();
    EXPECT_TRUE(names.contains(u"Photos\\2024\\beach.jpg"_qs))
        << names.join(u", "_qs).toStdString();
    EXPECT_TRUE(names.contains(u"Résumé ünd Ærø.txt"_qs));
    EXPECT_TRUE(names.contains(u"Music\\日本語.mp3"_qs));
    // removeDuplicates answers how many names it took out, so 0 means that no file or folder was
    // logged twice.
    EXPECT_EQ(names.removeDuplicates(), 0);
    for (const support::LogRecord& change : changes) {
        // Type 2 fits here because the run does nothing but add files and folders; a deletion is
        // logged with type 4.
        EXPECT_EQ(change.type, 2);
        // The prefix catches the folder Music as well as the file in it, since the folder has an
        // entry of its own.
        const bool fromPhone =
            change.title == u"from phone.txt"_qs || change.title.startsWith(u"Music"_qs);
        EXPECT_EQ(change.numbers[1], fromPhone ? 1 : 0) << change.title.toStdString();
    }
    // The module's version entry comes first.
    ASSERT_FALSE(m_sink->log.empty());
    EXPECT_EQ(m_sink->log.front().type, 15);

    // An unchanged second run changes nothing and logs no change; its statistics say so.
    setLoggingLevel(0x1000);
    // The level set just above makes the run log its statistics, which are absent at the fixture's
    // level 3.
    const QByteArray before = treeDigest(m_pc);
    EXPECT_EQ(runResult(), 0);
    EXPECT_TRUE(changeEntries().empty());
    EXPECT_EQ(treeDigest(m_pc), before);
    const auto statistics = entries(12);
    ASSERT_EQ(statistics.size(), 2u);
    EXPECT_EQ(statistics[0].title, u"File Statistics"_qs);
    EXPECT_TRUE(statistics[0].text.contains(u"New: 0, Modified: 0, Conflicts: 0, Deleted: 0"_qs))
        << statistics[0].text.toStdString();
    // A run that saw no files would report zeros for the changes too. A count of unaffected files
    // other than 0 shows that the files were compared.
    EXPECT_FALSE(statistics[0].text.contains(u"Unaffected: 0,"_qs));
    EXPECT_TRUE(statistics[1].text.contains(u"New: 0, Modified: 0, Conflicts: 0, Deleted: 0"_qs));
}

TEST_F(FenlowTest, AFileDeletedOnThePhoneMovesIntoTheBackupFolderThatNeverReachesThePhone)
{
    writeTestFile(pcFile(u"keep.txt"_qs), "keep");
    writeTestFile(pcFile(u"Docs/letter.txt"_qs), "the letter");
    writeProfile();
    // The first run is needed for the deletion to be seen as one: a file that lies on the PC
    // alone, with no earlier run, is copied to the phone as new.
    ASSERT_EQ(runResult(), 0);

    ASSERT_TRUE(QFile::remove(phoneFile(u"Docs/letter.txt"_qs)));
    EXPECT_EQ(runResult(), 0);
    EXPECT_FALSE(QFileInfo::exists(pcFile(u"Docs/letter.txt"_qs)));
    EXPECT_EQ(support::readFile(pcFile(kBackupFolder + u"/Docs/letter.txt"_qs)), "the letter");
    const auto deleted = changeEntries();
    // The move is logged as one deletion; the copy in the backup folder adds no entry.
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].type, 4);

    // The backup folder is left out of the next run too.
    EXPECT_EQ(runResult(), 0);
    EXPECT_FALSE(QFileInfo::exists(phoneFile(kBackupFolder)));
}

/// Runs whose work is to delete PC files, each backed up first.
class DeletingRunTest : public FenlowTest
{
protected:
    /// Writes a file at each of `paths` on the PC, which a run copies to the phone, and deletes the
    /// copies on the phone: the next run deletes the PC's files. Answers them as they are now.
    std::vector<support::DiskFlushes::File> deletedOnThePhone(const QStringList& paths)
    {
        for (const QString& path : paths)
            writeTestFile(pcFile(path), path.toUtf8());
        // Written after the files and before the run that copies them; the deletions on the phone
        // then wait for the caller's own run.
        writeProfile();
        EXPECT_EQ(runResult(), 0);
        std::vector<support::DiskFlushes::File> files;
        for (const QString& path : paths) {
            // The identity is taken while the PC file still exists, because the caller looks for
            // its removal after a run that has deleted it. A file that is not found gives an empty
            // identity.
            files.push_back(
                support::DiskFlushes::fileAt(pcFile(path)).value_or(support::DiskFlushes::File{}));
            EXPECT_TRUE(QFile::remove(phoneFile(path))) << path.toStdString();
        }
        return files;
    }
};

TEST_F(DeletingRunTest, ARunThatDeletesManyPcFilesFlushesTheirBackupsOnceBeforeTheFirstGoes)
{
    QStringList paths;
    // index / 10 spreads the 30 files over folders 0, 1 and 2, so the single flush has to serve
    // several folders.
    for (int index = 0; index < 30; ++index)
        paths << u"folder %1/file %2.txt"_qs.arg(index / 10).arg(index);
    const std::vector<support::DiskFlushes::File> files = deletedOnThePhone(paths);

    // Made after the preparing run, so that the calls of that run are not counted.
    const support::DiskFlushes flushes;
    ASSERT_EQ(runResult(), 0);
    // Starts one past the last call, above each possible index, and the loop lowers it to the
    // earliest removal of a PC file.
    std::size_t firstRemoval = flushes.calls().size();
    for (const support::DiskFlushes::File& file : files) {
        const auto removal = flushes.firstCall(support::DiskFlushes::Kind::Removal, file);
        ASSERT_TRUE(removal) << "a PC file was not deleted";
        firstRemoval = std::min(*removal, firstRemoval);
    }
    std::size_t fileSystemFlushes = 0;
    std::size_t beforeTheFirstRemoval = 0;
    const auto calls = flushes.calls();
    for (std::size_t index = 0; index < calls.size(); ++index) {
        if (calls[index].kind == support::DiskFlushes::Kind::FileSystem) {
            ++fileSystemFlushes;
            // A flush counts here if its index is below the first removal. With calls flush,
            // removal, removal, flush, firstRemoval is 1: one flush comes before it and two are
            // counted in all.
            beforeTheFirstRemoval += index < firstRemoval ? 1 : 0;
        }
    }
    // One for the backups, one for the names removed, before the state is saved.
    EXPECT_EQ(beforeTheFirstRemoval, 1u);
    EXPECT_EQ(fileSystemFlushes, 2u);
    for (const QString& path : paths) {
        EXPECT_EQ(support::readFile(pcFile(kBackupFolder + u'/' + path)), path.toUtf8());
        // Looks at the calls before the first removal, so a backup that reached the disk later
        // would fail here even though its content is right.
        EXPECT_TRUE(flushes.putOnTheDisk(pcFile(kBackupFolder + u'/' + path), 0, firstRemoval));
        EXPECT_FALSE(QFileInfo::exists(pcFile(path)));
    }
    // One entry for each of the 30 files; the folders they lay in add none.
    EXPECT_EQ(changeEntries().size(), paths.size());
}

// A plain file takes the backup folder's name, so no backup can be made below it. The PC file must
// then stay, as the deletion would destroy the last copy.
TEST_F(FenlowTest, AFailedBackupKeepsThePcFileAndAWarningNamesIt)
{
    writeTestFile(pcFile(u"precious.txt"_qs), "precious");
    // A plain file where the backup folder would be.
    writeTestFile(pcFile(kBackupFolder), "in the way");
    writeProfile();
    ASSERT_EQ(runResult(), 0);

    ASSERT_TRUE(QFile::remove(phoneFile(u"precious.txt"_qs)));
    // The run still ends with 0: one file that could not be backed up is a warning, whereas a
    // failed flush of the backups ends the run with an error.
    EXPECT_EQ(runResult(), 0);
    EXPECT_EQ(support::readFile(pcFile(u"precious.txt"_qs)), "precious");
    bool warned = false;
    for (const support::LogRecord& warning : entries(8))
        warned |= warning.text == u"The file precious.txt could not be synchronised."_qs;
    EXPECT_TRUE(warned);
}

// Until the flush succeeds none of the backups is known to be on the disk, so the failure concerns
// each waiting file and not just one. The files lie at three depths to check the paths in the
// warnings.
TEST_F(DeletingRunTest, AFailedFlushOfTheBackupsStopsTheRunBeforeAnyPcFileGoesAndNamesEachOneKept)
{
    const QStringList paths{u"a.txt"_qs, u"Docs/b.txt"_qs, u"Docs/2024/c.txt"_qs};
    const std::vector<support::DiskFlushes::File> files = deletedOnThePhone(paths);

    {
        support::DiskFlushes flushes;
        // The first flush of a run that only deletes is the backups' own.
        flushes.failNextFlush(support::DiskFlushes::Kind::FileSystem);
        EXPECT_EQ(runResult(), kCancelled);
        // No removal may be among the calls, which is stricter than finding the files present
        // afterwards.
        for (const support::DiskFlushes::File& file : files)
            EXPECT_FALSE(flushes.firstCall(support::DiskFlushes::Kind::Removal, file));
    }
    QStringList warnings;
    for (const support::LogRecord& warning : entries(8))
        warnings << warning.text;
    for (const QString& path : paths) {
        EXPECT_EQ(support::readFile(pcFile(path)), path.toUtf8());
        // Warnings name files with backslashes, so Docs/2024/c.txt is looked for as
        // Docs\2024\c.txt. The copy is needed because replace changes the string in place.
        const QString kept = QString(path).replace(u'/', u'\\');
        EXPECT_TRUE(warnings.contains(u"The file %1 could not be synchronised."_qs.arg(kept)))
            << warnings.join(u" | "_qs).toStdString();
    }

    // The next run, whose flush succeeds, deletes them with their backups.
    EXPECT_EQ(runResult(), 0);
    for (const QString& path : paths) {
        EXPECT_FALSE(QFileInfo::exists(pcFile(path))) << path.toStdString();
        EXPECT_EQ(support::readFile(pcFile(kBackupFolder + u'/' + path)), path.toUtf8());
    }
}

struct ConflictCase
{
    // 0 lets the phone win, 1 the PC, and 4096 keeps both versions. The log calls these policies
    // 'Target', 'Source' and 'Neutral', the PC being the source.
    std::uint16_t conflict;
    /// What each side holds afterwards.
    const char* pc;
    const char* phone;
    // When set, the number of files is checked and the two texts above are not used.
    bool bothKept;
    /// The policy that the conflict's log message names.
    const char* policy;
};

class ConflictTest : public FenlowTest, public ::testing::WithParamInterface<ConflictCase>
{
};

TEST_P(ConflictTest, TheNamedSideWinsOrBothVersionsStay)
{
    writeTestFile(pcFile(u"shared.txt"_qs), "first");
    writeProfile({0, GetParam().conflict});
    // Gives both sides the same version to start from, so that the two edits below are changes to
    // a known file and meet as a conflict.
    ASSERT_EQ(runResult(), 0);
    writeTestFile(pcFile(u"shared.txt"_qs), "edited on the PC");
    writeTestFile(phoneFile(u"shared.txt"_qs), "edited on the phone");

    EXPECT_EQ(runResult(), 0);
    EXPECT_EQ(treeDifference(m_pc, phoneFolder()), QByteArray());
    bool explained = false;
    for (const support::LogRecord& message : entries(8)) {
        // "edited on the PC" is 16 bytes long and "edited on the phone" 19, so the size shows that
        // the version logged as SOURCE is the PC's.
        explained |= message.title == u"Resolve Conflict"_qs
                     && message.text.startsWith(u"SOURCE: \\shared.txt, FileSize: 16"_qs)
                     && message.text2.startsWith(QString::fromLatin1(GetParam().policy));
    }
    EXPECT_TRUE(explained);
    if (GetParam().bothKept) {
        // Counting on the PC is enough, because the comparison above has shown the phone to hold
        // the same. Only files are counted, so a folder beside them would not disturb the number.
        EXPECT_EQ(QDir(m_pc).entryList(QDir::Files).size(), 2);
        return;
    }
    EXPECT_EQ(support::readFile(pcFile(u"shared.txt"_qs)), GetParam().pc);
    EXPECT_EQ(support::readFile(phoneFile(u"shared.txt"_qs)), GetParam().phone);
}

INSTANTIATE_TEST_SUITE_P(Policies, ConflictTest,
                         ::testing::Values(ConflictCase{0, "edited on the phone",
                                                        "edited on the phone", false, "'Target'"},
                                           ConflictCase{1, "edited on the PC", "edited on the PC",
                                                        false, "'Source'"},
                                           ConflictCase{4096, "", "", true, "'Neutral'"}));

/// Moves a file's time of modification by a second, its content left as it is.
void touch(const QString& path)
{
    QFile file(path);
    // ReadWrite opens the file without truncating it, so size and content stay and the time alone
    // differs.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    ASSERT_TRUE(file.setFileTime(modified.addSecs(1), QFileDevice::FileModificationTime));
}

// A changed time with unchanged content must not count as an edit. If it did, the touched side
// would win the conflict and its old "first" would replace the other side's real edit.
TEST_F(FenlowTest, ATouchedFileLosesNoEditOfTheOtherSideWhicheverSideWinsConflicts)
{
    // The touched side is the one that the setting lets win a conflict.
    const struct
    {
        const char* what;
        bool touchedOnPc;
        std::uint16_t conflict;
    } cases[] = {{"PC touched, the PC wins", true, 1}, {"phone touched, the phone wins", false, 0}};
    for (const auto& [what, touchedOnPc, conflict] : cases) {
        SCOPED_TRACE(what);
        // The second case goes on in the folders of the first. Rewriting the file on the PC and
        // running once brings both sides back to "first".
        writeTestFile(pcFile(u"shared.txt"_qs), "first");
        writeProfile({0, conflict});
        ASSERT_EQ(runResult(), 0);
        touch(touchedOnPc ? pcFile(u"shared.txt"_qs) : phoneFile(u"shared.txt"_qs));
        // The edit goes to the side that would lose a conflict, since only there would a wrongly
        // detected conflict destroy it.
        const QString edited = touchedOnPc ? phoneFile(u"shared.txt"_qs) : pcFile(u"shared.txt"_qs);
        writeTestFile(edited, "the real edit");

        EXPECT_EQ(runResult(), 0);
        EXPECT_EQ(support::readFile(pcFile(u"shared.txt"_qs)), "the real edit");
        EXPECT_EQ(support::readFile(phoneFile(u"shared.txt"_qs)), "the real edit");
        // The right content alone could also come from a conflict settled luckily, so the log must
        // hold no conflict either.
        for (const support::LogRecord& message : entries(8))
            EXPECT_NE(message.title, u"Resolve Conflict"_qs);
    }
}

struct OneWayCase
{
    // 1 copies from the phone to the PC, 2 from the PC to the phone; pcIsSource says the same for
    // the test's own choice of folders.
    std::uint16_t direction;
    bool pcIsSource;
    std::uint16_t conflict;
};

class OneWayTest : public FenlowTest, public ::testing::WithParamInterface<OneWayCase>
{
};

// Each side has a file of its own and both have a different both.txt, so a run that wrote to the
// source in any of these ways would change its digest.
TEST_P(OneWayTest, TheSourceIsNeverChangedWhateverTheConflictSetting)
{
    writeTestFile(pcFile(u"pc only.txt"_qs), "pc");
    writeTestFile(pcFile(u"both.txt"_qs), "pc version");
    writeTestFile(phoneFile(u"phone only.txt"_qs), "phone");
    writeTestFile(phoneFile(u"both.txt"_qs), "phone version");
    writeProfile({GetParam().direction, GetParam().conflict});
    const QString source = GetParam().pcIsSource ? m_pc : phoneFolder();
    const QString target = GetParam().pcIsSource ? phoneFolder() : m_pc;
    // Covers names and contents: a file added to the source, one removed from it and one
    // overwritten would each show.
    QByteArray before = treeDigest(source);

    EXPECT_EQ(runResult(), 0);
    EXPECT_EQ(treeDigest(source), before);
    EXPECT_TRUE(QFileInfo::exists(
        target + (GetParam().pcIsSource ? u"/pc only.txt"_qs : u"/phone only.txt"_qs)));

    // The same file edited on both sides after a run: the source still keeps its own.
    writeTestFile(source + u"/both.txt"_qs, "edited at the source");
    writeTestFile(target + u"/both.txt"_qs, "edited at the target");
    // Taken again after the edit, which is the test's own change and not the run's.
    before = treeDigest(source);
    EXPECT_EQ(runResult(), 0);
    EXPECT_EQ(treeDigest(source), before);
    EXPECT_EQ(support::readFile(source + u"/both.txt"_qs), "edited at the source");
}

// Both directions are paired with each of the three conflict settings, six cases, because a
// setting that lets the other side win must not reach the source.
INSTANTIATE_TEST_SUITE_P(Directions, OneWayTest,
                         ::testing::Values(OneWayCase{1, false, 0}, OneWayCase{1, false, 1},
                                           OneWayCase{1, false, 4096}, OneWayCase{2, true, 0},
                                           OneWayCase{2, true, 1}, OneWayCase{2, true, 4096}));

// The limit of 100 kilobytes is 102400 bytes, and the files have exactly that size or one byte
// more. One file over the limit starts on the phone, to show that the filter works in both
// directions.
TEST_F(FenlowTest, TheSizeFilterLetsExactlyTheLimitCross)
{
    writeTestFile(pcFile(u"at limit.bin"_qs), QByteArray(102400, 'a'));
    writeTestFile(pcFile(u"over limit.bin"_qs), QByteArray(102401, 'b'));
    writeTestFile(phoneFile(u"phone over.bin"_qs), QByteArray(102401, 'c'));
    writeProfile({0, 4096, true, 100});

    EXPECT_EQ(runResult(), 0);
    EXPECT_TRUE(QFileInfo::exists(phoneFile(u"at limit.bin"_qs)));
    EXPECT_FALSE(QFileInfo::exists(phoneFile(u"over limit.bin"_qs)));
    EXPECT_FALSE(QFileInfo::exists(pcFile(u"phone over.bin"_qs)));
    // Being filtered out must not be taken for a deletion: the file stays whole on the PC.
    EXPECT_EQ(support::readFile(pcFile(u"over limit.bin"_qs)).size(), 102401);
}

// 10485759 bytes and 1 byte in a subfolder make 10485760, exactly ten megabytes. The limit itself
// must not ask, and the file below `sub` makes the sum depend on subfolders.
TEST_F(FenlowTest, AFolderOfExactlyTenMegabytesAsksNothing)
{
    writeTestFile(pcFile(u"big.bin"_qs), QByteArray(10 * 1024 * 1024 - 1, 'x'));
    writeTestFile(pcFile(u"sub/one.bin"_qs), "1");
    writeProfile();
    bool asked = false;
    answerBox(kSecondButton, false, &asked);
    EXPECT_EQ(runResult(), 0);
    EXPECT_FALSE(asked);
    // No box came, so the answer is still waiting and would otherwise meet the box of a later
    // test, with a pointer to a variable that is gone.
    support::dropWaitingAnswers();
}

// One byte over ten megabytes brings up the box. Its look is checked inside the handler, while it
// is open, and the second button then declines.
TEST_F(FenlowTest, DecliningALargeFolderEndsTheRunBeforeAnyCopy)
{
    writeTestFile(pcFile(u"big.bin"_qs), QByteArray(10 * 1024 * 1024 + 1, 'x'));
    writeProfile();
    support::whenModal<QDialog>([](QDialog& dialog) {
        EXPECT_TRUE(buttonOf(dialog, kCheckBox)->isVisible());
        // The box is skinned, drawn in the dialog's look, like the rest of the box.
        EXPECT_TRUE(buttonOf(dialog, kCheckBox)->property("GWLP_USERDATA").isValid());
        EXPECT_FALSE(buttonOf(dialog, kCheckBox)->text().isEmpty());
        support::screenshot(dialog, u"large-folder-question"_qs);
        buttonOf(dialog, kSecondButton)->click();
    });

    EXPECT_EQ(runResult(), kDeclined);
    EXPECT_FALSE(QFileInfo::exists(phoneFile(u"big.bin"_qs)));
    // The registry entry is missing after a declined run, whereas a run that got as far as copying
    // writes it, even when it then fails on a full phone.
    EXPECT_TRUE(briefcaseOf(m_phone->serial()).isEmpty());
    // The phone folder was made; nothing of the folder-sync family was called after it.
    EXPECT_TRUE(QFileInfo(phoneFolder()).isDir());
    EXPECT_EQ(m_sink->count(u"Aborted"_qs), 0);
}

TEST_F(FenlowTest, TheLargeFolderBoxStandsOverTheWindowThatTheSinkNames)
{
    writeTestFile(pcFile(u"big.bin"_qs), QByteArray(10 * 1024 * 1024 + 1, 'x'));
    writeProfile();
    QWidget progressWindow;
    // winId gives the widget a native handle without showing it. The number is stored in the
    // fixture because runTask makes a new sink and copies it there.
    m_sinkParentWindow = std::int32_t(progressWindow.winId());
    QWidget* owner = nullptr;
    support::whenModal<QDialog>([&](QDialog& dialog) {
        // The parent is read while the box is open, as the dialog may be gone once the run has
        // ended.
        owner = dialog.parentWidget();
        buttonOf(dialog, kSecondButton)->click();
    });

    EXPECT_EQ(runResult(), kDeclined);
    EXPECT_EQ(owner, &progressWindow);
}

TEST_F(FenlowTest, TheLargeFolderBoxsHelpShowsItsOwnPage)
{
    writeTestFile(pcFile(u"big.bin"_qs), QByteArray(10 * 1024 * 1024 + 1, 'x'));
    writeProfile();
    support::whenModal<QDialog>([](QDialog& dialog) {
        // Help leaves the box open, so a second click is needed to end it and let the run finish.
        buttonOf(dialog, kHelpButton)->click();
        buttonOf(dialog, kSecondButton)->click();
    });

    EXPECT_EQ(runResult(), kDeclined);
    const QList<QJsonObject> opened = support::recordedActions(u"open"_qs);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front().value(u"target"_qs).toString().endsWith(u"/1033.html"_qs))
        << opened.front().value(u"target"_qs).toString().toStdString();
}

TEST_F(FenlowTest, ATickedBoxIsRememberedAndTheNextRunAsksNothing)
{
    writeTestFile(pcFile(u"big.bin"_qs), QByteArray(10 * 1024 * 1024 + 1, 'x'));
    writeProfile();
    // Goes on with the run and ticks the check box; the test then looks for the remembered choice
    // in the registry and in the next run.
    answerBox(kFirstButton, true);
    EXPECT_EQ(runResult(), 0);
    EXPECT_EQ(platform::Registry::user().number(kSettingsKey, u"FFWarnLargeBriefcase"_qs), 1u);
    EXPECT_EQ(support::readFile(phoneFile(u"big.bin"_qs)).size(), 10 * 1024 * 1024 + 1);

    // The folder is still over ten megabytes, so without the remembered choice the box would
    // return. The waiting answer would then decline, and both the result and the flag would show
    // it.
    writeTestFile(pcFile(u"more.bin"_qs), "more");
    bool asked = false;
    answerBox(kSecondButton, false, &asked);
    EXPECT_EQ(runResult(), 0);
    EXPECT_FALSE(asked);
    support::dropWaitingAnswers();
}

TEST_F(FenlowTest, AFullPhoneEndsWithItsCodeAndItsBoxAndTheNextRunCompletes)
{
    writeTestFile(pcFile(u"first.txt"_qs), "first");
    writeProfile();
    ASSERT_EQ(runResult(), 0);
    // Removes what the first run wrote, so that the Briefcase entry checked below must come from
    // the run that fails.
    platform::Registry::user().removeKey(u"SOFTWARE\\Kavrel\\Quenlo\\Devices"_qs);
    writeTestFile(pcFile(u"a.bin"_qs), QByteArray(4000, 'a'));
    writeTestFile(pcFile(u"b.bin"_qs), QByteArray(4000, 'b'));
    m_phone->fault({u"full"_qs});
    bool told = false;
    // A full phone leaves nothing to choose, so the box has one visible button and no check box.
    support::whenModal<QDialog>([&](QDialog& dialog) {
        told = true;
        EXPECT_FALSE(buttonOf(dialog, kSecondButton)->isVisible());
        EXPECT_FALSE(buttonOf(dialog, kCheckBox)->isVisible());
        support::screenshot(dialog, u"phone-full"_qs);
        buttonOf(dialog, kFirstButton)->click();
    });

    EXPECT_EQ(runResult(), kPhoneMemoryFull);
    EXPECT_TRUE(told);
    EXPECT_EQ(briefcaseOf(m_phone->serial()), u"E:\\Briefcase"_qs);
    EXPECT_FALSE(entries(8).empty());
    // No half file on the phone: what is there is whole.
    for (const QString& name : QDir(phoneFolder()).entryList(QDir::Files))
        EXPECT_EQ(support::readFile(phoneFile(name)), support::readFile(pcFile(name)));

    // The fault stays in force until it is cleared, and the next run would meet it too.
    m_phone->clearFaults();
    EXPECT_EQ(runResult(), 0);
    EXPECT_EQ(treeDifference(m_pc, phoneFolder()), QByteArray());
}

// After a cancel the phone may hold some of the files, each of them whole, and a normal run must
// be able to go on from there.
TEST_F(FenlowTest, ACancelFromTheSinkEndsTheRunAndTheNextOneCompletes)
{
    for (int i = 0; i < 20; ++i)
        writeTestFile(pcFile(u"file %1.txt"_qs.arg(i)), QByteArray(1000, char('a' + i)));
    writeProfile();
    // The sink is asked at most once a second: the run lasts longer than that.
    m_phone->fault({u"slow"_qs, u"100"_qs});
    // Set on the present sink, which runTask would replace. The lambda below therefore calls
    // BeginTask itself with m_sink.
    m_sink->cancel = true;
    auto runWithCancel = [&] {
        support::TaskParentWindow parent;
        auto control = platform::createComponent(u"Kavrel.Quenlo.FF.Control"_qs).as<ITaskControl>();
        EXPECT_EQ(control->BeginTask(parent.handle(), m_profile, 1, 0, m_sink.get(), nullptr), 0);
        EXPECT_TRUE(support::waitUntil([&] { return parent.closedDown(); }));
        return parent.messages;
    };
    const auto messages = runWithCancel();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].lParam, kCancelled);
    bool errorLogged = false;
    // The first number 1 picks the run's error out of the entries of type 8, which also hold
    // warnings and conflict messages.
    for (const support::LogRecord& record : m_sink->log)
        errorLogged |= record.type == 8 && record.numbers[0] == 1;
    EXPECT_TRUE(errorLogged);
    for (const QString& name : QDir(phoneFolder()).entryList(QDir::Files))
        EXPECT_EQ(support::readFile(phoneFile(name)), support::readFile(pcFile(name)));
    // Fewer than 20 files shows that the cancel stopped the copying and did not come after its
    // end.
    EXPECT_LT(QDir(phoneFolder()).entryList(QDir::Files).size(), 20);

    m_phone->clearFaults();
    // runResult starts with a new sink on which cancel was not set by the test, so this run goes
    // to its end.
    EXPECT_EQ(runResult(), 0);
    EXPECT_EQ(treeDifference(m_pc, phoneFolder()), QByteArray());
}

/// Every file on the phone is whole: the PC's own, and no file of a copy left behind.
void expectNoHalfFiles(const QString& phone, const QString& pc)
{
    // Hidden files and subfolders are included, so that a partial copy left under a hidden or
    // temporary name is compared as well.
    QDirIterator files(phone, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(phone).relativeFilePath(path);
        EXPECT_EQ(support::readFile(path), support::readFile(pc + u'/' + relative))
            << relative.toStdString();
    }
}

TEST_F(FenlowTest, UnpluggingMidCopyEndsWithTheLostConnectionAndTheNextRunCompletes)
{
    // The remainder keeps the fill bytes within a to z: file 25 is filled with z and file 26 with
    // a again.
    for (int i = 0; i < 30; ++i)
        writeTestFile(pcFile(u"file %1.bin"_qs.arg(i)), QByteArray(20000, char('a' + i % 26)));
    writeProfile();
    m_phone->fault({u"slow"_qs, u"200"_qs});
    bool unplugged = false;
    const auto messages = runTask(true, [&] {
        // The first change entry is the sign that copying has begun. The flag makes the unplugging
        // happen once, though the function is called again and again.
        if (!unplugged && !changeEntries().empty()) {
            m_phone->unplug();
            unplugged = true;
        }
    });
    // If no change entry was seen during the run, the phone was not unplugged and the checks below
    // would say nothing about a lost connection.
    ASSERT_TRUE(unplugged);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].lParam, std::int64_t(std::int32_t(0x80200006u)));
    bool errorLogged = false;
    for (const support::LogRecord& record : m_sink->log)
        errorLogged |= record.type == 8 && record.numbers[0] == 1;
    EXPECT_TRUE(errorLogged);
    expectNoHalfFiles(phoneFolder(), m_pc);
    // Fewer than 30 files proves that the connection was lost with copies still to make.
    EXPECT_LT(QDir(phoneFolder()).entryList(QDir::Files).size(), 30);

    m_phone->clearFaults();
    // The phone has to be plugged in again besides having its fault cleared, or the next run would
    // find none.
    m_phone->plug();
    EXPECT_EQ(runResult(), 0);
    EXPECT_EQ(treeDifference(m_pc, phoneFolder()), QByteArray());
}

TEST(RegistrationTest, RegisteringTwiceLeavesOneClassAndUnregisteringRemovesIt)
{
    auto library = platform::Library::load(u"Fenlow"_qs);
    ASSERT_TRUE(library);
    auto registerServer = library->function<std::int32_t()>("DllRegisterServer");
    auto unregisterServer = library->function<std::int32_t()>("DllUnregisterServer");
    ASSERT_TRUE(registerServer && unregisterServer);

    const platform::Registry user = platform::Registry::user();
    const QString control = u"Software\\Classes\\CLSID\\{9B17D4E0-0101-4ACB-8646-0652A85BACE3}"_qs;
    // Begins by unregistering, so that the key found later comes from the registrations below and
    // not from earlier ones.
    EXPECT_EQ(unregisterServer(), 0);
    EXPECT_FALSE(user.hasKey(control));
    EXPECT_EQ(registerServer(), 0);
    EXPECT_EQ(registerServer(), 0);
    EXPECT_EQ(user.value(control + u"\\InprocServer32"_qs, u"ThreadingModel"_qs).toString(),
              u"Apartment"_qs);
    EXPECT_EQ(
        user.value(u"Software\\Classes\\Kavrel.Quenlo.FF.Control\\CLSID"_qs).toString().toUpper(),
        u"{9B17D4E0-0101-4ACB-8646-0652A85BACE3}"_qs);
    // One call must undo both registrations: the class key and the ProgID key are gone afterwards.
    EXPECT_EQ(unregisterServer(), 0);
    EXPECT_FALSE(user.hasKey(control));
    EXPECT_FALSE(user.hasKey(u"Software\\Classes\\Kavrel.Quenlo.FF.Control"_qs));
}

// By the COM convention 0 means that the library may be unloaded and 1 that objects still live.
// Two objects are used to show that they are counted: releasing the first must leave the answer at
// 1.
TEST(RegistrationTest, TheLibraryMayBeUnloadedOnlyWhileNoObjectLives)
{
    auto library = platform::Library::load(u"Fenlow"_qs);
    ASSERT_TRUE(library);
    auto canUnloadNow = library->function<std::int32_t()>("DllCanUnloadNow");
    ASSERT_TRUE(canUnloadNow);
    EXPECT_EQ(canUnloadNow(), 0);
    auto first = platform::createComponent(u"Kavrel.Quenlo.FF.Control"_qs);
    auto second = platform::createComponent(u"Kavrel.Quenlo.FF.Control"_qs);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(canUnloadNow(), 1);
    first = {};
    EXPECT_EQ(canUnloadNow(), 1);
    second = {};
    EXPECT_EQ(canUnloadNow(), 0);
}

TEST_F(FenlowTest, AProfileWithoutItsMainBlockTouchesNeitherFolder)
{
    writeTestFile(pcFile(u"a.txt"_qs), "a");
    writeTestFile(phoneFile(u"b.txt"_qs), "b");
    writeProfileWithoutMainBlock();
    // Taken after the profile is written and before the run, so that a difference can come from
    // the run alone.
    const QByteArray pcBefore = treeDigest(m_pc);
    const QByteArray phoneBefore = treeDigest(phoneFolder());

    // The code is the one a declined run gives, though no box is expected here; the entry of type
    // 8 is what tells the user of a failure.
    EXPECT_EQ(runResult(), kDeclined);
    EXPECT_EQ(treeDigest(m_pc), pcBefore);
    EXPECT_EQ(treeDigest(phoneFolder()), phoneBefore);
    EXPECT_FALSE(entries(8).empty());
}

// No profile is written in this test, so the path stays empty from the start. Opening it for the
// run must not leave a new file there.
TEST_F(FenlowTest, AMissingProfileEndsTheRunAndIsNotCreated)
{
    EXPECT_FALSE(QFileInfo::exists(m_profile));
    EXPECT_EQ(runResult(), kDeclined);
    EXPECT_FALSE(QFileInfo::exists(m_profile));
    EXPECT_FALSE(entries(8).empty());
}

TEST_F(FenlowTest, TheCardsRootIsAPhoneLocationLikeAnyOther)
{
    for (const QString& root : {u"E:\\"_qs, u"E:"_qs}) {
        SCOPED_TRACE(root.toStdString());
        const QString name = u"at %1.txt"_qs.arg(root.size());
        writeTestFile(pcFile(name), "a");
        FolderProfile profile;
        profile.phoneLocation = root;
        writeProfile(profile);
        EXPECT_EQ(runResult(), 0);
        // Looked for in the card folder itself, since phoneFile would lead into Briefcase.
        EXPECT_EQ(support::readFile(m_card + u'/' + name), "a");
    }
}

TEST_F(FenlowTest, TheSetupDumpsAreLoggedOnlyWhenAsked)
{
    writeTestFile(pcFile(u"a.txt"_qs), "a");
    writeProfile();
    // Reads m_sink at each call, so the same lambda answers for whichever run came last.
    const auto titles = [this] {
        QStringList found;
        for (const support::LogRecord& record : entries(12))
            found << record.title;
        return found;
    };
    EXPECT_EQ(runResult(), 0);
    EXPECT_TRUE(titles().isEmpty());

    setLoggingLevel(0x8000);
    EXPECT_EQ(runResult(), 0);
    // The whole list is compared, so the order counts: both setups first, then the two statistics.
    EXPECT_EQ(titles(),
              (QStringList{u"Synch Setup (FF Control)"_qs, u"File and Folder Setup (FF Control)"_qs,
                           u"File Statistics"_qs, u"Folder Statistics"_qs}));
}

TEST_F(FenlowTest, WithoutASinkTheRunStillHappens)
{
    writeTestFile(pcFile(u"a.txt"_qs), "a");
    writeProfile();
    EXPECT_EQ(runResult(false), 0);
    // runTask makes a new sink even when it passes none on, so an empty log shows that the run did
    // not reach it.
    EXPECT_TRUE(m_sink->log.empty());
    EXPECT_EQ(support::readFile(phoneFile(u"a.txt"_qs)), "a");
}

} // namespace

// In one run the phone lacks a file that both sides had, and the PC has a new one. The two must
// not be mixed up: the old file may not return to the phone, and the new one may not be lost.
TEST_F(FenlowTest, AFileDeletedOnThePhoneStaysDeletedWhenANewPcFileJoinsTheSameRun)
{
    writeTestFile(pcFile(u"keep.txt"_qs), "keep");
    writeProfile();
    ASSERT_EQ(runResult(), 0);
    struct Case
    {
        QString deleted;
        QString added;
        bool madeOnThePhone;
    };
    // The added name sorts before the deleted one in some pairs and after it in others, as a.txt
    // and z.txt do around m.txt, and either may lie in a subfolder. The flag varies the side on
    // which the deleted file was first made.
    const Case cases[] = {
        {u"m.txt"_qs, u"a.txt"_qs, false},           {u"m.txt"_qs, u"z.txt"_qs, true},
        {u"Docs/letter.txt"_qs, u"b.txt"_qs, false}, {u"Docs/note.txt"_qs, u"y.txt"_qs, true},
        {u"zz.txt"_qs, u"Docs/c.txt"_qs, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE((test.deleted + u" / "_qs + test.added).toStdString());
        writeTestFile(test.madeOnThePhone ? phoneFile(test.deleted) : pcFile(test.deleted), "old");
        // Brings the file to both sides before it is deleted. The cases share the folders, so each
        // one starts from what the earlier ones left.
        ASSERT_EQ(runResult(), 0);
        ASSERT_TRUE(QFile::remove(phoneFile(test.deleted)));
        writeTestFile(pcFile(test.added), "new");
        ASSERT_EQ(runResult(), 0);
        EXPECT_FALSE(QFileInfo::exists(phoneFile(test.deleted)));
        EXPECT_FALSE(QFileInfo::exists(pcFile(test.deleted)));
        EXPECT_EQ(support::readFile(pcFile(kBackupFolder + u'/' + test.deleted)), "old");
        EXPECT_EQ(support::readFile(phoneFile(test.added)), "new");
    }
    EXPECT_FALSE(QFileInfo::exists(phoneFile(kBackupFolder)));
}
