/*
 * Exercises the operations that put files on a phone (conversion, copy, installation and summary)
 * through one QellAsyncManager and a virtual phone. A test builds its operations, ties a copy to a
 * conversion through the conversion's id, adds them to the manager, calls scheduleThreads() and
 * waits in done() until the manager holds none. Meanwhile slots bound to the fixture's context
 * record each question's text and the ids of finished operations, and these lists are compared
 * afterwards. Ids and output paths are read from the operations before scheduling, because an
 * operation need not outlive its run.
 */
#include "phonefixture.h"

#include "harvane/devices/device.h"
#include "harvane/operations/asyncmanager.h"
#include "harvane/operations/asyncoperationconvert.h"
#include "harvane/operations/asyncoperationcopytophone.h"
#include "harvane/operations/asyncoperationinstallapplication.h"
#include "harvane/operations/asyncoperationresults.h"

#include "support/files.h"
#include "support/media.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>

#include <algorithm>
#include <csignal>
#include <unistd.h>

using namespace harvane;
using support::waitUntil;

namespace {

/// Drops files on a phone as the phone pane does, and answers the operations' questions.
class Transfers : public test::PhoneFixture
{
protected:
    /// Every question is answered with `answer`; the texts are kept.
    void answerWith(QellAsyncOperation* operation, int answer)
    {
        // The connection is queued, so the question is handled on the test's thread once its
        // events are processed, whichever thread asked. The operation may have left the manager by
        // then, so holds() must come before any use of the pointer or of retVal.
        QObject::connect(
            operation, &QellAsyncOperation::Sig_message, &context,
            [this, answer](const QString& text, int, int* retVal, QellAsyncOperation* asking) {
                // As the phone pane, which shows nothing for an operation no longer held.
                if (!manager.holds(asking))
                    return;
                // The text is recorded before the answer is given, because the answer lets the
                // operation go on. This keeps the list in the order of events.
                questions.append(text);
                asking->answer(retVal, answer);
            },
            Qt::QueuedConnection);
    }

    // Builds a copy to the fixture's device and records its outcome, but does not add it: the
    // caller still has to pass it to run(). A dependency of -1 waits for no other operation. A
    // test with a second phone must build its copies itself.
    QellAsyncOperationCopyToPhone* copy(const QString& source, const QString& target,
                                        int dependency = -1, bool converted = false)
    {
        auto* operation = new QellAsyncOperationCopyToPhone(&manager, dependency, source, target,
                                                            &device, false, converted);
        outcome(operation);
        return operation;
    }

    // Must be called before the operation is added, so that no end signal is missed. Operations
    // not passed here leave no trace in the three lists, which is why some tests expect only the
    // copy's id.
    void outcome(QellAsyncOperation* operation)
    {
        // The slots capture the id by value, as the operation may be gone by the time they run.
        const int id = operation->operationId();
        QObject::connect(operation, &QellAsyncOperation::Sig_operationSuccess, &context,
                         [this, id] { succeeded.append(id); });
        QObject::connect(operation, &QellAsyncOperation::Sig_operationFailed, &context,
                         [this, id] { failed.append(id); });
        QObject::connect(operation, &QellAsyncOperation::Sig_operationCancelled, &context,
                         [this, id] { cancelled.append(id); });
    }

    // Connects the answer first and adds the operation second. The tests call scheduleThreads()
    // themselves, after all operations that belong together have been added.
    void run(QellAsyncOperation* operation, int answer = 1)
    {
        answerWith(operation, answer);
        manager.addOperation(operation);
    }

    // False means that the wait ran out with operations still held. The lists are complete enough
    // to compare only after this has answered true.
    bool done()
    {
        return waitUntil([&] { return manager.operationCount() == 0; });
    }

    // Whatever a conversion has left in the temporary folder. AllEntries counts plain files as
    // well as folders, so a stray output with this prefix is noticed too.
    QStringList conversionFolders() const
    {
        return QDir(QellAsyncOperationConvert::temporaryFolder())
            .entryList({"harvane-conversion-*"}, QDir::AllEntries);
    }

