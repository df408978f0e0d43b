// A run of the engine killed at each step of sending the phone's mail, in a process of its own
// whose store is made slow at the send so that the kill lands between two of its writes; then the
// next run, with or without the phone's mails again. Each mail reaches the mail box once, as the
// stand-in's dump shows, and reads as sent exactly when its copy is there. What a killed run held
// in the temporary folder goes with the next run.

#include "enginefixture.h"

#include "notes/store/datafolder.h"
#include "notes/store/seed.h"

#include "support/engines/engineconformance.h"
#include "support/files.h"
#include "support/process.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <functional>
#include <map>

using namespace notestest;

namespace {

constexpr std::int16_t kEml = 6;
constexpr std::int16_t kSrc = 0;
/// Drafts, the outbox, sent mail and the Inbox.
constexpr std::uint32_t kEveryFolder = 0x0F;
constexpr std::uint32_t kAllButDrafts = 0x0E;
constexpr int kMails = 3;
/// How long each call into a slow database waits: the time a kill has to land between two
/// writes of the send.
const QString kSlowMilliseconds = u"1000"_qs;
constexpr int kLongestWaitMilliseconds = 120000;

/// One mail of the phone as the notes databases hold it.
struct MailState
{
    int memos = 0;
    int copies = 0;
    int posted = 0;
    int marked = 0;
    bool copyHasRecipients = false;
};

bool hasItem(const QJsonValue& note, const QString& name)
{
    return std::ranges::any_of(note[u"items"_qs].toArray(),
                               [&](const QJsonValue& item) { return item[u"name"_qs] == name; });
}

QString subjectOf(const QJsonValue& note)
{
    for (const QJsonValue& item : note[u"items"_qs].toArray()) {
        if (item[u"name"_qs] == u"Subject"_qs)
            return item[u"value"_qs].toString();
    }
    return {};
}

class MailSendKill : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const auto ini = notesstore::NotesIni::read(iniPath());
        ASSERT_TRUE(notesstore::seedDataFolder(*ini, {0, 0, 0, 3}, QDate::currentDate()));
        useFolders(kEveryFolder);
        m_notesFile =
            support::writeFile(u"notes.settings"_qs, support::bytesOf(m_notesSettings.get()));
    }

    /// Settings that let these mail folders take part, for the runs of the test and its own.
    void useFolders(std::uint32_t folderMask)
    {
        m_folderMask = folderMask;
        enable(1u << kEml);
        m_mainFile =
            support::writeFile(u"main.settings"_qs, support::bytesOf(m_mainSettings.get()));
    }

    /// The phone's mails to send of one run, a file each.
    QStringList writeMails(const QString& run) const
    {
        QStringList files;
        for (int mail = 1; mail <= kMails; ++mail) {
            files << support::writeFile(u"%1-%2.vmg"_qs.arg(run).arg(mail),
                                        u"BEGIN:VMAIL\r\nVERSION:1.0\r\nBEGIN:VMEMO\r\n"
                                        "SUBJECT:%1\r\nDATE:%2\r\nFOLDER:<Outbox>\r\n"
                                        "TO:bob@example.org\r\nCC:Dan Brown/Kavrel\r\n"
                                        "BODY:Mail %3\r\nEND:VMEMO\r\nEND:VMAIL\r\n"_qs
                                            .arg(subject(run, mail), dateOf(mail))
                                            .arg(mail)
                                            .toUtf8());
        }
        return files;
    }

    static QString subject(const QString& run, int mail) { return u"%1 %2"_qs.arg(run).arg(mail); }

    /// When the phone's user put the mail into its outbox: this morning, a second apart.
    static QString dateOf(int mail)
    {
        return QDateTime(QDate::currentDate(), QTime(9, 30, mail)).toString(u"yyyyMMddTHHmmss"_qs);
    }

    /// Where each mail of the run stands as the next run reads it, with the date it reads.
    std::map<QString, QString> placesOf(const QString& run)
    {
        std::map<QString, QString> places;
        initialise();
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(readPass(kEml, kSrc), 0) << m_sink->reports.join(u'\n').toStdString();
        const QString text = QString::fromUtf8(read);
        static const QRegularExpression mail(
            u"SUBJECT:([^\r]*)\r\nDATE:([^\r]*)\r\nFOLDER:([^\r]*)\r\n"_qs);
        for (const auto& match : mail.globalMatch(text)) {
            if (match.captured(1).startsWith(run))
                places[match.captured(1)] = match.captured(3) + u' ' + match.captured(2);
        }
        EXPECT_EQ(close(), 0);
        return places;
    }

    /// The notes of a database as its note files hold them: quicker than a dump, for a test that
    /// watches the database while a run writes it.
    QJsonArray noteFilesOf(const QString& database) const
    {
        QJsonArray notes;
        const QDir folder(dataFolder() + u'/' + database + u"/notes"_qs);
        for (const QString& name : folder.entryList({u"*.json"_qs}, QDir::Files))
            notes.append(
                QJsonDocument::fromJson(support::readFile(folder.filePath(name))).object());
        return notes;
    }

    enum class Reader { Dump, NoteFiles };

    QJsonArray notesBy(Reader reader, const QString& database) const
    {
        return reader == Reader::Dump ? notesOf(database) : noteFilesOf(database);
    }

    /// Each mail of the run by its subject, as the dumps of both databases show it.
    std::map<QString, MailState> statesOf(const QString& run, Reader reader = Reader::Dump) const
    {
        std::map<QString, MailState> states;
        for (int mail = 1; mail <= kMails; ++mail)
            states[subject(run, mail)];
        for (const QJsonValue& note : notesBy(reader, u"mail.nsf"_qs)) {
            const auto state = states.find(subjectOf(note));
            if (state == states.end())
                continue;
            ++state->second.memos;
            state->second.posted += hasItem(note, u"PostedDate"_qs) ? 1 : 0;
            state->second.marked += hasItem(note, u"$ToSend"_qs) ? 1 : 0;
        }
        for (const QJsonValue& note : notesBy(reader, u"mail.box"_qs)) {
            const auto state = states.find(subjectOf(note));
            if (state == states.end())
                continue;
            ++state->second.copies;
            state->second.copyHasRecipients = hasItem(note, u"Recipients"_qs);
            EXPECT_FALSE(hasItem(note, u"$ToSend"_qs)) << state->first.toStdString();
        }
        return states;
    }

    /// The writes of the send that the databases show: a copy in the mail box, a posted date.
    int stepsShown(const QString& run) const
    {
        int steps = 0;
        for (const auto& [subject, state] : statesOf(run, Reader::NoteFiles))
            steps += state.copies + state.posted;
        return steps;
    }

    void setSlow(bool slow) const
    {
        for (const QString& database : {u"mail.nsf"_qs, u"mail.box"_qs}) {
            const QStringList arguments =
                slow
                    ? QStringList{u"slow"_qs, u"--ini="_qs + iniPath(), database, kSlowMilliseconds}
                    : QStringList{u"clear"_qs, u"--ini="_qs + iniPath(), database};
            ASSERT_EQ(support::run(u"vnotes"_qs, arguments).exitCode, 0);
        }
    }

    QString runner() const
    {
        return QCoreApplication::applicationDirPath() + u"/notes_engine_run"_qs;
    }

    /// A run that writes the mails and is killed once `step` writes of its send show, the
    /// step 0 once the mails are written and before the send begins.
    void killRunAtStep(const QString& run, int step) const
    {
        QProcess killed;
        killed.start(runner(), QStringList{m_mainFile, m_notesFile} + writeMails(run));
        ASSERT_TRUE(killed.waitForStarted());
        while (!killed.canReadLine() && killed.state() == QProcess::Running)
            killed.waitForReadyRead(kLongestWaitMilliseconds);
        ASSERT_EQ(killed.readLine().trimmed(), "written") << killed.readAllStandardError().data();
        if (step > 0) {
            setSlow(true);
            killed.write("go\n");
            ASSERT_TRUE(killed.waitForBytesWritten());
            waitWhileRunning(killed, [&] { return stepsShown(run) >= step; });
        }
        killRun(killed);
    }

    /// A run that reads the mail of a slow store, killed once it holds a file in the temporary
    /// folder, as it does from its Open on, for the attachments that pass through it.
    void killRunHoldingAFile(const QStringList& before) const
    {
        setSlow(true);
        QProcess killed;
        killed.start(runner(), {m_mainFile, m_notesFile});
        ASSERT_TRUE(killed.waitForStarted());
        waitWhileRunning(killed, [&] { return support::temporaryFiles() != before; });
        killRun(killed);
    }

    /// Waits until `done` holds while the run goes on, for as long as a run may take.
    static void waitWhileRunning(const QProcess& run, const std::function<bool()>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < kLongestWaitMilliseconds
               && run.state() == QProcess::Running)
            QThread::msleep(10);
    }

    /// Kills the run, which is to be going on still, and ends the stores' slowness.
    void killRun(QProcess& run) const
    {
        ASSERT_EQ(run.state(), QProcess::Running) << "the run ended before it could be killed";
        ::kill(pid_t(run.processId()), SIGKILL);
        run.waitForFinished();
        setSlow(false);
    }

    /// The next run; it writes `mails` again, as the phone gives them when the killed run never
    /// told the synchronizer what became of them.
    void runAgain(const QStringList& mails = {}) const
    {
        QProcess next;
        next.start(runner(), QStringList{m_mainFile, m_notesFile} + mails);
        ASSERT_TRUE(next.waitForStarted());
        next.closeWriteChannel();
        ASSERT_TRUE(next.waitForFinished(kLongestWaitMilliseconds));
        EXPECT_EQ(next.exitCode(), 0)
            << next.readAllStandardOutput().data() << next.readAllStandardError().data();
    }

    QString m_mainFile;
    QString m_notesFile;
};

} // namespace

