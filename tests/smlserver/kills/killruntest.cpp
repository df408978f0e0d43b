// Tasks of Synch.Control in a process of their own, between the virtual phone's SyncML client
// and the PC's card and event files, killed at twenty random moments of a sync of 2,000 contacts
// and 2,000 events: while the server negotiates, while the synchronizer reads and matches, while
// the engines write and while the changes go to the phone. Each kill is followed by a task that
// resumes the work and runs to its end. Before each round after the first, each side adds
// entries, changes the numbers and the times of some of both sides' entries and deletes others;
// after a killed task of such a round, the phone's user changes a few of the newest entries that
// the phone holds, and renames some, before the task that resumes, which must carry the change.
// The later rounds begin afresh, as after a lost anchor, so that a kill falls into the matching
// of every entry with its copy; those rounds delete nothing, since a run afresh deletes nothing.
// After every task both sides are read by their own tools, the phone by its dump and the PC's
// cards by python3-vobject: no entry lost, none doubled, no edit reverted and no value that no
// user gave; after a task that ran to its end, both hold every entry once, as its user last left
// it; at the end, a task without changes changes nothing. The moments and the entries edited come
// from a seed that is printed; SYNC_KILL_SEED repeats a run's choices. Without kills, a run and a
// slow run after the users' edits carry every edit.

#include "smlserver/support/profile.h"
#include "smlserver/support/wiremessages.h"

#include "smlserver/wholerun/pcfolders.h"
#include "synch/synchfixture.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"
#include "support/surroundings.h"
#include "support/wait.h"
#include "virtualphone/content/editor.h"
#include "virtualphone/core/phonestore.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"

#include "phone/api/contacts.h"
#include "phone/api/conversions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace {

/// Each side begins with this many contacts and as many events of its own.
constexpr int kEachSide = 1000;
constexpr int kKills = 20;
/// A task that ends before its moment is no kill: the rounds go on until there were enough.
constexpr int kMostRounds = 40;
/// After the first round, each side gains this many contacts and events before each round.
constexpr int kAddedEachRound = 50;
/// Before each round after the first, each side's user changes the contact and the event of this
/// many numbers of each side's entries, and deletes those of as many others, except afresh.
constexpr int kChangedEachRound = 5;
constexpr int kDeletedEachRound = 3;
/// The kills after the first that fall into rounds of edits; the later rounds begin afresh, with
/// both anchors lost, and compare every entry of both sides.
constexpr int kKillsOfEdits = 7;
/// After a killed task of a round of edits, the phone's user changes the contacts and events of
/// this many numbers before the next task; their values are those of a round this much later.
constexpr int kEditedAfterTheKill = 2;
constexpr int kAfterTheKillRounds = 50;
constexpr int kEarliestKillMilliseconds = 50;
/// The latest moment of a kill in a kind of round, until a task of that kind showed its length.
constexpr int kFirstLatestKillMilliseconds = 8000;
constexpr int kTaskMilliseconds = 300'000;

/// Prints, as JSON, [name, value] for each card ("given family" and its numbers) and each event
/// (its summary and start in UTC) of a folder's cards, as python3-vobject reads them. The store's
/// cards are its ".vcf" files: a task killed while it saved a card may leave the new card beside
/// the card's file, under a name of its own, and that is no card of the store.
const QString kReadFiles = uR"(
import datetime, json, os, sys, vobject
entries = []
for name in os.listdir(sys.argv[1]):
    if not name.endswith('.vcf'):
        continue
    entry = vobject.readOne(open(os.path.join(sys.argv[1], name), encoding='utf-8').read())
    if entry.name == 'VCARD':
        entries.append([(entry.n.value.given + ' ' + entry.n.value.family).strip(),
                        ','.join(sorted(tel.value for tel in entry.contents.get('tel', [])))])
    else:
        start = entry.dtstart.value
        if start.tzinfo is not None:
            start = start.astimezone(datetime.timezone.utc).replace(tzinfo=None)
        entries.append([entry.summary.value, start.strftime('%Y-%m-%dT%H:%M:%SZ')])
print(json.dumps(entries))
)"_qs;

QDateTime eventStart(int n)
{
    return QDateTime(QDate(2027, 2, 1).addDays(n), QTime(9, 0), Qt::UTC);
}

QString vCalendarTime(const QDateTime& time)
{
    return time.toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

QString isoTime(const QDateTime& time)
{
    return time.toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_qs);
}

/// A contact's first number: the code 00, which no round has, the side (1 the phone, 2 the PC)
/// and the contact.
QString number(int side, int n)
{
    return u"+358400%1%2"_qs.arg(side).arg(n, 4, 10, QChar(u'0'));
}

/// The number that a user gave a contact in a round: the round, the side that made the contact
/// and the contact.
QString changedNumber(int round, int side, int n)
{
    return u"+3584%1%2%3"_qs.arg(round, 2, 10, QChar(u'0')).arg(side).arg(n, 4, 10, QChar(u'0'));
}

/// The start that a user gave an event in a round: its own hour of the day.
QDateTime changedStart(int round, int n)
{
    return eventStart(n).addSecs(3600 * (1 + round % 8));
}

/// The entries of a side, by name, with a value that a sync must carry unchanged.
using Entries = std::multimap<QString, QString>;

enum Side { kPhone = 1, kPc = 2 };

/// What a side's users did in the round under way, and what the side must hold after any task.
struct RoundOfSide
{
    std::set<QString> mustHold;
    /// Changed by this side's user: the side holds the new value.
    std::set<QString> changedHere;
    /// Deleted by this side's user: the side holds it no more.
    std::set<QString> deletedHere;
    /// Deleted by the other side's user: the side may hold it until a task carries the deletion.
    std::set<QString> deletedThere;
};

/// The edits of one round, by both sides.
struct RoundEdits
{
    std::map<Side, std::set<QString>> changed;
    std::map<Side, std::set<QString>> deleted;
    /// The value of each entry edited in the round as it was before.
    std::map<QString, QString> before;
};

quint32 runSeed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("SYNC_KILL_SEED").toUInt(&given);
    return given ? seed : quint32(QDateTime::currentMSecsSinceEpoch());
}