    // Holds the source files on the PC and removes them with the test.
    QTemporaryDir pc;
    support::VirtualPhone phone;
    // Built from the phone's serial, so phone has to be declared above it. Operations hold this
    // object's address; manager is declared below and so is destroyed first.
    QellDevice device{phone.serial(), {}, {}, {}};
    QellAsyncManager manager;
    // Receiver of the slots: it gives them the test's thread to run on, so the lists need no lock,
    // and its destruction ends the connections before the manager goes.
    QObject context;
    // Texts in the order they arrived; a test may add marks of its own to compare orders.
    QStringList questions;
    // Ids of the operations passed to outcome(), in order of arrival; the next two lists are
    // filled the same way.
    QList<int> succeeded;
    QList<int> failed;
    QList<int> cancelled;
};

TEST_F(Transfers, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    phone.putFile("E:\\note.txt", "old");
    const QString note = support::writeFile(QDir(pc.path()).filePath("note.txt"), "new");
    // Answer 8 keeps the file and answer 4 replaces it. The refusal has to come first: it expects
    // "old" on the phone, which the second pass overwrites with "new".
    for (const auto& [answer, contents] : {std::pair{8, "old"}, std::pair{4, "new"}}) {
        questions.clear();
        // Operations take the target with two leading backslashes, whereas the phone's own helpers
        // take the plain drive path.
        run(copy(note, "\\\\E:\\"), answer);
        manager.scheduleThreads();
        ASSERT_TRUE(done());
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(questions.first(),
                  "The file note.txt already exists. Do you want to overwrite the existing file?");
        EXPECT_EQ(phone.fileContents("E:\\note.txt"), contents);
    }
    // Only the questions are cleared between the passes, so these lists cover both: the refused
    // copy counts as failed, the accepted one as succeeded.
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(succeeded.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(note));
}

TEST_F(Transfers, AMissingFolderTriesTheAlternateAndAFullPhoneIsSaidSo)
{
    const QString song = support::writeFile(QDir(pc.path()).filePath("song.txt"), "la");
    // Nothing creates the folder Gone on the phone, so the copy has to fall back on the alternate,
    // which must be set before the operation is added.
    QellAsyncOperationCopyToPhone* toAlternate = copy(song, "\\\\E:\\Gone\\");
    toAlternate->setAlternateFolder("\\\\E:\\");
    QSignalSpy sent(toAlternate, &QellAsyncOperation::Sig_fileSent);
    run(toAlternate);
    manager.scheduleThreads();
    ASSERT_TRUE(done());
    // The signal carries the folder that was really used, not the one asked for. Reading through
    // value() gives an empty text if no signal came, so the check fails instead of reading past
    // the end.
    EXPECT_EQ(sent.value(0).value(0).toString(), "\\\\E:\\");
    EXPECT_EQ(phone.fileContents("E:\\song.txt"), "la");
    EXPECT_TRUE(questions.isEmpty());

    // Set only after the first copy is done, as it would spoil that one too.
    phone.fault({"full"});
    run(copy(song, "\\\\E:\\Music\\"));
    manager.scheduleThreads();
    ASSERT_TRUE(done());
    ASSERT_EQ(questions.size(), 1);
    // The question shows the folder without the leading backslashes of the target.
    EXPECT_TRUE(questions.first().contains("(E:\\Music\\)")) << questions.first().toStdString();
}

// A file that is gone by the time its copy runs, as one deleted or renamed after the drop,
// fails, and the user is told why before the failure reaches the drop's summary, whose box
// would otherwise cover the reason.
TEST_F(Transfers, AFileGoneBeforeItsCopyIsSaidToFailBeforeItIsSummedUp)
{
    // The file is never written, so the operation is built with a path that leads nowhere and
    // finds that out only when it runs.
    QellAsyncOperationCopyToPhone* operation =
        copy(QDir(pc.path()).filePath("gone.txt"), "\\\\E:\\");
    // This mark goes into the same list as the question and through the same context, so the list
    // shows which of the two came first.
    QObject::connect(operation, &QellAsyncOperation::Sig_operationFailed, &context,
                     [this] { questions.append("reported as failed"); });
    run(operation);
    manager.scheduleThreads();
    ASSERT_TRUE(done());
    EXPECT_TRUE(succeeded.isEmpty());
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(questions,
              QStringList({"Unable to copy the file on the phone.", "reported as failed"}));
}

TEST_F(Transfers, AnApplicationIsInstalledAndListedByThePhone)
{
    const QString game = support::writeFile(QDir(pc.path()).filePath("game.jar"), "java");
    // Installations are not made by copy(), so the outcome has to be recorded by hand. The file's
    // content is no real archive; the virtual phone lists it all the same.
    auto* install =
        new QellAsyncOperationInstallApplication(&manager, game, "\\\\E:\\", &device, false);
    outcome(install);
    run(install);
    manager.scheduleThreads();
    ASSERT_TRUE(done());
    EXPECT_EQ(succeeded.size(), 1);
    const QJsonArray applications = phone.dump("applications");
    ASSERT_EQ(applications.size(), 1);
    EXPECT_EQ(applications[0]["type"].toInt(), 2);
}

/// Only what Ferrule ended without an error reaches the phone, and nothing stays behind.
TEST_F(Transfers, AConvertedSongReachesThePhoneAndAFakeOneStopsItsCopy)
{
    const QString tone = support::makeTone("tone.wav", 2);
    const QString fake = support::writeFile(QDir(pc.path()).filePath("fake.mp3"), "not music");
    for (const QString& source : {tone, fake}) {
        // The output's path is known as soon as the conversion is built, so its copy can be set up
        // before a single byte is converted. The id passed as the dependency makes the copy wait.
        auto* conversion = new QellAsyncOperationConvert(
            &manager, source, QellAsyncOperationConvert::temporaryFolder(), 1, 0, 0, 0,
            phone.serial(), 0);
        run(conversion);
        run(copy(conversion->outputFile(), "\\\\E:\\", conversion->operationId(), true));
    }
    manager.scheduleThreads();
    ASSERT_TRUE(done());

    // Only the two copies were passed to outcome(). The tone's copy succeeds, while the fake's is
    // cancelled, not failed, because the conversion it waits for failed.
    EXPECT_EQ(succeeded.size(), 1);
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_NEAR(support::probe(phone.pcPath("E:\\tone.m4a")).seconds, 2.0, 0.1);
    EXPECT_TRUE(phone.fileContents("E:\\fake.m4a").isEmpty());
    // The cancelled copy asks nothing, so the user sees one text for the pair and not two.
    EXPECT_EQ(questions,
              QStringList{"Unable to convert the file fake.mp3 to mobile optimised format."});
    EXPECT_TRUE(conversionFolders().isEmpty()) << conversionFolders().join(", ").toStdString();
    EXPECT_TRUE(QFileInfo::exists(tone));
}

} // namespace