TEST_F(MailSendKill, AMailGoesOnceAndReadsAsSentOnlyOnceItWentWhereverTheRunIsKilled)
{
    for (int step = 0; step <= 2 * kMails; ++step) {
        const QString run = u"Kill %1"_qs.arg(step);
        SCOPED_TRACE(run.toStdString());
        killRunAtStep(run, step);
        for (const auto& [subject, state] : statesOf(run)) {
            EXPECT_EQ(state.memos, 1) << subject.toStdString();
            EXPECT_LE(state.copies, 1) << subject.toStdString();
            EXPECT_TRUE(state.posted == 0 || state.copies == 1)
                << subject.toStdString() << " reads as sent and did not go";
        }

        runAgain();
        for (const auto& [subject, state] : statesOf(run)) {
            EXPECT_EQ(state.memos, 1) << subject.toStdString();
            EXPECT_EQ(state.copies, 1) << subject.toStdString();
            EXPECT_TRUE(state.copyHasRecipients) << subject.toStdString();
            EXPECT_EQ(state.posted, 1) << subject.toStdString();
            EXPECT_EQ(state.marked, 0) << subject.toStdString();
        }
    }
}

TEST_F(MailSendKill, AMailThatAKilledRunLeftUnsentReadsAsInTheOutboxAndOneThatWentAsSent)
{
    for (const auto& [folders, step] :
         {std::pair{kEveryFolder, 0}, std::pair{kEveryFolder, 1},
          std::pair{kEveryFolder, 2 * kMails - 1}, std::pair{kAllButDrafts, 2}}) {
        const QString run = u"Read %1 of %2"_qs.arg(step).arg(folders);
        SCOPED_TRACE(run.toStdString());
        useFolders(folders);
        killRunAtStep(run, step);
        const std::map<QString, MailState> states = statesOf(run);
        const std::map<QString, QString> places = placesOf(run);
        ASSERT_EQ(places.size(), std::size_t(kMails)) << QString::fromUtf8(read).toStdString();
        for (int mail = 1; mail <= kMails; ++mail) {
            const QString name = subject(run, mail);
            const QString place = places.at(name);
            if (states.at(name).posted == 1)
                EXPECT_TRUE(place.startsWith(u"<Sent> "_qs)) << place.toStdString();
            else
                EXPECT_EQ(place.toStdString(), (u"<Outbox> "_qs + dateOf(mail)).toStdString());
        }
        // That run sent what the killed one left: once, and it reads as sent.
        for (const auto& [subject, state] : statesOf(run)) {
            EXPECT_EQ(state.copies, 1) << subject.toStdString();
            EXPECT_EQ(state.posted, 1) << subject.toStdString();
        }
        for (const auto& [subject, place] : placesOf(run))
            EXPECT_TRUE(place.startsWith(u"<Sent> "_qs)) << place.toStdString();
    }
}

TEST_F(MailSendKill, AMailThatAKilledRunLeftAndThePhoneGivesAgainGoesOnce)
{
    const QString run = u"Again"_qs;
    killRunAtStep(run, 0);
    runAgain(writeMails(run));
    for (const auto& [subject, state] : statesOf(run)) {
        EXPECT_EQ(state.copies, 1) << subject.toStdString();
        EXPECT_EQ(state.posted, 1) << subject.toStdString();
        EXPECT_EQ(state.marked, 0) << subject.toStdString();
    }
}

TEST_F(MailSendKill, AFileThatAKilledRunHeldInTheTemporaryFolderGoesWithTheNextRun)
{
    const QStringList before = support::temporaryFiles();
    killRunHoldingAFile(before);
    ASSERT_NE(support::temporaryFiles(), before) << "the killed run held no file";
    runAgain();
    EXPECT_EQ(support::temporaryFiles(), before);
}