class KillRun : public smlservertest::PcFoldersTest
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set({u"syncml"_qs, u"version"_qs, u"1.2"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, u"wbxml"_qs});
        m_phone.set({u"limit"_qs, u"events"_qs, u"0"_qs});
        m_phone.select();
        // A run after a kill may delete what the killed one added: never ask.
        setUpPcFolders(30000, u"./Contacts"_qs, u"./Calendar"_qs);
        if (HasFatalFailure())
            return;
        addOnBothSides(0, entriesEachSide());
        ASSERT_EQ(phoneEntries().size(), std::size_t(2 * entriesEachSide()));
    }

    /// How many contacts and events of its own each side begins with.
    virtual int entriesEachSide() const { return kEachSide; }

    /// Gives each side the contacts and events numbered `first` to `first + count - 1`.
    void addOnBothSides(int first, int count)
    {
        QByteArray cards;
        QByteArray events = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
        for (int n = first; n < first + count; ++n) {
            const QString start = vCalendarTime(eventStart(n));
            const QString end = vCalendarTime(eventStart(n).addSecs(3600));
            cards += u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone%1;Given\r\nTEL;CELL:%2\r\n"
                     "END:VCARD\r\n"_qs.arg(n)
                         .arg(number(1, n))
                         .toUtf8();
            events += u"BEGIN:VEVENT\r\nSUMMARY:Phone meeting %1\r\nDTSTART:%2\r\nDTEND:%3\r\n"
                      "END:VEVENT\r\n"_qs.arg(n)
                          .arg(start, end)
                          .toUtf8();
            support::writeFile(m_pcContacts + u"/p%1.vcf"_qs.arg(n),
                               u"BEGIN:VCARD\r\nVERSION:2.1\r\nUID:p%1\r\nN:Pc%1;Given\r\n"
                               "TEL;CELL:%2\r\nEND:VCARD\r\n"_qs.arg(n)
                                   .arg(number(2, n))
                                   .toUtf8());
            support::writeFile(m_pcEvents + u"/q%1.vcf"_qs.arg(n),
                               u"BEGIN:VEVENT\r\nUID:q%1\r\nSUMMARY:Pc meeting %1\r\nDTSTART:%2\r\n"
                               "DTEND:%3\r\nEND:VEVENT\r\n"_qs.arg(n)
                                   .arg(start, end)
                                   .toUtf8());
            m_expected[phoneName(n)] = number(1, n);
            m_expected[pcName(n)] = number(2, n);
            m_expected[u"Phone meeting %1"_qs.arg(n)] = isoTime(eventStart(n));
            m_expected[u"Pc meeting %1"_qs.arg(n)] = isoTime(eventStart(n));
            m_phoneOwn.insert(phoneName(n));
            m_phoneOwn.insert(u"Phone meeting %1"_qs.arg(n));
            m_pcOwn.insert(pcName(n));
            m_pcOwn.insert(u"Pc meeting %1"_qs.arg(n));
        }
        m_phone.importData(u"vcf"_qs, cards);
        m_phone.importData(u"vcs"_qs, events + "END:VCALENDAR\r\n");
        m_entryCount = first + count;
    }

    static QString phoneName(int n) { return u"Given Phone%1"_qs.arg(n); }
    static QString pcName(int n) { return u"Given Pc%1"_qs.arg(n); }
    static QString contactName(Side origin, int n)
    {
        return origin == kPhone ? phoneName(n) : pcName(n);
    }
    static QString eventName(Side origin, int n)
    {
        return (origin == kPhone ? u"Phone meeting %1"_qs : u"Pc meeting %1"_qs).arg(n);
    }

    /// Before a round, each side changes the contacts and events of a few numbers, its own and the
    /// other side's alike, and, with `deleting`, deletes those of a few others; no number is
    /// edited by both sides. The expected entries follow.
    RoundEdits editOnBothSides(int round, QRandomGenerator& random, bool deleting)
    {
        std::set<int> taken;
        const auto pick = [&](int count) {
            std::vector<int> numbers;
            while (int(numbers.size()) < count) {
                const int n = int(random.bounded(m_entryCount));
                if (!m_gone.contains(n) && !m_renamed.contains(n) && taken.insert(n).second)
                    numbers.push_back(n);
            }
            return numbers;
        };
        RoundEdits edits;
        std::map<Side, std::vector<int>> changed{{kPhone, pick(kChangedEachRound)},
                                                 {kPc, pick(kChangedEachRound)}};
        std::map<Side, std::vector<int>> deleted{{kPhone, pick(deleting ? kDeletedEachRound : 0)},
                                                 {kPc, pick(deleting ? kDeletedEachRound : 0)}};
        for (const Side side : {kPhone, kPc}) {
            for (const int n : changed[side]) {
                for (const Side origin : {kPhone, kPc}) {
                    expectChange(edits, side, contactName(origin, n),
                                 changedNumber(round, origin, n));
                    expectChange(edits, side, eventName(origin, n),
                                 isoTime(changedStart(round, n)));
                }
            }
            for (const int n : deleted[side]) {
                m_gone.insert(n);
                for (const Side origin : {kPhone, kPc}) {
                    for (const QString& name : {contactName(origin, n), eventName(origin, n)})
                        expectDeletion(edits, side, name);
                }
            }
        }
        editOnPhone(round, changed[kPhone], deleted[kPhone]);
        editOnPc(round, changed[kPc], deleted[kPc]);
        return edits;
    }

    /// After a killed task of a round of edits, the phone's user changes the contacts and events
    /// of a few numbers that the phone holds on both sides' behalf, the newest first, as those
    /// are what the killed task may have carried, and gives those of the first new names as well,
    /// so that nothing of their content tells them: the next task must carry the change.
    void editOnPhoneAfterTheKill(int round, QRandomGenerator& random)
    {
        virtualphone::ItemStore store(m_phone.serial());
        const std::map<QString, virtualphone::Item> items = phoneItemsByName(store);
        std::vector<int> held;
        for (int n = m_entryCount - 1; n >= 0; --n) {
            const bool holdsAll = std::ranges::all_of(std::array{kPhone, kPc}, [&](Side origin) {
                return items.contains(contactName(origin, n))
                       && items.contains(eventName(origin, n));
            });
            if (holdsAll)
                held.push_back(n);
        }
        const int newest = std::min<int>(int(held.size()), kEditedAfterTheKill * 4);
        std::vector<int> changed;
        while (int(changed.size()) < std::min(newest, kEditedAfterTheKill)) {
            const int n = held[random.bounded(newest)];
            if (std::ranges::find(changed, n) == changed.end())
                changed.push_back(n);
        }
        // A round code of its own, so that the values differ from those of the round's edits.
        const int code = round + kAfterTheKillRounds;
        RoundEdits edits;
        for (const int n : changed) {
            for (const Side origin : {kPhone, kPc}) {
                expectChange(edits, kPhone, contactName(origin, n), changedNumber(code, origin, n));
                expectChange(edits, kPhone, eventName(origin, n), isoTime(changedStart(code, n)));
            }
        }
        editOnPhone(code, changed, {});
        if (changed.empty())
            return;
        for (const Side origin : {kPhone, kPc})
            renameOnPhone(origin, changed.front());
    }

    /// The phone's user gives the contact and the event of number `n` that `origin` made new
    /// names; they keep their numbers and times. No later round edits that number.
    void renameOnPhone(Side origin, int n)
    {
        const QString family =
            u"Renamed%1%2"_qs.arg(origin == kPhone ? u"Phone"_qs : u"Pc"_qs).arg(n);
        const QString subject =
            u"Renamed %1 meeting %2"_qs.arg(origin == kPhone ? u"phone"_qs : u"PC"_qs).arg(n);
        const QString contact = contactName(origin, n);
        const QString event = eventName(origin, n);
        renameExpected(contact, u"Given "_qs + family);
        renameExpected(event, subject);
        m_renamed.insert(n);
        changeOnPhone(contact, [&](virtualphone::Item& item) {
            for (virtualphone::Field& field :
                 std::get<virtualphone::Contact>(item.content).fields) {
                if (field.subType == phone::field::kLastName)
                    field.value = family;
            }
        });
        changeOnPhone(event, [&](virtualphone::Item& item) {
            for (virtualphone::Field& field :
                 std::get<virtualphone::CalendarEntry>(item.content).fields) {
                if (field.subType == phone::field::kSubject)
                    field.value = subject;
            }
        });
    }

    /// Both sides must hold the entry under its new name, with its value, and not the old one.
    void renameExpected(const QString& old, const QString& renamed)
    {
        m_expected[renamed] = m_expected[old];
        m_expected.erase(old);
        for (std::set<QString>* own : {&m_phoneOwn, &m_pcOwn}) {
            if (own->erase(old))
                own->insert(renamed);
        }
    }

    /// The phone's user changes the one item of that name as `change` says.
    template<typename Change>
    void changeOnPhone(const QString& name, Change&& change)
    {
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(state);
        virtualphone::ItemStore store(m_phone.serial());
        const phone::Code code = store.transact([&] {
            virtualphone::Editor editor(store, *state);
            std::map<QString, virtualphone::Item> items = phoneItemsByName(store);
            const auto found = items.find(name);
            if (found == items.end())
                return phone::ESARV_UNKNOWN_ERROR;
            change(found->second);
            return editor.replace(found->second.place.number, found->second.content,
                                  found->second.place.folderId)
                       ? phone::SARV_OK
                       : phone::ESARV_UNKNOWN_ERROR;
        });
        ASSERT_EQ(code, phone::SARV_OK) << name.toStdString();
    }

    void expectChange(RoundEdits& edits, Side side, const QString& name, const QString& value)
    {
        edits.before[name] = m_expected[name];
        edits.changed[side].insert(name);
        m_expected[name] = value;
    }

    void expectDeletion(RoundEdits& edits, Side side, const QString& name)
    {
        edits.before[name] = m_expected[name];
        edits.deleted[side].insert(name);
        m_expected.erase(name);
        m_phoneOwn.erase(name);
        m_pcOwn.erase(name);
    }

    /// The phone's user gives the contacts and events of `changed` the round's numbers and times
    /// and deletes those of `deleted`, those that `origins` made.
    void editOnPhone(int round, const std::vector<int>& changed, const std::vector<int>& deleted,
                     const std::vector<Side>& origins = {kPhone, kPc})
    {
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(state);
        virtualphone::ItemStore store(m_phone.serial());
        const phone::Code code = store.transact([&] {
            virtualphone::Editor editor(store, *state);
            std::map<QString, virtualphone::Item> items = phoneItemsByName(store);
            const auto edit = [&](const QString& name, auto&& change) {
                const auto found = items.find(name);
                EXPECT_NE(found, items.end()) << name.toStdString();
                return found != items.end() && change(found->second);
            };
            bool done = true;
            for (const Side origin : origins) {
                for (const int n : changed) {
                    done = done && edit(contactName(origin, n), [&](virtualphone::Item& item) {
                               auto& contact = std::get<virtualphone::Contact>(item.content);
                               for (virtualphone::Field& field : contact.fields) {
                                   if (field.text().startsWith(u'+'))
                                       field.value = changedNumber(round, origin, n);
                               }
                               return bool(editor.replace(item.place.number, item.content,
                                                          item.place.folderId));
                           });
                    done = done && edit(eventName(origin, n), [&](virtualphone::Item& item) {
                               auto& event = std::get<virtualphone::CalendarEntry>(item.content);
                               const QDateTime start = changedStart(round, n);
                               event.start = phone::toDateRecord(start);
                               event.end = phone::toDateRecord(start.addSecs(3600));
                               return bool(editor.replace(item.place.number, item.content,
                                                          item.place.folderId));
                           });
                }
                for (const int n : deleted) {
                    for (const QString& name : {contactName(origin, n), eventName(origin, n)}) {
                        done = done && edit(name, [&](const virtualphone::Item& item) {
                                   return bool(editor.remove(item.place.number, item.place.kind));
                               });
                    }
                }
            }
            return done ? phone::SARV_OK : phone::ESARV_UNKNOWN_ERROR;
        });
        ASSERT_EQ(code, phone::SARV_OK);
    }

    /// The phone's contacts and events by the names that its dump shows.
    static std::map<QString, virtualphone::Item> phoneItemsByName(virtualphone::ItemStore& store)
    {
        std::map<QString, virtualphone::Item> items;
        for (const virtualphone::Kind kind :
             {virtualphone::Kind::Contact, virtualphone::Kind::CalendarEntry}) {
            for (virtualphone::Item& item : store.all(kind)) {
                if (const auto* contact = std::get_if<virtualphone::Contact>(&item.content))
                    items[contact->displayName().trimmed()] = item;
                else if (const auto* event =
                             std::get_if<virtualphone::CalendarEntry>(&item.content))
                    items[virtualphone::textOf(event->fields, phone::field::kSubject).trimmed()] =
                        item;
            }
        }
        return items;
    }

    /// The PC's user does the same to the card and event files.
    void editOnPc(int round, const std::vector<int>& changed, const std::vector<int>& deleted)
    {
        const std::map<QString, QString> files = pcFilesByName();
        const auto fileOf = [&](const QString& name) {
            const auto found = files.find(name);
            EXPECT_NE(found, files.end()) << name.toStdString();
            return found == files.end() ? QString() : found->second;
        };
        for (const Side origin : {kPhone, kPc}) {
            for (const int n : changed) {
                const QDateTime start = changedStart(round, n);
                changeValues(fileOf(contactName(origin, n)),
                             {{u"TEL"_qs, changedNumber(round, origin, n)}});
                changeValues(fileOf(eventName(origin, n)),
                             {{u"DTSTART"_qs, vCalendarTime(start)},
                              {u"DTEND"_qs, vCalendarTime(start.addSecs(3600))}});
            }
            for (const int n : deleted) {
                for (const QString& name : {contactName(origin, n), eventName(origin, n)})
                    EXPECT_TRUE(QFile::remove(fileOf(name))) << name.toStdString();
            }
        }
    }

    /// Each card's "given family" and each event's summary, with the file that holds it.
    std::map<QString, QString> pcFilesByName() const
    {
        std::map<QString, QString> files;
        for (const auto& [path, bytes] : pcFiles()) {
            for (const QString& line : QString::fromUtf8(bytes).split(u"\r\n"_qs)) {
                const QString value = line.section(u':', 1);
                if (line.startsWith(u"N:"_qs) || line.startsWith(u"N;"_qs)) {
                    const QStringList parts = value.split(u';');
                    files[(parts.value(1) + u' ' + parts.value(0)).trimmed()] = path;
                } else if (line.startsWith(u"SUMMARY"_qs)) {
                    files[value] = path;
                }
            }
        }
        return files;
    }

    /// The file's lines of the properties named get new values; each line keeps its parameters,
    /// as a PC's organiser writes its fields in the form that it always does.
    static void changeValues(const QString& path, const std::map<QString, QString>& values)
    {
        ASSERT_FALSE(path.isEmpty());
        QStringList lines = QString::fromUtf8(support::readFile(path)).split(u"\r\n"_qs);
        for (QString& line : lines) {
            const QString head = line.section(u':', 0, 0);
            const auto value = values.find(head.section(u';', 0, 0));
            if (value != values.end())
                line = head + u':' + value->second;
        }
        support::writeFile(path, lines.join(u"\r\n"_qs).toUtf8());
    }

    /// Both anchors forgotten: the next task compares every entry of both sides.
    void loseTheAnchors() const
    {
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
                for (int store : {0, 1}) {
                    auto& anchor = syncml.editBlock().clientDataStore[store].clientAnchor;
                    std::fill(std::begin(anchor), std::end(anchor), u'\0');
                }
            }));
    }

    QProcess* startTask(
        const QStringList& options = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) const
    {
        auto* task = new QProcess;
        task->setProcessEnvironment(environment);
        task->setProgram(QCoreApplication::applicationDirPath() + u"/sml_task_run"_qs);
        task->setArguments(QStringList{m_profile, m_phone.serial()} + options);
        task->setProcessChannelMode(QProcess::MergedChannels);
        task->start();
        EXPECT_TRUE(task->waitForStarted());
        return task;
    }

    /// A task killed after `moment` ms; false when it had ended by itself before, and then in
    /// `ended` how long it took.
    bool killTaskAfter(int moment, qint64& ended) const
    {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProcess> task(startTask());
        if (task->waitForFinished(moment)) {
            ended = clock.elapsed();
            EXPECT_EQ(task->exitCode(), 0) << task->readAll().constData();
            return false;
        }
        ::kill(pid_t(task->processId()), SIGKILL);
        task->waitForFinished();
        return true;
    }

    /// A task killed at the moment that the phone's answers to the PC's changes have come in,
    /// before the PC has taken them in.
    void taskKilledTakingAnswers() const
    {
        expectKilled(startTask({u"--killed-taking-answers"_qs}));
    }

    /// A task killed once the phone has taken the package that closes the session and kept its
    /// new anchors.
    void taskKilledOnceThePhoneEnded() const
    {
        expectKilled(startTask({u"--killed-once-the-phone-ended"_qs}));
    }

    /// A task killed as the package that closes the session is about to go to the phone, which
    /// keeps the anchors of the session before.
    void taskKilledBeforeThePhoneEnded() const
    {
        expectKilled(startTask({u"--killed-before-the-phone-ended"_qs}));
    }

    /// A task killed as it is about to write its first change, once it has saved its shadow.
    void taskKilledWriting() const { expectKilled(startTask({u"--killed-writing"_qs})); }

    /// A task killed once the PC's store has saved a card that holds the line, before the task
    /// has kept the card's id.
    void taskKilledOnceThePcSaved(const QString& line) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"SYNCH_TEST_KILLED_SAVED"_qs, line);
        expectKilled(startTask({}, environment));
    }

    /// A task killed while the PC's store saves the card of that name, once the new card is
    /// written beside the card's file and before it takes the file's place.
    void taskKilledSavingTheCardOf(const QString& name) const
    {
        const QString file = pcFilesByName()[name];
        ASSERT_FALSE(file.isEmpty()) << name.toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"SYNCH_TEST_KILLED_SAVING"_qs, QFileInfo(file).completeBaseName());
        expectKilled(startTask({}, environment));
    }

    static void expectKilled(QProcess* started)
    {
        std::unique_ptr<QProcess> task(started);
        EXPECT_TRUE(task->waitForFinished(kTaskMilliseconds));
        EXPECT_EQ(task->exitStatus(), QProcess::CrashExit)
            << "not killed: " << task->readAll().constData();
    }

    /// A task that runs to its end, and how long it took.
    qint64 taskToItsEnd(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) const
    {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProcess> task(startTask({}, environment));
        EXPECT_TRUE(task->waitForFinished(kTaskMilliseconds));
        EXPECT_EQ(task->exitCode(), 0) << task->readAll().constData();
        return clock.elapsed();
    }

    /// A task that runs to its end, and the packages that the PC sent in it as text XML, read
    /// by an independent decoder, without white space.
    QByteArray sentByATaskToItsEnd() const
    {
        const QString folder = support::scratchPath(u"sent"_qs);
        QDir(folder).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(folder));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"SML_TASK_PACKAGES"_qs, folder);
        taskToItsEnd(environment);
        QByteArrayList sent;
        for (int package = 1; QFile::exists(u"%1/%2.sml"_qs.arg(folder).arg(package)); ++package)
            sent << support::readFile(u"%1/%2.sml"_qs.arg(folder).arg(package));
        EXPECT_FALSE(sent.isEmpty());
        return smlservertest::messagesAsXml(sent);
    }

    Entries phoneEntries() const
    {
        Entries entries;
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
            QStringList numbers;
            for (const QJsonValue field : contact[u"fields"].toArray()) {
                if (field[u"value"].toString().startsWith(u'+'))
                    numbers << field[u"value"].toString();
            }
            numbers.sort();
            entries.emplace(contact[u"name"].toString().trimmed(), numbers.join(u','));
        }
        for (const QJsonValue event : m_phone.dump(u"calendar"_qs))
            entries.emplace(event[u"subject"].toString().trimmed(), event[u"start"].toString());
        return entries;
    }

    Entries pcEntries() const
    {
        Entries entries;
        for (const QString& folder : {m_pcContacts, m_pcEvents}) {
            const support::Finished read = support::runPython(kReadFiles, {folder});
            EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
            for (const QJsonValue entry : QJsonDocument::fromJson(read.output).array())
                entries.emplace(entry[0].toString(), entry[1].toString());
        }
        return entries;
    }

    /// What is wrong with a side after a task that may have been killed: an entry doubled, one
    /// that it must hold missing, one that its user deleted back, or a value that no user gave it
    /// or that its own user changed. An edit of the other side may wait for a later task.
    std::string faultsOf(const Entries& side, const RoundOfSide& round,
                         const std::map<QString, QString>& before) const
    {
        QStringList faults;
        for (const QString& name : round.mustHold) {
            if (!side.contains(name))
                faults << u"lost %1"_qs.arg(name);
        }
        for (auto entry = side.begin(); entry != side.end();
             entry = side.upper_bound(entry->first)) {
            const QString& name = entry->first;
            if (side.count(name) > 1) {
                QStringList values;
                const auto [from, to] = side.equal_range(name);
                for (auto value = from; value != to; ++value)
                    values << value->second;
                faults << u"%1 times %2 (%3)"_qs.arg(side.count(name))
                              .arg(name, values.join(u", "_qs));
            }
            if (round.deletedHere.contains(name))
                faults << u"deleted %1 is back"_qs.arg(name);
            const auto expected = m_expected.find(name);
            const auto old = before.find(name);
            const bool oldValue = old != before.end() && entry->second == old->second;
            if (expected == m_expected.end()) {
                if (!(round.deletedThere.contains(name) && oldValue))
                    faults << u"unknown %1"_qs.arg(name);
            } else if (entry->second != expected->second
                       && (round.changedHere.contains(name) || !oldValue)) {
                faults << u"%1 holds %2"_qs.arg(name, entry->second);
            }
        }
        return faults.join(u", "_qs).toStdString();
    }

    /// What a side must hold whatever became of the task, its own entries and those that it held
    /// when the round began, but for those that a user deleted; and the round's edits as the
    /// side sees them.
    RoundOfSide roundOf(Side side, const Entries& held, const RoundEdits& edits) const
    {
        const Side other = side == kPhone ? kPc : kPhone;
        RoundOfSide round;
        round.mustHold = side == kPhone ? m_phoneOwn : m_pcOwn;
        for (const auto& [name, value] : held)
            round.mustHold.insert(name);
        const auto setOf = [](const std::map<Side, std::set<QString>>& sets, Side of) {
            const auto found = sets.find(of);
            return found == sets.end() ? std::set<QString>() : found->second;
        };
        round.changedHere = setOf(edits.changed, side);
        round.deletedHere = setOf(edits.deleted, side);
        round.deletedThere = setOf(edits.deleted, other);
        for (const std::set<QString>& deleted : {round.deletedHere, round.deletedThere}) {
            for (const QString& name : deleted)
                round.mustHold.erase(name);
        }
        return round;
    }

    void expectNothingLostDoubledOrReverted(const RoundOfSide& phone, const RoundOfSide& pc,
                                            const RoundEdits& edits)
    {
        EXPECT_EQ(faultsOf(phoneEntries(), phone, edits.before), "") << "the phone";
        EXPECT_EQ(faultsOf(pcEntries(), pc, edits.before), "") << "the PC";
    }

    /// Both sides hold every entry once, as its user last left it.
    void expectEveryEntryOnceOnBothSides()
    {
        const Entries expected(m_expected.begin(), m_expected.end());
        EXPECT_EQ(difference(phoneEntries(), expected), "") << "the phone";
        EXPECT_EQ(difference(pcEntries(), expected), "") << "the PC";
    }

    /// What `actual` lacks and what it holds beyond `expected`: empty when they are equal.
    static std::string difference(const Entries& actual, const Entries& expected)
    {
        std::map<std::pair<QString, QString>, int> counts;
        for (const auto& entry : actual)
            ++counts[entry];
        for (const auto& entry : expected)
            --counts[entry];
        QStringList lines;
        for (const auto& [entry, count] : counts) {
            if (count != 0)
                lines << u"%1 %2 (%3)"_qs.arg(count > 0 ? u"+"_qs + QString::number(count)
                                                        : QString::number(count),
                                              entry.first, entry.second);
        }
        return lines.join(u", "_qs).toStdString();
    }

    void expectAnUnchangedTaskToChangeNothing()
    {
        const std::map<QString, QByteArray> pcBefore = pcFiles();
        const QJsonArray contactsBefore = m_phone.dump(u"contacts"_qs);
        const QJsonArray eventsBefore = m_phone.dump(u"calendar"_qs);
        taskToItsEnd();
        QStringList changed;
        for (const auto& [path, bytes] : pcFiles()) {
            if (pcBefore.contains(path) && pcBefore.at(path) != bytes)
                changed << QString::fromUtf8(bytes).simplified();
        }
        EXPECT_EQ(changed.join(u" / "_qs).toStdString(), "") << "an unchanged task changed them";
        EXPECT_EQ(pcFiles().size(), pcBefore.size());
        for (const auto& [kind, before] :
             {std::pair{u"contacts"_qs, contactsBefore}, std::pair{u"calendar"_qs, eventsBefore}}) {
            const QJsonArray after = m_phone.dump(kind);
            QStringList differences;
            for (qsizetype index = 0; index < std::max(after.size(), before.size()); ++index) {
                if (after.at(index) != before.at(index))
                    differences << QString::fromUtf8(
                        QJsonDocument(after.at(index).toObject()).toJson(QJsonDocument::Compact));
            }
            EXPECT_EQ(differences.join(u" / "_qs).toStdString(), "") << kind.toStdString();
        }
    }

    /// Every card of the PC's folders with its bytes.
    std::map<QString, QByteArray> pcFiles() const
    {
        std::map<QString, QByteArray> files;
        for (const QString& folder : {m_pcContacts, m_pcEvents}) {
            for (const QString& name : QDir(folder).entryList({u"*.vcf"_qs}, QDir::Files))
                files[folder + u'/' + name] = support::readFile(folder + u'/' + name);
        }
        return files;
    }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    /// Every entry that the sides should hold, by name, with its value.
    std::map<QString, QString> m_expected;
    std::set<QString> m_phoneOwn;
    std::set<QString> m_pcOwn;
    int m_entryCount = 0;
    /// The numbers whose entries a user deleted.
    std::set<int> m_gone;
    /// The numbers whose entries the phone's user renamed: no round edits them again.
    std::set<int> m_renamed;
};

} // namespace

