// Tasks of Synch.Control in a process of their own, between the virtual phone's SyncML client
// and a PC's mail, killed while they write mail: the mail client's folders through the address
// book engine and the mail engine it makes, and the mail database of Lotus Notes. In each round a
// user adds, reads or deletes messages on one side, and a task is killed after one, three or five
// of the writes that carry them to the other, a random moment into the next: the PC's store is
// made slow by the stand-ins' faults, and the phone's taking of each small package by its own, so
// that the kill falls inside the writes. Both sides are read by their own tools after each kill
// (nothing lost, doubled or marked as no user left it) and after the task that resumes (every
// message once on both sides, as its user left it). Messages received within their minute, and a
// profile that leaves attachments on the phone, show that the copy which a store keeps only to
// the minute, or without its attachment, is still the phone's message once the first task of a
// profile was killed. Lotus Notes sends the phone's outbox once the task has stored it: a kill
// among its copies into the mail box leaves the phone each message in its outbox or, once gone,
// among its sent ones, never among its drafts. At the end a slow run pairs every message and saves
// none again on the PC, and Python's reader of mail reads the bytes of those the phone gives; so
// too after a run that no kill cut, where one that the phone's user read since is carried as read
// and no other is saved again. The moments come from a seed that is printed; SYNC_KILL_SEED
// repeats a run's choices.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "synch/synchfixture.h"

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "virtualphone/content/editor.h"
#include "virtualphone/content/itemstore.h"
#include "virtualphone/core/phonestore.h"

#include "notes/store/database.h"
#include "notes/store/datafolder.h"
#include "notes/store/note.h"
#include "notes/store/seed.h"

#include "syncapi/synchu.h"

#include "syncmodel/setup/notessetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"
#include "syncmodel/setup/wadrbsetup.h"

#include "phone/api/conversions.h"

#include "platform/componentfactory.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

using namespace platform;

namespace {

constexpr int kTaskMilliseconds = 300'000;

/// "Subject | sender" of each message, as Python's own reader of mail takes it: the sender's
/// address, unquoted where it has no domain.
const QString kMailReader = uR"(
import sys, email
from email import policy
for path in sys.argv[1:]:
    message = email.message_from_bytes(open(path, 'rb').read(), policy=policy.default)
    sender = message['From'].addresses[0]
    print(message['Subject'], '|', sender.username + ('@' + sender.domain if sender.domain else ''))
)"_qs;

/// One message as a side's own tool shows it.
struct Mail
{
    QString subject;
    QString folder;
    bool read = false;
    /// A digest of the bytes of its attachments, in their order; empty without any.
    QByteArray attached;

    bool operator<(const Mail& other) const
    {
        return std::tie(subject, folder, read, attached)
               < std::tie(other.subject, other.folder, other.read, other.attached);
    }
    bool operator==(const Mail&) const = default;
};

using Mails = std::multiset<Mail>;

/// The digest of attachments as the stores' dumps give them: each one's bytes in Base64.
QByteArray digestOf(const QStringList& attachmentsInBase64)
{
    if (attachmentsInBase64.isEmpty())
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& bytes : attachmentsInBase64)
        hash.addData(QByteArray::fromBase64(bytes.toLatin1()));
    return hash.result().toHex().left(12);
}

std::string textOf(const Mails& mails)
{
    QStringList lines;
    for (const Mail& mail : mails)
        lines << u"%1 [%2%3%4]"_qs.arg(mail.subject, mail.folder, mail.read ? u" read"_qs : u""_qs,
                                       mail.attached.isEmpty()
                                           ? QString()
                                           : u" attached "_qs + QString::fromLatin1(mail.attached));
    return lines.join(u", "_qs).toStdString();
}

/// A PC's store of mail, as the test fills it, slows it and reads it.
class PcMailStore
{
public:
    virtual ~PcMailStore() = default;
    virtual QString engineKey() const = 0;
    /// Makes the store; the engine's own settings for it.
    virtual std::unique_ptr<syncmodel::CBaseSetup> prepare() = 0;
    /// New unread messages in the inbox, as if they had come from the network.
    virtual void deliver(const QStringList& subjects) = 0;
    /// The messages of the store, by its own tool.
    virtual Mails mails() const = 0;
    /// The place that its tool names for its inbox.
    virtual QString inbox() const = 0;
    /// Whether it keeps the files of a phone's message that the profile leaves out of what the
    /// store gives to a run.
    virtual bool keepsLeftOutAttachments() const = 0;
    /// The messages that a message of the phone's outbox leaves in the store once sent, with
    /// that digest of its attachments.
    virtual Mails sentAs(const QString& subject, const QByteArray& attached) const = 0;
    /// Whether the store sends a message of the phone's outbox only once the task has its answer
    /// for it, so that the phone learns that it was sent in the task after.
    virtual bool sendsAfterItsAnswer() const { return false; }
    /// The user deletes the messages of these subjects.
    virtual void remove(const QStringList& subjects) = 0;
    /// How many messages its files hold, and how many of them are read, read without its tool,
    /// so that a test can wait for a write cheaply.
    virtual int stored() const = 0;
    virtual int storedRead() const = 0;
    /// What each save of a message changes, by the subject and file of the message, read without
    /// its tool: a message saved again with its content unchanged has another stamp.
    virtual std::map<QString, QString> saveStamps() const = 0;
    /// Every call into the store waits this long first; 0 clears the faults.
    virtual void slow(int milliseconds) const = 0;
};

/// The mail client's folders, through Simple MAPI.
class MailClient : public PcMailStore
{
public:
    QString engineKey() const override { return u"WADRB"_qs; }
    QString inbox() const override { return u"inbox"_qs; }
    /// Its engine stores each file it is given, and leaves them out only of what it reads.
    bool keepsLeftOutAttachments() const override { return true; }
    Mails sentAs(const QString& subject, const QByteArray& attached) const override
    {
        return {{subject, u"outbox"_qs, true, attached}};
    }

    std::unique_ptr<syncmodel::CBaseSetup> prepare() override
    {
        auto setup = std::make_unique<syncmodel::CWadrbSetup>();
        setup->SetWabfile(support::scratchPath(u"Address Book"_qs));
        setup->SetWabIdentity(1);
        return setup;
    }