namespace {

/// A drop as the phone pane makes it: a song to convert, a text and a game, on a phone whose
/// memory card is a folder of the PC, with the summary.
TEST_F(Transfers, ADropOfASongATextAndAGameIsSummedUpAndLeavesNothingBehind)
{
    // Declared before the phone that uses it as its drive E, so that it is removed after the phone
    // has gone.
    QTemporaryDir card;
    support::VirtualPhone cardPhone({"--memory", "E=" + card.path()});
    // The operations keep this local object's address, so the manager must be empty before the
    // test returns.
    QellDevice target(cardPhone.serial(), {}, {}, {});
    const QString song = support::makeTone("song.wav", 5);
    const QString text = support::writeFile(QDir(pc.path()).filePath("read me.txt"), "a text");
    const QString game = support::writeFile(QDir(pc.path()).filePath("game.jar"), "a game");

    auto* results = new QellAsyncOperationResults(&manager);
    // The summary is itself shown as a question and needs an answer like the others.
    answerWith(results, 1);
    // Connects an operation to the summary before adding it. A cancelled operation is counted as
    // failed, since the summary knows just the two outcomes.
    const auto count = [&](QellAsyncOperation* operation) {
        QObject::connect(operation, &QellAsyncOperation::Sig_operationSuccess, results,
                         &QellAsyncOperationResults::addToSuccess);
        QObject::connect(operation, &QellAsyncOperation::Sig_operationFailed, results,
                         &QellAsyncOperationResults::addToFailed);
        QObject::connect(operation, &QellAsyncOperation::Sig_operationCancelled, results,
                         &QellAsyncOperationResults::addToFailed);
        QObject::connect(operation, &QellAsyncOperation::Sig_fileSent, results,
                         &QellAsyncOperationResults::addFile);
        run(operation);
        // Tells the summary which operations it has to wait for. Without an id here the summary
        // could appear before that operation had ended.
        results->addToTarget(operation->operationId());
    };
    auto* conversion =
        new QellAsyncOperationConvert(&manager, song, QellAsyncOperationConvert::temporaryFolder(),
                                      1, 0, 0, 0, cardPhone.serial(), 0);
    // Goes through run() and not through the counting helper: the user dropped one song, so the
    // conversion must not appear as a file of its own.
    run(conversion);
    count(new QellAsyncOperationCopyToPhone(&manager, conversion->operationId(),
                                            conversion->outputFile(), "\\\\E:\\", &target, true,
                                            true));
    count(new QellAsyncOperationCopyToPhone(&manager, -1, text, "\\\\E:\\", &target, true, false));
    count(new QellAsyncOperationInstallApplication(&manager, game, "\\\\E:\\", &target, true));
    // Added last, when the ids of its three targets are known.
    manager.addOperation(results);
    manager.scheduleThreads();
    ASSERT_TRUE(done());

    // Two copies and one installation give 2/2 and 1/1. All three went to the same folder, which
    // is listed once.
    EXPECT_EQ(questions, QStringList{"Location of files:\nE:\\\n2/2 files transferred \n"
                                     "1/1 application installed "});
    // The card is a folder of the PC, so the result is read there directly, without asking the
    // phone.
    EXPECT_NEAR(support::probe(QDir(card.path()).filePath("song.m4a")).seconds, 5.0, 0.1);
    EXPECT_EQ(support::probe(QDir(card.path()).filePath("song.m4a")).audio["codec_name"], "aac");
    EXPECT_EQ(support::readFile(QDir(card.path()).filePath("read me.txt")), "a text");
    const QJsonArray applications = cardPhone.dump("applications");
    ASSERT_EQ(applications.size(), 1);
    EXPECT_EQ(applications[0]["type"].toInt(), 2);
    EXPECT_TRUE(conversionFolders().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(song));
}

/// The converters that this test started: children of its own process.
QList<pid_t> runningConverters()
{
    QList<pid_t> found;
    const QString parent = QString::number(getpid());
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        // Not every entry of /proc is a process, and a process may end between the listing and
        // this line.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromUtf8(stat.readAll());
        const qsizetype nameEnd = line.lastIndexOf(u')');
        // The name stands in brackets and may itself hold spaces or brackets, so the fields are
        // counted from the last closing one. For "4321 (Ferrule) S 1200 ..." the rest is "S 1200
        // ...", so fields[1] is the parent, 1200. The parent is the process, whichever of its
        // threads started the program.
        const QStringList fields = line.mid(nameEnd + 2).split(u' ');
        if (line.contains("(Ferrule)") && fields.size() > 1 && fields[1] == parent)
            found.append(pid_t(entry.toInt()));
    }
    return found;
}