TEST_F(KillRun, TwentyTasksKilledAtRandomMomentsLoseDoubleRevertAndInventNothing)
{
    const quint32 seed = runSeed();
    std::printf("seed %u (SYNC_KILL_SEED=%u repeats these moments)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    int kills = 0;
    int killsOfEdits = 0;
    // The latest moment of a kill, for the first round, the rounds of edits and those afresh.
    std::array<qint64, 3> latest{};
    latest.fill(kFirstLatestKillMilliseconds);
    for (int round = 0; round < kMostRounds && kills < kKills && !HasFailure(); ++round) {
        const int kind = round == 0 ? 0 : killsOfEdits < kKillsOfEdits ? 1 : 2;
        RoundEdits edits;
        if (round > 0) {
            edits = editOnBothSides(round, random, kind == 1);
            addOnBothSides(m_entryCount, kAddedEachRound);
        }
        if (kind == 2)
            loseTheAnchors();
        const RoundOfSide phoneRound = roundOf(kPhone, phoneEntries(), edits);
        const RoundOfSide pcRound = roundOf(kPc, pcEntries(), edits);

        const int moment = int(random.bounded(kEarliestKillMilliseconds, int(latest[kind])));
        qint64 ended = 0;
        const bool killed = killTaskAfter(moment, ended);
        kills += killed ? 1 : 0;
        killsOfEdits += killed && kind == 1 ? 1 : 0;
        if (!killed)
            latest[kind] = std::max<qint64>(ended, kEarliestKillMilliseconds + 1);
        expectNothingLostDoubledOrReverted(phoneRound, pcRound, edits);
        if (killed && kind == 1)
            editOnPhoneAfterTheKill(round, random);
        const qint64 resumed = taskToItsEnd();
        // The task after a kill afresh compares every entry again: as long as a whole one.
        if (kind == 2)
            latest[kind] = std::max(latest[kind], resumed);
        std::printf("round %d (%s): %s %d ms; the task after it took %lld ms\n", round + 1,
                    kind == 0   ? "first"
                    : kind == 1 ? "edits"
                                : "afresh",
                    killed ? "killed after" : "ended by itself before", moment, resumed);
        std::fflush(stdout);
        expectEveryEntryOnceOnBothSides();
    }
    EXPECT_EQ(kills, kKills);

    expectAnUnchangedTaskToChangeNothing();
}

/// Tasks killed at the moment that the phone's answers come in, over a few entries of each side:
/// the phone then holds the entries that the PC sent it, and the PC has not learnt their ids.
class KilledTakingAnswers : public KillRun
{
protected:
    int entriesEachSide() const override { return 20; }

    /// Both sides gain `count` contacts and events, and a task that carries them to the other
    /// side is killed as `killedTask` kills it; the number of the first new entries.
    template<typename KilledTask>
    int addedAndKilled(KilledTask&& killedTask, int count = 1)
    {
        taskToItsEnd();
        expectEveryEntryOnceOnBothSides();
        addOnBothSides(m_entryCount, count);
        killedTask();
        return m_entryCount - count;
    }

    /// The same, killed taking in the phone's answers.
    int addedAndKilledTakingAnswers(int count = 1)
    {
        return addedAndKilled([this] { taskKilledTakingAnswers(); }, count);
    }

    /// The phone's user gives the contacts and events of number `n` of both sides new numbers
    /// and times.
    RoundEdits editOnPhoneOnly(int round, int n)
    {
        RoundEdits edits;
        for (const Side origin : {kPhone, kPc}) {
            expectChange(edits, kPhone, contactName(origin, n), changedNumber(round, origin, n));
            expectChange(edits, kPhone, eventName(origin, n), isoTime(changedStart(round, n)));
        }
        editOnPhone(round, {n}, {});
        return edits;
    }
};

TEST_F(KilledTakingAnswers, WhatThePhoneGotStaysOneEntryInTheTaskAfterTheKill)
{
    addedAndKilledTakingAnswers();
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    expectAnUnchangedTaskToChangeNothing();
}

TEST_F(KilledTakingAnswers, WhatThePhoneGotAndItsUserThenChangedStaysOneEntryInASlowRun)
{
    editOnPhoneOnly(1, addedAndKilledTakingAnswers());
    loseTheAnchors();
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    expectAnUnchangedTaskToChangeNothing();
}

TEST_F(KilledTakingAnswers, APhonesChangeThatThePcWasSavingInARunAfreshIsOneEntryOnBothSides)
{
    taskToItsEnd();
    const RoundEdits edits = editOnPhoneOnly(1, 3);
    loseTheAnchors();
    const RoundOfSide phoneRound = roundOf(kPhone, phoneEntries(), edits);
    const RoundOfSide pcRound = roundOf(kPc, pcEntries(), edits);
    taskKilledSavingTheCardOf(phoneName(3));
    expectNothingLostDoubledOrReverted(phoneRound, pcRound, edits);
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    expectAnUnchangedTaskToChangeNothing();
}

TEST_F(KilledTakingAnswers, APhoneLeftWithTheAnchorsBeforeMeetsAProfileThatLostItsOwnInASlowRun)
{
    addedAndKilled([this] { taskKilledBeforeThePhoneEnded(); });
    loseTheAnchors();
    EXPECT_TRUE(sentByATaskToItsEnd().contains("<Data>508</Data>"));
    expectEveryEntryOnceOnBothSides();
    expectAnUnchangedTaskToChangeNothing();
}

/// Prints, as JSON, the e-mail addresses and notes of the card of a file, as python3-vobject
/// reads them.
const QString kReadExtras = uR"(
import json, sys, vobject
card = vobject.readOne(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps(sorted(line.name + ':' + line.value for line in card.getChildren()
                        if line.name in ('EMAIL', 'NOTE'))))
)"_qs;