    void deliver(const QStringList& subjects) override
    {
        for (const QString& subject : subjects) {
            const support::Finished delivered =
                support::run(u"vmail"_qs, {u"deliver"_qs, u"--from"_qs, u"ann@example.org"_qs,
                                           u"--to"_qs, u"me@example.org"_qs, u"--subject"_qs,
                                           subject, u"--body"_qs, u"Body of "_qs + subject});
            ASSERT_EQ(delivered.exitCode, 0) << delivered.errors.constData();
        }
    }

    Mails mails() const override
    {
        Mails mails;
        for (const QString& folder : {u"inbox"_qs, u"outbox"_qs}) {
            const support::Finished dumped = support::run(u"vmail"_qs, {u"dump"_qs, folder});
            EXPECT_EQ(dumped.exitCode, 0) << dumped.errors.constData();
            for (const QJsonValue message : QJsonDocument::fromJson(dumped.output).array()) {
                EXPECT_FALSE(message[u"error"_qs].isString()) << dumped.output.constData();
                QStringList attachments;
                for (const QJsonValue attachment : message[u"attachments"_qs].toArray())
                    attachments << attachment[u"bytes"_qs].toString();
                mails.insert({message[u"subject"_qs].toString(), folder,
                              (message[u"flags"_qs].toInt() & kUnread) == 0,
                              digestOf(attachments)});
            }
        }
        return mails;
    }

    int stored() const override
    {
        int count = 0;
        for (const QString& folder : {u"Inbox"_qs, u"Outbox"_qs})
            count +=
                int(QDir(root() + u'/' + folder).entryList({u"*.mail"_qs}, QDir::Files).size());
        return count;
    }

    int storedRead() const override
    {
        const QString inbox = root() + u"/Inbox"_qs;
        int count = 0;
        for (const QString& name : QDir(inbox).entryList({u"*.mail"_qs}, QDir::Files)) {
            QFile file(inbox + u'/' + name);
            if (file.open(QIODevice::ReadOnly)
                && (QJsonDocument::fromJson(file.readAll())[u"flags"_qs].toInt() & kUnread) == 0)
                ++count;
        }
        return count;
    }

    /// The client writes a message's file anew for each save.
    std::map<QString, QString> saveStamps() const override
    {
        std::map<QString, QString> stamps;
        for (const QString& folder : {u"Inbox"_qs, u"Outbox"_qs}) {
            const QDir files(root() + u'/' + folder);
            for (const QFileInfo& file : files.entryInfoList({u"*.mail"_qs}, QDir::Files)) {
                QFile message(file.filePath());
                const QString subject =
                    message.open(QIODevice::ReadOnly)
                        ? QJsonDocument::fromJson(message.readAll())[u"subject"_qs].toString()
                        : QString();
                stamps[subject + u" ("_qs + folder + u'/' + file.fileName() + u')'] =
                    file.lastModified().toString(Qt::ISODateWithMs);
            }
        }
        return stamps;
    }

    /// As the client deletes a message: its file goes.
    void remove(const QStringList& subjects) override
    {
        const QString inbox = root() + u"/Inbox"_qs;
        for (const QString& name : QDir(inbox).entryList({u"*.mail"_qs}, QDir::Files)) {
            QFile file(inbox + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString subject =
                QJsonDocument::fromJson(file.readAll())[u"subject"_qs].toString();
            file.close();
            if (subjects.contains(subject)) {
                ASSERT_TRUE(file.remove());
            }
        }
    }

    void slow(int milliseconds) const override
    {
        QStringList arguments{u"clear"_qs};
        if (milliseconds > 0)
            arguments = {u"slow"_qs, QString::number(milliseconds)};
        ASSERT_EQ(support::run(u"vmail"_qs, arguments).exitCode, 0);
    }

private:
    static constexpr int kUnread = 1;

    static QString root()
    {
        return platform::knownFolder(platform::Folder::LocalAppData) + u"/Mail/Main Identity"_qs;
    }
};

/// The mail database of Lotus Notes, and its outgoing mail box.
class NotesMail : public PcMailStore
{
public:
    QString engineKey() const override { return u"NOTES50"_qs; }
    QString inbox() const override { return notesstore::kMailFile; }
    bool keepsLeftOutAttachments() const override { return false; }
    /// Kept in the mail database, and a copy in the outgoing mail box.
    Mails sentAs(const QString& subject, const QByteArray& attached) const override
    {
        return {{subject, notesstore::kMailFile, true, attached},
                {subject, notesstore::kMailBoxFile, true, attached}};
    }
    /// The engine sends at its close, after the answers of the run's writes.
    bool sendsAfterItsAnswer() const override { return true; }

    std::unique_ptr<syncmodel::CBaseSetup> prepare() override
    {
        m_ini = platform::knownFolder(platform::Folder::LocalAppData) + u"/Notes/Data/notes.ini"_qs;
        EXPECT_TRUE(notesstore::createDataFolder(m_ini, kUser));
        EXPECT_TRUE(platform::Registry::user().setString(u"Software\\Kavrel\\Quenlo\\Settings"_qs,
                                                         u"NotesIni"_qs, m_ini));
        auto setup = std::make_unique<syncmodel::CNotesSetup>();
        setup->SetFile(syncmodel::kEmail, notesstore::kMailFile);
        return setup;
    }

    void deliver(const QStringList& subjects) override
    {
        auto opened = notesstore::Database::open(dataFolder() + u'/' + notesstore::kMailFile);
        auto* held = std::get_if<std::shared_ptr<notesstore::Database>>(&opened);
        ASSERT_TRUE(held);
        notesstore::Database& mail = **held;
        const notesstore::Note* inbox = mail.findDesign("($Inbox)", notes::NOTE_CLASS_VIEW);
        ASSERT_TRUE(inbox);
        std::set<notes::NOTEID> entries = inbox->entries;
        std::set<notes::NOTEID> unread = mail.unread(kUser);
        for (const QString& subject : subjects) {
            std::optional<notesstore::Note> note = memo(subject);
            ASSERT_TRUE(note);
            // A new note of the database, which gives it its identity.
            note->id = 0;
            note->oid = mail.newOid();
            ASSERT_TRUE(mail.save(*note));
            entries.insert(note->id);
            unread.insert(note->id);
        }
        ASSERT_TRUE(mail.setEntries(inbox->id, entries));
        ASSERT_TRUE(mail.setUnread(kUser, unread));
    }