/// Ferrule ended mid-way: neither a cut file nor its folder may remain, and the copy never runs.
TEST_F(Transfers, AConversionWhoseConverterIsKilledCopiesNothing)
{
    // Four minutes of sound, so that the converter is still at work when the first progress
    // arrives.
    const QString song = support::makeTone("long.wav", 240);
    auto* conversion =
        new QellAsyncOperationConvert(&manager, song, QellAsyncOperationConvert::temporaryFolder(),
                                      1, 0, 0, 0, phone.serial(), 0);
    bool killed = false;
    QObject::connect(conversion, &QellAsyncOperation::Sig_progress, &context, [&](int, int) {
        if (killed)
            return;
        // The call stands to the left of the ||, so every converter found gets the signal. If none
        // was found, killed stays false and the next progress signal tries again.
        for (const pid_t converter : runningConverters())
            killed = ::kill(converter, SIGKILL) == 0 || killed;
    });
    run(conversion);
    QellAsyncOperationCopyToPhone* transfer =
        copy(conversion->outputFile(), "\\\\E:\\", conversion->operationId(), true);
    const int copyId = transfer->operationId();
    run(transfer);
    manager.scheduleThreads();
    ASSERT_TRUE(done());

    EXPECT_TRUE(killed);
    // The conversion was not passed to outcome(), so the copy's id is the only one expected here.
    EXPECT_EQ(cancelled, QList<int>{copyId});
    EXPECT_TRUE(succeeded.isEmpty());
    EXPECT_TRUE(phone.fileContents("E:\\long.m4a").isEmpty());
    EXPECT_EQ(questions,
              QStringList{"Unable to convert the file long.wav to mobile optimised format."});
    EXPECT_TRUE(conversionFolders().isEmpty()) << conversionFolders().join(", ").toStdString();
    EXPECT_TRUE(QFileInfo::exists(song));
}