/// The same on a phone that keeps a name, two numbers and the first ten characters of a note,
/// and no e-mail address: the PC's new contact holds more than the phone keeps of it.
class KilledTakingAnswersOnASmallPhone : public KilledTakingAnswers
{
protected:
    void SetUp() override
    {
        KilledTakingAnswers::SetUp();
        m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    }

    /// As `addedAndKilledTakingAnswers`, with the PC's new contact given an e-mail address and a
    /// note that the phone cuts.
    int addedWithMoreThanThePhoneKeepsAndKilledTakingAnswers()
    {
        taskToItsEnd();
        expectEveryEntryOnceOnBothSides();
        const int n = m_entryCount;
        addOnBothSides(n, 1);
        const QString file = m_pcContacts + u"/p%1.vcf"_qs.arg(n);
        QString card = QString::fromUtf8(support::readFile(file));
        card.replace(u"END:VCARD"_qs, u"EMAIL;INTERNET:given.pc@example.org\r\n"
                                      "NOTE:Ring before noon please\r\nEND:VCARD"_qs);
        support::writeFile(file, card.toUtf8());
        taskKilledTakingAnswers();
        return n;
    }

    /// The PC's card of contact `n` still holds what the phone does not keep of it, and the
    /// phone holds the cut note and no address.
    void expectEachSideToKeepWhatItHolds(int n) const
    {
        const std::map<QString, QString> files = pcFilesByName();
        const auto file = files.find(pcName(n));
        ASSERT_NE(file, files.end());
        const support::Finished read = support::runPython(kReadExtras, {file->second});
        ASSERT_EQ(read.exitCode, 0) << read.errors.toStdString();
        EXPECT_EQ(QString::fromUtf8(read.output).trimmed(),
                  uR"(["EMAIL:given.pc@example.org", "NOTE:Ring before noon please"])"_qs);
        QStringList phoneValues;
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
            if (contact[u"name"].toString().trimmed() != pcName(n))
                continue;
            for (const QJsonValue field : contact[u"fields"].toArray()) {
                if (!field[u"value"].toString().startsWith(u'+'))
                    phoneValues << field[u"value"].toString();
            }
        }
        EXPECT_TRUE(phoneValues.contains(u"Ring befor"_qs)) << phoneValues.join(u'|').toStdString();
        EXPECT_FALSE(phoneValues.contains(u"given.pc@example.org"_qs));
    }
};