    Mails mails() const override
    {
        Mails mails;
        for (const QString& database : {notesstore::kMailFile, notesstore::kMailBoxFile}) {
            const support::Finished dumped =
                support::run(u"vnotes"_qs, {u"dump"_qs, u"--ini="_qs + m_ini, database});
            EXPECT_EQ(dumped.exitCode, 0) << dumped.errors.constData();
            const std::set<QString> unread = unreadOf(database);
            const QJsonArray notes = QJsonDocument::fromJson(dumped.output)[u"notes"_qs].toArray();
            for (const QJsonValue note : notes) {
                const std::optional<QString> subject = memoSubject(note.toObject());
                if (!subject)
                    continue;
                // The files' bytes, in the order of their objects.
                QStringList attachments;
                const QJsonObject objects = note[u"objects"_qs].toObject();
                std::map<int, QString> byNumber;
                for (auto object = objects.begin(); object != objects.end(); ++object)
                    byNumber[object.key().toInt()] = object.value().toString();
                for (const auto& [number, bytes] : byNumber)
                    attachments << bytes;
                const bool read = !unread.contains(note[u"noteId"_qs].toString())
                                  && !marksItselfUnread(note.toObject());
                mails.insert({*subject, database, read, digestOf(attachments)});
            }
        }
        return mails;
    }

    int stored() const override
    {
        int count = 0;
        for (const QString& database : {notesstore::kMailFile, notesstore::kMailBoxFile}) {
            const QString folder = dataFolder() + u'/' + database + u"/notes"_qs;
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                QFile file(folder + u'/' + name);
                if (file.open(QIODevice::ReadOnly)
                    && memoSubject(QJsonDocument::fromJson(file.readAll()).object()))
                    ++count;
            }
        }
        return count;
    }

    int storedRead() const override
    {
        return stored() - int(unreadOf(notesstore::kMailFile).size());
    }

    /// A database counts the saves of each of its documents.
    std::map<QString, QString> saveStamps() const override
    {
        std::map<QString, QString> stamps;
        for (const QString& database : {notesstore::kMailFile, notesstore::kMailBoxFile}) {
            const QString folder = dataFolder() + u'/' + database + u"/notes"_qs;
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                QFile file(folder + u'/' + name);
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QJsonObject note = QJsonDocument::fromJson(file.readAll()).object();
                if (const std::optional<QString> subject = memoSubject(note))
                    stamps[*subject + u" ("_qs + database + u'/' + name + u')'] =
                        QString::number(note[u"sequence"_qs].toInteger());
            }
        }
        return stamps;
    }

    void remove(const QStringList& subjects) override
    {
        auto opened = notesstore::Database::open(dataFolder() + u'/' + notesstore::kMailFile);
        auto* held = std::get_if<std::shared_ptr<notesstore::Database>>(&opened);
        ASSERT_TRUE(held);
        std::vector<notes::NOTEID> gone;
        for (const auto& [id, note] : (*held)->notes()) {
            const QJsonObject json = QJsonDocument::fromJson(notesstore::writeNote(note)).object();
            if (const std::optional<QString> subject = memoSubject(json);
                subject && subjects.contains(*subject))
                gone.push_back(id);
        }
        for (const notes::NOTEID id : gone)
            ASSERT_EQ((*held)->remove(id), notes::NOERROR);
    }

    void slow(int milliseconds) const override
    {
        for (const QString& database : {notesstore::kMailFile, notesstore::kMailBoxFile}) {
            QStringList arguments{u"clear"_qs, u"--ini="_qs + m_ini, database};
            if (milliseconds > 0)
                arguments = {u"slow"_qs, u"--ini="_qs + m_ini, database,
                             QString::number(milliseconds)};
            ASSERT_EQ(support::run(u"vnotes"_qs, arguments).exitCode, 0);
        }
    }

private:
    /// A mail that the engine saved unread before the unread table held it carries its own mark,
    /// which the engine's next Open turns into the table's entry.
    static bool marksItselfUnread(const QJsonObject& note)
    {
        for (const QJsonValue item : note[u"items"_qs].toArray()) {
            if (item[u"name"_qs].toString() == u"$MarkUnread")
                return true;
        }
        return false;
    }

    /// The subject of a mail document that is not a deletion record.
    static std::optional<QString> memoSubject(const QJsonObject& note)
    {
        if (note[u"deleted"_qs].toBool())
            return std::nullopt;
        QString form;
        QString subject;
        for (const QJsonValue item : note[u"items"_qs].toArray()) {
            if (item[u"name"_qs].toString() == u"Form")
                form = item[u"value"_qs].toString();
            else if (item[u"name"_qs].toString() == u"Subject")
                subject = item[u"value"_qs].toString();
        }
        return form == u"Memo" ? std::optional(subject) : std::nullopt;
    }

    QString dataFolder() const { return QFileInfo(m_ini).absolutePath(); }

    /// A memo delivered into the Inbox now, as the mail router leaves it.
    static std::optional<notesstore::Note> memo(const QString& subject)
    {
        const QString now =
            QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-dd'T'HH:mm:ss'.00Z'"_qs);
        const auto text = [](const char* name, const QString& value) {
            return QJsonObject{{u"name"_qs, QString::fromLatin1(name)},
                               {u"flags"_qs, 4},
                               {u"type"_qs, u"text"_qs},
                               {u"value"_qs, value}};
        };
        const auto time = [&](const char* name) {
            return QJsonObject{{u"name"_qs, QString::fromLatin1(name)},
                               {u"flags"_qs, 4},
                               {u"type"_qs, u"time"_qs},
                               {u"value"_qs, now}};
        };
        const QJsonObject note{
            {u"noteId"_qs, u"1"_qs},
            {u"unid"_qs, u"00000000000000000000000000000000"_qs},
            {u"sequence"_qs, 1},
            {u"class"_qs, 1},
            {u"modified"_qs, now},
            {u"items"_qs,
             QJsonArray{text("Form", u"Memo"_qs), text("Subject", subject),
                        text("From", u"CN=Ann Sender/O=Example"_qs),
                        QJsonObject{{u"name"_qs, u"SendTo"_qs},
                                    {u"flags"_qs, 4},
                                    {u"type"_qs, u"textlist"_qs},
                                    {u"value"_qs, QJsonArray{kUser}}},
                        time("PostedDate"), time("DeliveredDate"), text("Importance", u"2"_qs)}}};
        return notesstore::readNote(QJsonDocument(note).toJson());
    }

    /// The note ids, as the dump writes them, of the documents that the user has not read.
    std::set<QString> unreadOf(const QString& database) const
    {
        std::set<QString> ids;
        auto opened = notesstore::Database::open(dataFolder() + u'/' + database);
        const auto* held = std::get_if<std::shared_ptr<notesstore::Database>>(&opened);
        EXPECT_TRUE(held) << database.toStdString();
        if (!held)
            return ids;
        for (const notes::NOTEID id : (*held)->unread(kUser))
            ids.insert(QString::number(id, 16).toUpper());
        return ids;
    }

    static inline const QString kUser = u"CN=Ada Lovelace/O=Kavrel"_qs;
    QString m_ini;
};