/// A cancel while Ferrule writes: once Ferrule has gone, neither its output nor its folder
/// remains, and the copy that waited for it never ran.
TEST_F(Transfers, AConversionCancelledWhileRunningLeavesNothingAndCancelsItsCopy)
{
    const QString song = support::makeTone("long.wav", 240);
    auto* conversion =
        new QellAsyncOperationConvert(&manager, song, QellAsyncOperationConvert::temporaryFolder(),
                                      1, 0, 0, 0, phone.serial(), 0);
    const int conversionId = conversion->operationId();
    // Unlike in the test above, the conversion's own end is recorded too, so that two ids are
    // expected below.
    outcome(conversion);
    // Cancelling by id needs no pointer, so a further progress signal does no harm once the
    // operation has gone.
    QObject::connect(conversion, &QellAsyncOperation::Sig_progress, &context,
                     [&](int, int) { manager.cancel(conversionId); });
    run(conversion);
    QellAsyncOperationCopyToPhone* transfer =
        copy(conversion->outputFile(), "\\\\E:\\", conversionId, true);
    const int copyId = transfer->operationId();
    run(transfer);
    manager.scheduleThreads();
    ASSERT_TRUE(done());
    // An empty manager does not prove that the child process has ended, so that is waited for
    // separately before the folders are checked.
    ASSERT_TRUE(waitUntil([] { return runningConverters().isEmpty(); }));

    // The two ends may arrive in either order. After sorting, the conversion's id comes first
    // because it was created first.
    std::ranges::sort(cancelled);
    EXPECT_EQ(cancelled, (QList<int>{conversionId, copyId}));
    EXPECT_TRUE(succeeded.isEmpty());
    // A cancel is the user's own wish and raises no question, whereas a killed converter does.
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(phone.fileContents("E:\\long.m4a").isEmpty());
    EXPECT_TRUE(conversionFolders().isEmpty()) << conversionFolders().join(", ").toStdString();
}