TEST_F(KilledTakingAnswersOnASmallPhone, ThePcKeepsWhatThePhoneCouldNotHoldInTheTaskAfterTheKill)
{
    const int n = addedWithMoreThanThePhoneKeepsAndKilledTakingAnswers();
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    expectEachSideToKeepWhatItHolds(n);
    expectAnUnchangedTaskToChangeNothing();
}

TEST_F(KilledTakingAnswersOnASmallPhone, ThePcKeepsWhatThePhoneCouldNotHoldAfterThePhonesEdit)
{
    const int n = addedWithMoreThanThePhoneKeepsAndKilledTakingAnswers();
    taskToItsEnd();
    editOnPhoneOnly(1, n);
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    expectEachSideToKeepWhatItHolds(n);
    expectAnUnchangedTaskToChangeNothing();
}

TEST_F(KilledTakingAnswersOnASmallPhone, ThePcKeepsWhatThePhoneCouldNotHoldInASlowRunAfterTheKill)
{
    const int n = addedWithMoreThanThePhoneKeepsAndKilledTakingAnswers();
    editOnPhoneOnly(1, n);
    loseTheAnchors();
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    expectEachSideToKeepWhatItHolds(n);
    expectAnUnchangedTaskToChangeNothing();
}

TEST_F(KillRun, EditsOfBothSidesReachTheOtherInARunAndInASlowRunThatJoinsEveryEntryWithItsCopy)
{
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    QRandomGenerator random(1);
    editOnBothSides(1, random, true);
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    // A slow run deletes nothing: its users only change entries.
    editOnBothSides(2, random, false);
    loseTheAnchors();
    taskToItsEnd();
    expectEveryEntryOnceOnBothSides();
    expectAnUnchangedTaskToChangeNothing();
}