/// What the users do before a round, and whose writes the round's tasks are killed in.
enum class Round {
    /// The phone received new messages, some of them read: the PC stores them in its inbox.
    kPhonesNew,
    /// The PC received new messages: the phone takes them into its inbox.
    kPcsNew,
    /// The phone's user wrote messages into its outbox: the PC sends them, and the phone keeps
    /// them among its sent ones.
    kPhonesOutbox,
    /// The phone's user deleted messages that both sides held: the PC deletes them.
    kPhonesDeletions,
    /// The phone's user read messages that both sides held unread: the PC marks them read.
    kPhonesReadMarks,
    /// The PC's user deleted messages that both sides held: the phone deletes them.
    kPcsDeletions,
};

/// When in its minute the phone's messages were received. A PC's store may keep only the minute.
enum class Dates { kOnTheMinute, kWithSeconds };

/// Whether the profile carries the messages' attachments to the PC or leaves them on the phone.
enum class Attachments { kCarried, kExcluded };

/// Where in a task the kills fall: among the round's writes of mail, or, once the PC has stored
/// the phone's outbox, among the copies that it sends of it.
enum class Kill { kInTheWrites, kInTheSend };

struct MailCase
{
    const char* name;
    std::function<std::unique_ptr<PcMailStore>()> store;
    Round round;
    Dates dates = Dates::kOnTheMinute;
    Attachments attachments = Attachments::kCarried;
    Kill kill = Kill::kInTheWrites;
};

constexpr int kMessagesEachRound = 6;
constexpr int kSlowMilliseconds = 60;
/// The kills of a case, each in a round of its own, after this many of the round's writes of
/// mail were made, and a moment later that falls while the slow side holds the call that made the
/// write, or waits before its next: also after the last write of a task.
constexpr int kKillsAfterWrites[] = {1, 3, 5};
/// Messages to the phone so small that each package of the PC carries one or two of them, so
/// that the phone's writes, slowed as the PC store's, spread over the task.
const QString kSmallMessages = u"2048"_qs;
constexpr qsizetype kPhotoBytes = 30000;
/// The phone's folders of sent messages and of those to send, as its tool names them.
const QString kSent = u"Sent"_qs;
const QString kOutbox = u"Outbox"_qs;
const QString kWholeMessages = u"1000000"_qs;

/// The messages of each subject, as a side's tool shows them.
using MailsBySubject = std::map<QString, Mails>;

MailsBySubject bySubject(const Mails& mails)
{
    MailsBySubject subjects;
    for (const Mail& mail : mails)
        subjects[mail.subject].insert(mail);
    return subjects;
}

/// What is wrong with a side after a task that may have been killed, against what it held before
/// the round and what it must hold after it: a message lost, doubled, one that no user made, or
/// one in a place or of a read state that it had neither before nor after.
std::string faultsOf(const Mails& actual, const Mails& before, const Mails& after)
{
    const MailsBySubject now = bySubject(actual);
    const MailsBySubject was = bySubject(before);
    const MailsBySubject will = bySubject(after);
    QStringList faults;
    for (const auto& [subject, mails] : was) {
        if (will.contains(subject) && !now.contains(subject))
            faults << u"lost "_qs + subject;
    }
    for (const auto& [subject, mails] : now) {
        const auto earlier = was.find(subject);
        const auto later = will.find(subject);
        if (earlier == was.end() && later == will.end()) {
            faults << u"unknown "_qs + subject;
            continue;
        }
        if (earlier != was.end() && mails == earlier->second)
            continue;
        if (later == will.end()) {
            faults << u"deleted "_qs + subject + u" holds "_qs
                          + QString::fromStdString(textOf(mails));
            continue;
        }
        // A new message may be carried in parts: its copy in the inbox before its copy sent.
        const bool isPartOfAfter =
            std::includes(later->second.begin(), later->second.end(), mails.begin(), mails.end());
        if (earlier == was.end() ? !isPartOfAfter : mails != later->second)
            faults << subject + u" holds "_qs + QString::fromStdString(textOf(mails));
    }
    return faults.join(u"; "_qs).toStdString();
}

quint32 runSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("SYNC_KILL_SEED").toUInt(&given);
    return given ? seed : quint32(QDateTime::currentMSecsSinceEpoch());
}