/// The output has the source's base name and the suffix that the source may have already: a
/// dropped file in the temporary folder must not become the output that the copy removes.
TEST_F(Transfers, ADroppedFileInTheTemporaryFolderSurvivesItsConversion)
{
    // Source and output would both be clip.m4a in the temporary folder if the conversion did not
    // write into a folder of its own.
    const QString source = QDir(QellAsyncOperationConvert::temporaryFolder()).filePath("clip.m4a");
    // QFile::copy never overwrites, so a clip.m4a that is already there stops the test at this
    // line.
    ASSERT_TRUE(QFile::copy(support::makeTone("clip.m4a", 1), source));
    const QByteArray before = support::readFile(source);
    auto* conversion = new QellAsyncOperationConvert(&manager, source,
                                                     QellAsyncOperationConvert::temporaryFolder(),
                                                     1, 0, 0, 0, phone.serial(), 0);
    run(conversion);
    run(copy(conversion->outputFile(), "\\\\E:\\", conversion->operationId(), true));
    manager.scheduleThreads();
    ASSERT_TRUE(done());

    EXPECT_EQ(succeeded.size(), 1);
    EXPECT_NEAR(support::probe(phone.pcPath("E:\\clip.m4a")).seconds, 1.0, 0.1);
    // Equal bytes show that the source was neither overwritten by the conversion nor removed after
    // the copy.
    EXPECT_EQ(support::readFile(source), before);
    EXPECT_TRUE(conversionFolders().isEmpty());
    // The source lies outside pc, so it has to be removed by hand.
    QFile::remove(source);
}

/// Without a folder of its own the conversion would write wherever the launcher runs.
TEST_F(Transfers, AConversionThatCannotMakeItsFolderFailsWithoutStartingTheConverter)
{
    const QString tone = support::makeTone("tone.wav", 1);
    // The path is only named and never created, so no folder can be made inside it.
    const QString unwritable = QDir(pc.path()).filePath("missing");
    auto* conversion =
        new QellAsyncOperationConvert(&manager, tone, unwritable, 1, 0, 0, 0, phone.serial(), 0);
    const QString output = conversion->outputFile();
    run(conversion);
    QellAsyncOperationCopyToPhone* transfer =
        copy(output, "\\\\E:\\", conversion->operationId(), true);
    const int copyId = transfer->operationId();
    run(transfer);
    manager.scheduleThreads();
    ASSERT_TRUE(done());

    EXPECT_EQ(cancelled, QList<int>{copyId});
    EXPECT_TRUE(phone.fileContents("E:\\tone.m4a").isEmpty());
    EXPECT_EQ(questions,
              QStringList{"Unable to convert the file tone.wav to mobile optimised format."});
    // A path without a folder is relative to the working directory, which is where an output would
    // land if the failure went unnoticed.
    EXPECT_FALSE(QFileInfo::exists("tone.m4a"));
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(Transfers, APhoneUnpluggedDuringACopyIsSaidToBeLostAndKeepsNoPart)
{
    const QString clip =
        support::writeFile(QDir(pc.path()).filePath("clip.mp4"), QByteArray(3'000'000, 'c'));
    // Slows the phone down so that three million bytes take long enough for progress to be
    // reported on the way.
    phone.fault({"slow", "100"});
    QellAsyncOperationCopyToPhone* transfer = copy(clip, "\\\\E:\\");
    // Both ends are left out: the phone has to vanish when a part of the file has been sent, but
    // not yet the whole.
    QObject::connect(transfer, &QellAsyncOperation::Sig_progress, &context, [&](int, int percent) {
        if (percent > 0 && percent < 100)
            phone.unplug();
    });
    run(transfer);
    manager.scheduleThreads();
    ASSERT_TRUE(done());
    EXPECT_EQ(questions, QStringList{"Connection to the phone was lost."});
    EXPECT_EQ(failed.size(), 1);
    // The phone is unplugged by now, so the folder that stands for its drive is looked at on the
    // PC.
    EXPECT_FALSE(QFileInfo::exists(QDir(phone.pcPath("E:")).filePath("clip.mp4")));
}

} // namespace