namespace {

/// What the phone's user does, between a task killed taking in the phone's answers and the next
/// task, to the contact and the event that one side added before the killed task.
struct EditAfterTheKill
{
    /// Both sides change the event, the phone the contact as well. A renamed contact and event
    /// keep their number and time; a retold one changes its name, number, summary and start
    /// alike, so that nothing of the content tells it for the entry that the PC has. The last two
    /// are the PC's user's: the contact and the event deleted on the PC, or given a new number
    /// and time there.
    enum Edit {
        kChangedOnThePhone,
        kChangedOnBothSides,
        kDeletedOnThePhone,
        kRenamedOnThePhone,
        kRetoldOnThePhone,
        kDeletedOnThePc,
        kChangedOnThePc
    };
    /// The task killed is one after a whole task, that carries one new entry of each side, or
    /// so many that the phone's ids of them go out in several messages; or the first task of the
    /// profile, with no record of an earlier one. It is killed taking in the phone's answers,
    /// but for the last four, which follow a whole task: one killed as it is about to write its
    /// first change; one killed once the PC has saved the phone's new contact, before it kept
    /// the card's id; one killed as the package that closes the session is about to go, so that
    /// the phone keeps the anchors of the session before; one killed once the phone has ended
    /// the session and kept its new anchors; two tasks in a row killed as that package is about
    /// to go, or the first so and the second once the phone ended. Only a task after the first
    /// is killed as the profile's first task: every other task after the kill is a two-way one,
    /// which carries deletions.
    enum Killed {
        kAfterAWholeTask,
        kAfterAWholeTaskCarryingMany,
        kTheFirstTask,
        kWriting,
        kOnceThePcSavedIt,
        kBeforeThePhoneEnded,
        kOnceThePhoneEnded,
        kTwiceBeforeThePhoneEnded,
        kBeforeThenOnceThePhoneEnded
    };