class MailKill : public synchtest::SynchTest, public ::testing::WithParamInterface<MailCase>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_store = GetParam().store();
        m_phone.set({u"syncml"_qs, u"version"_qs, u"1.2"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, u"wbxml"_qs});
        m_phone.set({u"syncml"_qs, u"max-message-size"_qs, kSmallMessages});
        m_phone.select();
        writeMailProfile(m_store->prepare());
    }

    void writeMailProfile(std::unique_ptr<syncmodel::CBaseSetup> engineSettings)
    {
        const QString key = m_store->engineKey();
        writeProfile([&](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kEmail, 1);
            setup.SetApplicationKey(0, syncmodel::kEmail, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kEmail, key);
            setup.SetFolderMask(0xF);
            setup.SetStartTimeText(syncmodel::kEmail, u"19000101T000000"_qs);
            setup.SetEndTimeText(syncmodel::kEmail, u"45001231T235959"_qs);
            setup.SetSizeLimits(100000, 1000000, 10000000);
            setup.SetExcludeAttachments(GetParam().attachments == Attachments::kExcluded ? 1 : 0);
            // A run after a kill may delete what the killed one added: never ask.
            setup.SetDeleteThreshold(30000);
        });
        auto synch = createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
        ASSERT_TRUE(synch);
        ASSERT_EQ(synch->Init(m_profile, 0), 0);
        engineSettings->SetModified();
        ASSERT_GE(engineSettings->Save(synch->ReadSetup(std::int16_t(SetupStream::Application1))),
                  0);
        ASSERT_EQ(synch->WriteSetup(), 0);
        synch->Term();
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
                syncml.SetServerLocURI(u"Harvane"_qs);
                syncml.GetServerStores()->SetServerDataStore(syncmodel::kEmailStore, u"Email"_qs,
                                                             kEmailObjects);
                auto& client = syncml.editBlock().clientDataStore[syncmodel::kEmailStore];
                const QString database = u"./Email"_qs;
                std::fill(std::begin(client.clientDatabase), std::end(client.clientDatabase),
                          u'\0');
                std::copy(database.utf16(), database.utf16() + database.size(),
                          client.clientDatabase);
                client.dataType = kEmailObjects;
            }));
    }

    template<typename Writes>
    void changePhone(Writes&& writes)
    {
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(state);
        virtualphone::ItemStore store(m_phone.serial());
        const phone::Code code = store.transact([&] {
            virtualphone::Editor editor(store, *state);
            return writes(store, editor) ? phone::SARV_OK : phone::ESARV_UNKNOWN_ERROR;
        });
        ASSERT_EQ(code, phone::SARV_OK);
    }

    /// New messages on the phone, in its folder of that id; each second one of the inbox read,
    /// unless all are to be `unread`.
    void addOnThePhone(const QStringList& subjects, std::uint32_t folder, bool unread = false)
    {
        changePhone([&](virtualphone::ItemStore&, virtualphone::Editor& editor) {
            for (qsizetype index = 0; index < subjects.size(); ++index) {
                virtualphone::Email mail;
                mail.isRead = folder != virtualphone::kEmailInbox || (!unread && index % 2 == 1);
                mail.from = u"bob@example.org"_qs;
                mail.to = {u"me@example.org"_qs};
                mail.subject = subjects[index];
                mail.body = u"Body of "_qs + subjects[index];
                mail.date = phone::toDateRecord(
                    QDateTime(QDate(2026, 12, 1), QTime(9, int(index), secondsOf(index)), Qt::UTC));
                // The first of a round carries a photo that goes in many pieces.
                if (index == 0)
                    mail.attachments.push_back({u"photo.jpg"_qs, u"image/jpeg"_qs, photo()});
                if (!editor.add(mail, folder))
                    return false;
            }
            return true;
        });
    }

    void deleteOnThePhone(const QStringList& subjects)
    {
        changePhone([&](virtualphone::ItemStore& store, virtualphone::Editor& editor) {
            for (const virtualphone::Item& item : store.all(virtualphone::Kind::Email)) {
                const auto& mail = std::get<virtualphone::Email>(item.content);
                if (subjects.contains(mail.subject)
                    && !editor.remove(item.place.number, item.place.kind))
                    return false;
            }
            return true;
        });
    }

    void readOnThePhone(const QStringList& subjects)
    {
        changePhone([&](virtualphone::ItemStore& store, virtualphone::Editor& editor) {
            for (virtualphone::Item& item : store.all(virtualphone::Kind::Email)) {
                auto& mail = std::get<virtualphone::Email>(item.content);
                if (!subjects.contains(mail.subject) || mail.isRead)
                    continue;
                mail.isRead = true;
                if (!editor.replace(item.place.number, item.content, item.place.folderId))
                    return false;
            }
            return true;
        });
    }

    Mails phoneMails() const
    {
        Mails mails;
        for (const QJsonValue mail : m_phone.dump(u"email"_qs)) {
            QStringList attachments;
            for (const QJsonValue attachment : mail[u"attachments"_qs].toArray())
                attachments << attachment[u"data"_qs].toString();
            mails.insert({mail[u"subject"_qs].toString(), mail[u"folder"_qs].toString(),
                          mail[u"status"_qs].toString() == u"READ", digestOf(attachments)});
        }
        return mails;
    }

    int phoneMailCount() const
    {
        virtualphone::ItemStore store(m_phone.serial());
        return store.count(virtualphone::Kind::Email);
    }

    QProcess* startTask() const
    {
        auto* task = new QProcess;
        task->setProgram(QCoreApplication::applicationDirPath() + u"/sml_task_run"_qs);
        task->setArguments({m_profile, m_phone.serial()});
        task->setProcessChannelMode(QProcess::MergedChannels);
        task->start();
        EXPECT_TRUE(task->waitForStarted());
        return task;
    }

    void taskToItsEnd() const
    {
        std::unique_ptr<QProcess> task(startTask());
        EXPECT_TRUE(task->waitForFinished(kTaskMilliseconds));
        EXPECT_EQ(task->exitCode(), 0) << task->readAll().constData();
    }

    /// A task killed `moment` ms after `reached` held; false when it ended before.
    bool killTaskWhen(const std::function<bool()>& reached, int moment) const
    {
        std::unique_ptr<QProcess> task(startTask());
        while (!reached()) {
            if (task->waitForFinished(1)) {
                // Tells a task that had nothing to do from one that ended too soon after them.
                ADD_FAILURE() << "the task ended before it could be killed, "
                              << (reached() ? "after the writes" : "short of the writes") << ": "
                              << task->readAll().constData();
                return false;
            }
        }
        if (task->waitForFinished(moment)) {
            ADD_FAILURE() << "the task ended before its moment: " << task->readAll().constData();
            return false;
        }
        ::kill(pid_t(task->processId()), SIGKILL);
        task->waitForFinished();
        return true;
    }

    /// The users' changes before round `round`, and what each side must hold after it.
    void changeForRound(int round)
    {
        const QStringList subjects = subjectsOf(round);
        switch (GetParam().round) {
        case Round::kPhonesNew:
            addOnThePhone(subjects, virtualphone::kEmailInbox);
            break;
        case Round::kPcsNew:
            m_store->deliver(subjects);
            break;
        case Round::kPhonesOutbox:
            addOnThePhone(subjects, virtualphone::kEmailOutbox);
            break;
        case Round::kPhonesDeletions:
            deleteOnThePhone(m_toChange);
            break;
        case Round::kPhonesReadMarks:
            readOnThePhone(m_toChange);
            break;
        case Round::kPcsDeletions:
            m_store->remove(m_toChange);
            break;
        }
    }

    /// A count that each write of mail of the round's tasks moves on by one, as the files of
    /// the side written show it.
    int writeCount() const
    {
        switch (GetParam().round) {
        case Round::kPcsNew:
            return phoneMailCount();
        case Round::kPhonesDeletions:
            return -m_store->stored();
        case Round::kPhonesReadMarks:
            return m_store->storedRead();
        case Round::kPcsDeletions:
            return -phoneMailCount();
        case Round::kPhonesNew:
        case Round::kPhonesOutbox:
            break;
        }
        return m_store->stored();
    }

    /// The writes of mail that a round's tasks make before the moments where they are killed.
    static int writesBeforeTheKills()
    {
        return GetParam().kill == Kill::kInTheSend ? kMessagesEachRound : 0;
    }

    /// The phone's messages, with each of the round's that the PC had sent before the kill shown
    /// in the outbox again, where it may already stand among the sent ones: the task that resumed
    /// the killed one tells the phone of it, or the task after. One that the kill left unsent
    /// stays in the outbox until the PC has sent it.
    Mails withSentOnesInTheOutbox(const Mails& phone, const Mails& pcAfterTheKill, int round) const
    {
        const QStringList subjects = subjectsOf(round);
        Mails shown;
        for (Mail mail : phone) {
            const qsizetype index = subjects.indexOf(mail.subject);
            if (index >= 0 && mail.folder == kSent) {
                const Mails sent = m_store->sentAs(mail.subject, attachedTo(index));
                if (std::includes(pcAfterTheKill.begin(), pcAfterTheKill.end(), sent.begin(),
                                  sent.end()))
                    mail.folder = kOutbox;
            }
            shown.insert(mail);
        }
        return shown;
    }

    /// The PC's store slowed by its faults, and the phone's taking of packages by its own.
    void slowBothSides(bool slow) const
    {
        m_store->slow(slow ? kSlowMilliseconds : 0);
        if (!slow)
            m_phone.clearFaults();
        else
            m_phone.fault({u"slow"_qs, QString::number(kSlowMilliseconds), u"--function"_qs,
                           u"SARVSAPutPackage"_qs});
    }

    /// Odd and even ones, which a store that rounds to two seconds keeps apart from those it
    /// cuts to the minute.
    static int secondsOf(qsizetype index)
    {
        return GetParam().dates == Dates::kWithSeconds ? int(11 + 9 * index) : 0;
    }

    /// A photo of a size that the PC takes, in pieces of the phone's small messages.
    static QByteArray photo()
    {
        QByteArray bytes(kPhotoBytes, '\0');
        for (qsizetype at = 0; at < bytes.size(); ++at)
            bytes[at] = char(at * 7919 % 251);
        return bytes;
    }

    /// Both sides get the messages that the phone's user then changes.
    void carryMessagesToChange(int round)
    {
        m_toChange = subjectsOf(round);
        addOnThePhone(m_toChange, virtualphone::kEmailInbox, true);
        taskToItsEnd();
    }

    struct Expected
    {
        Mails phone;
        Mails pc;
        /// The phone after the task after, where the PC sent its messages only once the task had
        /// its answers.
        std::optional<Mails> phoneOnceToldOfTheSending;
    };

    /// The digest of the attachments of a round's message: the first carries the photo.
    static QByteArray attachedTo(qsizetype index)
    {
        return index == 0 ? digestOf({QString::fromLatin1(photo().toBase64())}) : QByteArray();
    }

    /// The phone's messages of that subject, now in that folder.
    static Mails movedTo(const Mails& mails, const QString& subject, const QString& folder)
    {
        Mails moved;
        for (Mail mail : mails) {
            if (mail.subject == subject)
                mail.folder = folder;
            moved.insert(mail);
        }
        return moved;
    }

    /// What each side holds after a round that no kill cut.
    Expected expectedAfter(int round, const Mails& phone, const Mails& pc) const
    {
        Expected after{phone, pc};
        const QStringList subjects = subjectsOf(round);
        for (qsizetype index = 0; index < subjects.size(); ++index) {
            const QString& subject = subjects[index];
            switch (GetParam().round) {
            case Round::kPhonesNew:
                after.pc.insert({subject, m_store->inbox(), index % 2 == 1,
                                 keepsThePhoto() ? attachedTo(index) : QByteArray()});
                break;
            case Round::kPcsNew:
                after.phone.insert({subject, u"Inbox"_qs, false});
                break;
            case Round::kPhonesOutbox:
                if (m_store->sendsAfterItsAnswer()) {
                    after.phoneOnceToldOfTheSending = movedTo(
                        after.phoneOnceToldOfTheSending.value_or(after.phone), subject, kSent);
                } else {
                    after.phone = movedTo(after.phone, subject, kSent);
                }
                for (const Mail& sent : m_store->sentAs(subject, attachedTo(index)))
                    after.pc.insert(sent);
                break;
            case Round::kPhonesDeletions:
            case Round::kPcsDeletions:
                std::erase_if(after.phone,
                              [&](const Mail& mail) { return mail.subject == subject; });
                std::erase_if(after.pc, [&](const Mail& mail) { return mail.subject == subject; });
                break;
            case Round::kPhonesReadMarks:
                markRead(after.phone, subject);
                markRead(after.pc, subject);
                break;
            }
        }
        return after;
    }

    bool keepsThePhoto() const
    {
        return GetParam().attachments == Attachments::kCarried
               || m_store->keepsLeftOutAttachments();
    }

    static void markRead(Mails& mails, const QString& subject)
    {
        Mails marked;
        for (Mail mail : mails) {
            mail.read = mail.read || mail.subject == subject;
            marked.insert(mail);
        }
        mails = marked;
    }

    /// Subjects that are hard to carry: with each character that the records and the messages'
    /// headers escape, long enough to be folded, and with letters of the client's code page
    /// beyond ASCII.
    static QStringList subjectsOf(int round)
    {
        const QString hard[] = {
            QString(),
            u"; a,b\\c:d \"e\" =?x?= <f@g>"_qs,
            u" "_qs + QString(90, u'w').replace(13, 1, u' ').replace(61, 1, u' '),
            u" Grüße, Œuvre — «déjà» €"_qs,
        };
        QStringList subjects;
        for (int n = 0; n < kMessagesEachRound; ++n)
            subjects << u"Round %1 message %2"_qs.arg(round).arg(n) + hard[n % std::size(hard)];
        return subjects;
    }

    /// A slow run, as after a lost anchor, in which the phone gives every message it holds: as
    /// Python's reader of mail takes their bytes, they are the phone's messages, each once, and
    /// the run pairs each with its copy on the PC, so that neither side changes.
    void expectASlowRunToPairEveryMessage()
    {
        expectASlowRunToLeave(phoneMails(), m_store->mails(), {});
    }

    /// A slow run, which leaves the phone and the PC with those messages and saves none again on
    /// the PC but those of the subjects, which it may.
    void expectASlowRunToLeave(const Mails& phone, const Mails& pc, const QStringList& mayBeSaved)
    {
        const std::map<QString, QString> saved = m_store->saveStamps();
        ASSERT_TRUE(smlservertest::forgetClientAnchors(m_profile, {syncmodel::kEmailStore}));
        // Each message whole in one item, for the reader.
        m_phone.set({u"syncml"_qs, u"max-message-size"_qs, kWholeMessages});
        smlservertest::AgentTransport transport(m_phone.wideSerial(), kSyncML12, true);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults results =
            smlservertest::runTask(m_profile, transport, sink.get());
        EXPECT_TRUE(std::ranges::all_of(results.inOrder, [](std::int64_t result) {
            return result == 0;
        })) << sink->reports.join(u'\n').toStdString();

        QStringList given;
        for (const QJsonValue mail : m_phone.dump(u"email"_qs))
            given << mail[u"subject"_qs].toString() + u" | "_qs + mail[u"from"_qs].toString();
        given.sort();
        EXPECT_EQ(readByPython(smlservertest::mailItems(transport.received())), given);
        EXPECT_EQ(textOf(phoneMails()), textOf(phone)) << "the phone";
        EXPECT_EQ(textOf(m_store->mails()), textOf(pc)) << "the PC";
        EXPECT_EQ(savedAgain(saved, m_store->saveStamps(), mayBeSaved), "") << "the PC";
    }

    /// The messages of `before` whose stamps `after` holds otherwise, or not at all, but those
    /// of the subjects.
    static std::string savedAgain(const std::map<QString, QString>& before,
                                  const std::map<QString, QString>& after,
                                  const QStringList& mayBeSaved)
    {
        QStringList again;
        for (const auto& [message, stamp] : before) {
            const auto now = after.find(message);
            const QString subject = message.left(message.lastIndexOf(u" ("_qs));
            if ((now == after.end() || now->second != stamp) && !mayBeSaved.contains(subject))
                again << message;
        }
        return again.join(u", "_qs).toStdString();
    }

    static QStringList readByPython(const QByteArrayList& messages)
    {
        QStringList paths;
        for (qsizetype index = 0; index < messages.size(); ++index)
            paths << support::writeFile(support::scratchPath(u"message-%1.eml"_qs.arg(index)),
                                        messages[index]);
        QStringList read =
            support::readWithPython(kMailReader, paths).split(u'\n', Qt::SkipEmptyParts);
        read.sort();
        return read;
    }

    support::VirtualPhone m_phone;
    std::unique_ptr<PcMailStore> m_store;
    /// The messages that the phone's user deletes, or reads, in a round that changes them.
    QStringList m_toChange;