    const char* name;
    Side origin;
    Edit edit;
    Killed killed = kAfterAWholeTask;
};

const EditAfterTheKill kEditsAfterTheKill[] = {
    {"PcsChangedOnThePhone", kPc, EditAfterTheKill::kChangedOnThePhone},
    {"PcsChangedOnBothSides", kPc, EditAfterTheKill::kChangedOnBothSides},
    {"PcsDeletedOnThePhone", kPc, EditAfterTheKill::kDeletedOnThePhone},
    {"PcsRenamedOnThePhone", kPc, EditAfterTheKill::kRenamedOnThePhone},
    {"PcsRetoldOnThePhone", kPc, EditAfterTheKill::kRetoldOnThePhone},
    {"PcsRenamedOnThePhoneAmongMany", kPc, EditAfterTheKill::kRenamedOnThePhone,
     EditAfterTheKill::kAfterAWholeTaskCarryingMany},
    {"PcsRenamedOnThePhoneAfterTheFirstTask", kPc, EditAfterTheKill::kRenamedOnThePhone,
     EditAfterTheKill::kTheFirstTask},
    {"PcsRetoldOnThePhoneAfterTheFirstTask", kPc, EditAfterTheKill::kRetoldOnThePhone,
     EditAfterTheKill::kTheFirstTask},
    {"PhonesChangedOnThePhone", kPhone, EditAfterTheKill::kChangedOnThePhone},
    {"PhonesChangedOnBothSides", kPhone, EditAfterTheKill::kChangedOnBothSides},
    {"PhonesDeletedOnThePhone", kPhone, EditAfterTheKill::kDeletedOnThePhone},
    {"PhonesRenamedOnThePhone", kPhone, EditAfterTheKill::kRenamedOnThePhone},
    {"PhonesRetoldOnThePhone", kPhone, EditAfterTheKill::kRetoldOnThePhone},
    {"PhonesRetoldOnThePhoneAmongMany", kPhone, EditAfterTheKill::kRetoldOnThePhone,
     EditAfterTheKill::kAfterAWholeTaskCarryingMany},
    {"PhonesRetoldOnThePhoneKilledWriting", kPhone, EditAfterTheKill::kRetoldOnThePhone,
     EditAfterTheKill::kWriting},
    {"PhonesChangedOnThePhoneKilledWriting", kPhone, EditAfterTheKill::kChangedOnThePhone,
     EditAfterTheKill::kWriting},
    {"PhonesRetoldOnThePhoneOnceThePcSavedIt", kPhone, EditAfterTheKill::kRetoldOnThePhone,
     EditAfterTheKill::kOnceThePcSavedIt},
    {"PhonesChangedOnThePhoneOnceThePcSavedIt", kPhone, EditAfterTheKill::kChangedOnThePhone,
     EditAfterTheKill::kOnceThePcSavedIt},
    {"PcsRetoldOnThePhoneOnceThePhoneEnded", kPc, EditAfterTheKill::kRetoldOnThePhone,
     EditAfterTheKill::kOnceThePhoneEnded},
    {"PhonesRetoldOnThePhoneOnceThePhoneEnded", kPhone, EditAfterTheKill::kRetoldOnThePhone,
     EditAfterTheKill::kOnceThePhoneEnded},
    {"PhonesChangedOnThePhoneOnceThePhoneEnded", kPhone, EditAfterTheKill::kChangedOnThePhone,
     EditAfterTheKill::kOnceThePhoneEnded},
    {"PhonesDeletedOnThePhoneOnceThePhoneEnded", kPhone, EditAfterTheKill::kDeletedOnThePhone,
     EditAfterTheKill::kOnceThePhoneEnded},
    {"PcsDeletedOnThePhoneOnceThePhoneEnded", kPc, EditAfterTheKill::kDeletedOnThePhone,
     EditAfterTheKill::kOnceThePhoneEnded},
    {"PhonesDeletedOnThePcOnceThePhoneEnded", kPhone, EditAfterTheKill::kDeletedOnThePc,
     EditAfterTheKill::kOnceThePhoneEnded},
    {"PhonesChangedOnThePhoneBeforeThePhoneEnded", kPhone, EditAfterTheKill::kChangedOnThePhone,
     EditAfterTheKill::kBeforeThePhoneEnded},
    {"PhonesDeletedOnThePhoneBeforeThePhoneEnded", kPhone, EditAfterTheKill::kDeletedOnThePhone,
     EditAfterTheKill::kBeforeThePhoneEnded},
    {"PhonesDeletedOnThePcBeforeThePhoneEnded", kPhone, EditAfterTheKill::kDeletedOnThePc,
     EditAfterTheKill::kBeforeThePhoneEnded},
    {"PhonesChangedOnThePcBeforeThePhoneEnded", kPhone, EditAfterTheKill::kChangedOnThePc,
     EditAfterTheKill::kBeforeThePhoneEnded},
    {"PhonesDeletedOnThePhoneKilledTwiceBeforeThePhoneEnded", kPhone,
     EditAfterTheKill::kDeletedOnThePhone, EditAfterTheKill::kTwiceBeforeThePhoneEnded},
    {"PhonesDeletedOnThePhoneBeforeThenOnceThePhoneEnded", kPhone,
     EditAfterTheKill::kDeletedOnThePhone, EditAfterTheKill::kBeforeThenOnceThePhoneEnded},
    {"PcsChangedOnThePc", kPc, EditAfterTheKill::kChangedOnThePc},
    {"PcsChangedOnThePcAmongMany", kPc, EditAfterTheKill::kChangedOnThePc,
     EditAfterTheKill::kAfterAWholeTaskCarryingMany},
    {"PcsChangedOnThePcAfterTheFirstTask", kPc, EditAfterTheKill::kChangedOnThePc,
     EditAfterTheKill::kTheFirstTask},
    {"PcsChangedOnThePcBeforeThePhoneEnded", kPc, EditAfterTheKill::kChangedOnThePc,
     EditAfterTheKill::kBeforeThePhoneEnded},
    {"PcsChangedOnThePcOnceThePhoneEnded", kPc, EditAfterTheKill::kChangedOnThePc,
     EditAfterTheKill::kOnceThePhoneEnded},
    {"PhonesChangedOnThePc", kPhone, EditAfterTheKill::kChangedOnThePc},
};

/// So many new entries, in messages so small, that the phone gives its ids of them in more than
/// one message.
constexpr int kManyAdded = 200;
const QString kSmallMessages = u"4096"_qs;

class KilledThenEdited : public KilledTakingAnswers,
                         public ::testing::WithParamInterface<EditAfterTheKill>
{
protected:
    /// The task of the case killed taking in the phone's answers: the number of the entries that
    /// the case edits, which the killed task carried to the other side.
    int killedTask()
    {
        switch (GetParam().killed) {
        case EditAfterTheKill::kAfterAWholeTask:
            return addedAndKilledTakingAnswers();
        case EditAfterTheKill::kAfterAWholeTaskCarryingMany:
            m_phone.set({u"syncml"_qs, u"max-message-size"_qs, kSmallMessages});
            return addedAndKilledTakingAnswers(kManyAdded);
        case EditAfterTheKill::kTheFirstTask:
            break;
        case EditAfterTheKill::kWriting:
            return addedAndKilled([this] { taskKilledWriting(); });
        case EditAfterTheKill::kOnceThePcSavedIt:
            return addedAndKilled(
                [this] { taskKilledOnceThePcSaved(u"FN:"_qs + phoneName(m_entryCount - 1)); });
        case EditAfterTheKill::kBeforeThePhoneEnded:
            return addedAndKilled([this] {
                m_serverAnchorsOfThePhone = storedServerAnchors();
                waitForANewSecond();
                taskKilledBeforeThePhoneEnded();
            });
        case EditAfterTheKill::kOnceThePhoneEnded:
            return addedAndKilled([this] {
                waitForANewSecond();
                taskKilledOnceThePhoneEnded();
                m_serverAnchorsOfThePhone = storedServerAnchors();
            });
        case EditAfterTheKill::kTwiceBeforeThePhoneEnded:
            return addedAndKilled([this] {
                m_serverAnchorsOfThePhone = storedServerAnchors();
                for (int kill = 0; kill < 2; ++kill) {
                    waitForANewSecond();
                    taskKilledBeforeThePhoneEnded();
                }
            });
        case EditAfterTheKill::kBeforeThenOnceThePhoneEnded:
            return addedAndKilled([this] {
                waitForANewSecond();
                taskKilledBeforeThePhoneEnded();
                waitForANewSecond();
                taskKilledOnceThePhoneEnded();
                m_serverAnchorsOfThePhone = storedServerAnchors();
            });
        }
        taskKilledTakingAnswers();
        return 0;
    }

    /// The edits of the case to the entries of number `n` that the case's side made; where both
    /// sides change the event, the phone's time wins.
    void editAfterTheKill(int n)
    {
        const auto [name, origin, edit, killed] = GetParam();
        RoundEdits edits;
        const QString contact = contactName(origin, n);
        const QString event = eventName(origin, n);
        switch (edit) {
        case EditAfterTheKill::kDeletedOnThePhone:
            expectDeletion(edits, kPhone, contact);
            expectDeletion(edits, kPhone, event);
            editOnPhone(1, {}, {n}, {origin});
            return;
        case EditAfterTheKill::kDeletedOnThePc:
            for (const QString& name : {contact, event}) {
                expectDeletion(edits, kPc, name);
                EXPECT_TRUE(QFile::remove(pcFilesByName()[name])) << name.toStdString();
            }
            return;
        case EditAfterTheKill::kChangedOnThePc:
            expectChange(edits, kPc, contact, changedNumber(1, origin, n));
            expectChange(edits, kPc, event, isoTime(changedStart(1, n)));
            changeValues(pcFilesByName()[contact], {{u"TEL"_qs, changedNumber(1, origin, n)}});
            moveOnPc(event, changedStart(1, n));
            return;
        case EditAfterTheKill::kRenamedOnThePhone:
            renameOnPhone(origin, n);
            return;
        case EditAfterTheKill::kChangedOnThePhone:
        case EditAfterTheKill::kChangedOnBothSides:
        case EditAfterTheKill::kRetoldOnThePhone:
            break;
        }
        expectChange(edits, kPhone, contact, changedNumber(1, origin, n));
        expectChange(edits, kPhone, event, isoTime(changedStart(1, n)));
        editOnPhone(1, {n}, {}, {origin});
        if (edit == EditAfterTheKill::kChangedOnBothSides)
            moveOnPc(event, changedStart(2, n));
        if (edit == EditAfterTheKill::kRetoldOnThePhone)
            renameOnPhone(origin, n);
    }

    /// Anchors are times to the second: those of the killed task differ from those of the whole
    /// task before it, as between two syncs of a user, once a new second has begun.
    static void waitForANewSecond()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(support::waitUntil([&] { return QDateTime::currentSecsSinceEpoch() > now; }));
    }