private:
    static constexpr std::uint16_t kEmailObjects = 0x400;
    static constexpr std::int16_t kSyncML12 = 0x12;
};

} // namespace

TEST_P(MailKill, ATaskKilledWhileItWritesMailLosesAndDoublesNothingAndTheNextCarriesAll)
{
    const quint32 seed = runSeed();
    std::printf("seed %u (SYNC_KILL_SEED=%u repeats these moments)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    int round = 0;
    for (const int writes : kKillsAfterWrites) {
        const int killedAfter = writes + writesBeforeTheKills();
        SCOPED_TRACE("killed after " + std::to_string(killedAfter) + " writes");
        ++round;
        if (GetParam().round == Round::kPhonesDeletions
            || GetParam().round == Round::kPhonesReadMarks
            || GetParam().round == Round::kPcsDeletions)
            carryMessagesToChange(round);
        changeForRound(round);
        const Mails phoneBefore = phoneMails();
        const Mails pcBefore = m_store->mails();
        const Expected after = expectedAfter(round, phoneBefore, pcBefore);

        slowBothSides(true);
        const int written = writeCount();
        const int moment = int(random.bounded(kSlowMilliseconds));
        ASSERT_TRUE(killTaskWhen([&] { return writeCount() - written >= killedAfter; }, moment));
        slowBothSides(false);
        const Mails pcAfterTheKill = m_store->mails();
        EXPECT_EQ(faultsOf(phoneMails(), phoneBefore, after.phone), "") << "the phone";
        EXPECT_EQ(faultsOf(pcAfterTheKill, pcBefore, after.pc), "") << "the PC";

        taskToItsEnd();
        EXPECT_EQ(textOf(withSentOnesInTheOutbox(phoneMails(), pcAfterTheKill, round)),
                  textOf(after.phone))
            << "the phone";
        EXPECT_EQ(textOf(m_store->mails()), textOf(after.pc)) << "the PC";
        if (after.phoneOnceToldOfTheSending) {
            taskToItsEnd();
            EXPECT_EQ(textOf(phoneMails()), textOf(*after.phoneOnceToldOfTheSending))
                << "the phone, told of the sending";
            EXPECT_EQ(textOf(m_store->mails()), textOf(after.pc)) << "the PC, once sent";
        }
        std::printf("round %d: killed %d ms after %d writes\n", round, moment, killedAfter);
        if (HasFailure())
            return;
    }
    expectASlowRunToPairEveryMessage();
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, MailKill,
    ::testing::Values(
        MailCase{"MailClientPhonesNew", [] { return std::make_unique<MailClient>(); },
                 Round::kPhonesNew},
        MailCase{"MailClientPcsNew", [] { return std::make_unique<MailClient>(); }, Round::kPcsNew},
        MailCase{"MailClientPhonesDeletions", [] { return std::make_unique<MailClient>(); },
                 Round::kPhonesDeletions},
        MailCase{"NotesPhonesNew", [] { return std::make_unique<NotesMail>(); }, Round::kPhonesNew},
        MailCase{"NotesPhonesOutbox", [] { return std::make_unique<NotesMail>(); },
                 Round::kPhonesOutbox},
        MailCase{"NotesPhonesOutboxKilledInTheSend", [] { return std::make_unique<NotesMail>(); },
                 Round::kPhonesOutbox, Dates::kOnTheMinute, Attachments::kCarried,
                 Kill::kInTheSend},
        MailCase{"NotesPcsNew", [] { return std::make_unique<NotesMail>(); }, Round::kPcsNew},
        MailCase{"NotesPhonesDeletions", [] { return std::make_unique<NotesMail>(); },
                 Round::kPhonesDeletions},
        MailCase{"MailClientPhonesReadMarks", [] { return std::make_unique<MailClient>(); },
                 Round::kPhonesReadMarks},
        MailCase{"NotesPhonesReadMarks", [] { return std::make_unique<NotesMail>(); },
                 Round::kPhonesReadMarks},
        MailCase{"MailClientPcsDeletions", [] { return std::make_unique<MailClient>(); },
                 Round::kPcsDeletions},
        MailCase{"NotesPcsDeletions", [] { return std::make_unique<NotesMail>(); },
                 Round::kPcsDeletions},
        MailCase{"MailClientPhonesNewWithSeconds", [] { return std::make_unique<MailClient>(); },
                 Round::kPhonesNew, Dates::kWithSeconds},
        MailCase{"MailClientPhonesNewWithSecondsAttachmentsExcluded",
                 [] { return std::make_unique<MailClient>(); }, Round::kPhonesNew,
                 Dates::kWithSeconds, Attachments::kExcluded},
        MailCase{"NotesPhonesNewWithSeconds", [] { return std::make_unique<NotesMail>(); },
                 Round::kPhonesNew, Dates::kWithSeconds},
        MailCase{"NotesPhonesNewWithSecondsAttachmentsExcluded",
                 [] { return std::make_unique<NotesMail>(); }, Round::kPhonesNew,
                 Dates::kWithSeconds, Attachments::kExcluded}),
    [](const auto& info) { return std::string(info.param.name); });

/// The mail client's engine writes each attachment from the phone into a file of its own for the
/// client to read, and removes it once saved.
using MailKillInTheFirstSave = MailKill;

TEST_P(MailKillInTheFirstSave, LeavesThePhotoOfTheMessageOnlyUntilTheNextTaskWhichCarriesItOnce)
{
    addOnThePhone(subjectsOf(1), virtualphone::kEmailInbox);
    const Mails phoneBefore = phoneMails();
    const Mails pcBefore = m_store->mails();
    const Expected after = expectedAfter(1, phoneBefore, pcBefore);
    slowBothSides(true);
    ASSERT_TRUE(killTaskWhen([] { return !support::temporaryFiles().isEmpty(); }, 0));
    slowBothSides(false);
    EXPECT_EQ(faultsOf(phoneMails(), phoneBefore, after.phone), "") << "the phone";
    EXPECT_EQ(faultsOf(m_store->mails(), pcBefore, after.pc), "") << "the PC";
    ASSERT_FALSE(support::temporaryFiles().isEmpty()) << "the kill came after the save";

    taskToItsEnd();
    EXPECT_EQ(textOf(phoneMails()), textOf(after.phone)) << "the phone";
    EXPECT_EQ(textOf(m_store->mails()), textOf(after.pc)) << "the PC";
    EXPECT_EQ(support::temporaryFiles().join(u' ').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Rounds, MailKillInTheFirstSave,
                         ::testing::Values(MailCase{"MailClientPhonesNew",
                                                    [] { return std::make_unique<MailClient>(); },
                                                    Round::kPhonesNew}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Messages that each side received cross to the other, and a run that reads the mail afresh, as
/// after the phone's anchor was lost, pairs each with its copy and saves none again.
using MailAfresh = MailKill;

TEST_P(MailAfresh, PairsEveryMessageWithItsCopyAndSavesNoneAgain)
{
    addOnThePhone(subjectsOf(1), virtualphone::kEmailInbox);
    m_store->deliver(subjectsOf(2));
    const Mails phoneBefore = phoneMails();
    const Mails pcBefore = m_store->mails();
    Expected after = expectedAfter(1, phoneBefore, pcBefore);
    for (const QString& subject : subjectsOf(2))
        after.phone.insert({subject, u"Inbox"_qs, false});
    taskToItsEnd();
    ASSERT_EQ(textOf(phoneMails()), textOf(after.phone)) << "the phone";
    ASSERT_EQ(textOf(m_store->mails()), textOf(after.pc)) << "the PC";
    expectASlowRunToPairEveryMessage();
}

/// A message that the phone's user read after it crossed: a run afresh carries that it was read
/// to the PC, and saves no other message there again.
TEST_P(MailAfresh, CarriesAMessageReadOnThePhoneAndSavesNoOtherAgain)
{
    m_store->deliver(subjectsOf(1));
    taskToItsEnd();
    const QString read = subjectsOf(1).front();
    ASSERT_NO_FATAL_FAILURE(readOnThePhone({read}));
    const Mails phone = phoneMails();
    Mails pc = m_store->mails();
    markRead(pc, read);
    expectASlowRunToLeave(phone, pc, {read});
}

INSTANTIATE_TEST_SUITE_P(
    Stores, MailAfresh,
    ::testing::Values(
        MailCase{"MailClient", [] { return std::make_unique<MailClient>(); }, Round::kPhonesNew},
        MailCase{"Notes", [] { return std::make_unique<NotesMail>(); }, Round::kPhonesNew}),
    [](const auto& info) { return std::string(info.param.name); });