    /// The server's anchors of the contacts and the calendar that the profile holds.
    QStringList storedServerAnchors() const
    {
        QStringList anchors;
        const bool read =
            smlservertest::editSyncMLSettings(m_profile, [&](syncmodel::CSyncMLSetup& syncml) {
                for (int store : {0, 1})
                    anchors << QString::fromUtf16(
                        syncml.block().clientDataStore[store].serverAnchor);
            });
        EXPECT_TRUE(read);
        return anchors;
    }

    /// The server's anchors that the phone holds after a task killed as the package that ends
    /// the session goes, or once it went; none for other kills.
    QStringList m_serverAnchorsOfThePhone;

    void moveOnPc(const QString& event, const QDateTime& start)
    {
        changeValues(pcFilesByName()[event], {{u"DTSTART"_qs, vCalendarTime(start)},
                                              {u"DTEND"_qs, vCalendarTime(start.addSecs(3600))}});
    }
};

} // namespace

TEST_P(KilledThenEdited, ThePhonesEditOfAnEntryOfTheKilledTaskReachesBothSidesInTheNextTask)
{
    writeProfile([](syncmodel::CSynchSetup& setup) { setup.SetAllDataConflictModes(0); });
    editAfterTheKill(killedTask());
    const QByteArray sent = sentByATaskToItsEnd();
    if (GetParam().killed != EditAfterTheKill::kTheFirstTask) {
        EXPECT_FALSE(sent.contains("<Data>508</Data>")) << "the task after the kill was slow";
    }
    // The server's Alert of each store, whose Meta holds the anchors, names as its last anchor
    // the one that the phone holds.
    for (const QString& anchor : m_serverAnchorsOfThePhone) {
        const QString alerted = uR"(<Meta><Anchorxmlns="syncml:metinf"><Last>%1</Last>)"_qs;
        EXPECT_TRUE(sent.contains(alerted.arg(anchor).toUtf8())) << anchor.toStdString();
    }
    expectEveryEntryOnceOnBothSides();
    expectAnUnchangedTaskToChangeNothing();
    // The phone's ids that the server kept for the killed task are in the shadow now.
    EXPECT_FALSE(QFile::exists(m_profile + u".pairs"_qs));
}

INSTANTIATE_TEST_SUITE_P(Entries, KilledThenEdited, ::testing::ValuesIn(kEditsAfterTheKill),
                         [](const auto& info) { return std::string(info.param.name); });
