// A two-way sync between the phone and Debian's SyncML server, killed once the server has stored
// some of the phone's changes, ten times over with 50 changes on each side. A phone that pairs
// after a cut goes on two-way, holds back the cards that it sent in the killed session and takes
// the server's copies of them for its own; one that syncs slow after a cut pairs them by name.
// Either leaves both sides with the same cards, none of them twice, every change of the phone and
// every new card of the server on both. The server's edits that went in the answer of the killed
// session reach neither side, and the slow sync brings back what the server deleted. A phone that
// pairs takes the server's copies of its new weekly meetings of a killed session for them too.

#include "phone/syncml/syncevolution.h"

#include "phone/api/contacts.h"
#include "phone/api/items.h"
#include "platform/resolver.h"
#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/process.h"
#include "virtualphone/content/editor.h"
#include "virtualphone/core/phonestore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

using namespace phone;

namespace {

using namespace std::chrono;

constexpr int kTrials = 10;
/// Of each side in each trial: 50 changes.
constexpr int kAdded = 25;
constexpr int kEdited = 20;
constexpr int kDeleted = 5;
/// The cards that both sides start with: each side edits the same ones in every trial, and
/// deletes others in each.
constexpr int kPhoneEdits = 0;
constexpr int kServerEdits = kPhoneEdits + kEdited;
constexpr int kPhoneDeletions = kServerEdits + kEdited;
constexpr int kServerDeletions = kPhoneDeletions + kTrials * kDeleted;
constexpr int kBaseCards = kServerDeletions + kTrials * kDeleted;

constexpr milliseconds kStorePoll{5};
constexpr seconds kSessionPatience{120};

QString baseName(int index)
{
    return u"Base%1 Person"_qs.arg(index, 4, 10, QChar(u'0'));
}

QByteArray card(const QString& name, const QString& tel)
{
    return "BEGIN:VCARD\r\nVERSION:2.1\r\nN:" + name.section(u' ', 1).toUtf8() + ';'
           + name.section(u' ', 0, 0).toUtf8() + "\r\nFN:" + name.toUtf8()
           + "\r\nTEL;CELL:" + tel.toUtf8() + "\r\nEND:VCARD\r\n";
}

/// The phone's new card, with an address, a note in another script and escapes, a birthday, a web
/// address and a work number beside its mobile one: a server that sends it back gives each field
/// in its own form and order.
QByteArray fullCard(const QString& name, const QString& tel)
{
    QByteArray full = card(name, tel);
    full.insert(full.indexOf("END:VCARD"),
                "ADR;HOME:;;Katu 1\\, A 2;Helsinki;;00100;Finland\r\n"
                "EMAIL;INTERNET:p@example.com\r\n"
                "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:T=C3=A4m=C3=A4, that; and\r\n"
                "BDAY:19800102\r\nURL:http://example.com/a?b=c\r\nORG:Firm;Unit\r\n"
                "TITLE:Boss\r\nTEL;WORK;VOICE:+3589123\r\n");
    return full;
}

QString baseTel(int index)
{
    return u"+35850%1"_qs.arg(index, 4, 10, QChar(u'0'));
}

/// Each card by its name, with its numbers; a name that a side holds twice holds two entries.
using Book = std::multimap<QString, QString>;

/// What a side holds otherwise than `expected` says, but for the cards named in `spared`.
std::string differences(const Book& actual, const std::map<QString, QString>& expected,
                        const std::set<QString>& spared)
{
    std::string out;
    for (const auto& [name, tel] : expected) {
        const auto [first, last] = actual.equal_range(name);
        const auto count = std::distance(first, last);
        if (count > 1)
            out += "twice: " + name.toStdString() + '\n';
        if (spared.contains(name))
            continue;
        if (count == 0)
            out += "missing: " + name.toStdString() + '\n';
        else if (first->second != tel)
            out += name.toStdString() + " has " + first->second.toStdString() + " where "
                   + tel.toStdString() + " was expected\n";
    }
    for (const auto& [name, tel] : actual) {
        if (!expected.contains(name) && !spared.contains(name))
            out += "unexpected: " + name.toStdString() + '\n';
    }
    return out;
}

std::set<QString> namesOf(const Book& book)
{
    std::set<QString> names;
    for (const auto& entry : book)
        names.insert(entry.first);
    return names;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

/// Starts vphone with `arguments` and kills it once the server's `folder` holds `stored` files
/// more; whether the kill came before the session ended.
bool killSync(const QStringList& arguments, const QString& folder, qsizetype stored)
{
    const QStringList before = filesIn(folder);
    const auto newFiles = [&] {
        return std::ranges::count_if(filesIn(folder),
                                     [&](const QString& file) { return !before.contains(file); });
    };
    QProcess phone;
    phone.setProcessChannelMode(QProcess::MergedChannels);
    phone.start(platform::findProgram(u"vphone"_qs), arguments);
    EXPECT_TRUE(phone.waitForStarted());
    const auto deadline = steady_clock::now() + kSessionPatience;
    bool hasEnded = false;
    while (!hasEnded && newFiles() < stored && steady_clock::now() < deadline)
        hasEnded = phone.waitForFinished(int(kStorePoll.count()));
    const bool isCut = !hasEnded && phone.state() == QProcess::Running;
    phone.kill();
    phone.waitForFinished();
    return isCut;
}

/// What the phone does after a session that it did not see end.
struct AfterCut
{
    const char* name;
    const char16_t* setting;
    /// Whether the session after a cut is a slow one.
    bool isSlow;
};

constexpr AfterCut kAfterCuts[] = {{"Pairs", u"pair-after-cut", false},
                                   {"Slow", u"slow-after-cut", true}};

class KilledSessions : public testing::TestWithParam<AfterCut>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SyncEvolutionServer::isInstalled())
            << "syncevolution-http is not installed: packages.txt lists it";
        m_server = std::make_unique<SyncEvolutionServer>(
            SyncEvolutionServer::Options{.deviceId = u"IMEI:"_qs + m_phone.serial()});
        ASSERT_TRUE(m_server->isReady()) << m_server->output().toStdString();
        // The server keeps what the phone adds at once, without the phone's ids of it.
        m_phone.set({u"syncml"_qs, QString::fromUtf16(GetParam().setting), u"on"_qs});
        QByteArray cards;
        for (int index = 0; index < kBaseCards; ++index) {
            cards += card(baseName(index), baseTel(index));
            m_expected[baseName(index)] = baseTel(index);
        }
        m_phone.importData(u"vcf"_qs, cards);
    }

    QStringList syncArguments() const
    {
        return {u"sync"_qs,      m_phone.serial(), u"--server"_qs,
                m_server->url(), u"--store"_qs,    u"contacts"_qs};
    }

    QByteArray sync() const
    {
        const support::Finished run = support::run(u"vphone"_qs, syncArguments());
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
        return run.output.trimmed();
    }

    QString serverFolder() const { return m_server->storeFolder(u"contacts"_qs); }

    /// The file that holds a card of the server, by the card's name.
    QString serverFileOf(const QString& name) const
    {
        const QDir folder(serverFolder());
        for (const QString& file : filesIn(serverFolder())) {
            if (support::readFile(folder.filePath(file)).contains(name.toUtf8()))
                return folder.filePath(file);
        }
        return {};
    }

    Book phoneBook() const
    {
        Book book;
        for (const QJsonValue contact : m_phone.dump(u"contacts"_qs)) {
            QStringList tels;
            for (const QJsonValue field : contact[u"fields"].toArray()) {
                if (field[u"category"].toInt() == int(kCategoryNumber))
                    tels.append(field[u"value"].toString());
            }
            book.emplace(contact[u"name"].toString().trimmed(), tels.join(u','));
        }
        return book;
    }

    Book serverBook() const
    {
        const support::Finished read =
            support::run(u"/usr/bin/python3"_qs,
                         {QStringLiteral(SYNCML_PEER_FOLDER "/serverstore.py"), serverFolder()});
        EXPECT_EQ(read.exitCode, 0) << read.errors.toStdString();
        Book book;
        for (const QJsonValue item : QJsonDocument::fromJson(read.output).array()) {
            QStringList tels;
            for (const QJsonValue tel : item[u"tel"].toArray())
                tels.append(tel.toString());
            book.emplace(item[u"name"].toString(), tels.join(u','));
        }
        return book;
    }

    /// The phone's user deletes, changes and adds cards, in that order.
    void changeOnPhone(int trial)
    {
        const std::optional<virtualphone::PhoneState> state =
            virtualphone::loadPhone(m_phone.serial());
        ASSERT_TRUE(state);
        std::map<QString, virtualphone::Item> byName;
        virtualphone::ItemStore store(m_phone.serial());
        for (const virtualphone::Item& item : store.all(virtualphone::Kind::Contact)) {
            const auto& contact = std::get<virtualphone::Contact>(item.content);
            byName.emplace(contact.displayName(), item);
        }
        const Code code = store.transact([&] {
            virtualphone::Editor editor(store, *state);
            for (int index = 0; index < kDeleted; ++index) {
                const QString name = baseName(kPhoneDeletions + trial * kDeleted + index);
                if (!byName.contains(name)
                    || !editor.remove(byName.at(name).place.number, virtualphone::Kind::Contact))
                    return ESARV_ITEM_NOT_FOUND;
                m_expected.erase(name);
            }
            for (int index = 0; index < kEdited; ++index) {
                const QString name = baseName(kPhoneEdits + index);
                const QString tel = u"+35860%1%2"_qs.arg(trial).arg(index, 2, 10, QChar(u'0'));
                if (!byName.contains(name))
                    return ESARV_ITEM_NOT_FOUND;
                auto contact = std::get<virtualphone::Contact>(byName.at(name).content);
                std::erase_if(contact.fields, [](const virtualphone::Field& field) {
                    return field.category == kCategoryNumber;
                });
                contact.add(field::kGeneralMobile, tel);
                if (!editor.replace(byName.at(name).place.number, contact, kFolderRoot))
                    return ESARV_ITEM_NOT_FOUND;
                m_expected[name] = tel;
            }
            return SARV_OK;
        });
        ASSERT_EQ(code, SARV_OK);
        QByteArray added;
        for (int index = 0; index < kAdded; ++index) {
            const QString name = u"Phone%1x%2 Added"_qs.arg(trial).arg(index, 2, 10, QChar(u'0'));
            const QString tel = u"+35870%1%2"_qs.arg(trial).arg(index, 2, 10, QChar(u'0'));
            added += fullCard(name, tel);
            m_expected[name] = tel + u",+3589123"_qs;
        }
        m_phone.importData(u"vcf"_qs, added);
    }

    void changeOnServer(int trial)
    {
        for (int index = 0; index < kDeleted; ++index) {
            const QString name = baseName(kServerDeletions + trial * kDeleted + index);
            ASSERT_TRUE(QFile::remove(serverFileOf(name))) << name.toStdString();
            m_expected.erase(name);
            m_serverDeleted.insert(name);
        }
        for (int index = 0; index < kEdited; ++index) {
            const QString name = baseName(kServerEdits + index);
            const QString tel = u"+35880%1%2"_qs.arg(trial).arg(index, 2, 10, QChar(u'0'));
            const QString path = serverFileOf(name);
            ASSERT_FALSE(path.isEmpty()) << name.toStdString();
            support::writeFile(path, card(name, tel));
            // The store tells a change by the file's time, in whole seconds.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(QDateTime::currentDateTime().addSecs(2),
                             QFileDevice::FileModificationTime);
            m_expected[name] = tel;
            m_serverEdited.insert(name);
        }
        for (int index = 0; index < kAdded; ++index) {
            const QString name = u"Server%1x%2 Added"_qs.arg(trial).arg(index, 2, 10, QChar(u'0'));
            const QString tel = u"+35890%1%2"_qs.arg(trial).arg(index, 2, 10, QChar(u'0'));
            support::writeFile(serverFolder() + u"/added-%1-%2"_qs.arg(trial).arg(index),
                               card(name, tel));
            m_expected[name] = tel;
        }
    }

    bool killTwoWay(qsizetype stored) { return killSync(syncArguments(), serverFolder(), stored); }

    support::VirtualPhone m_phone{{u"--model"_qs, u"KV-500"_qs}};
    std::unique_ptr<SyncEvolutionServer> m_server;
    /// The server's edits of this trial that reached the phone; those that did not are kept as
    /// each side has them, and the cards spared from then on.
    int countEditsThatArrived(const Book& phone)
    {
        int arrived = 0;
        for (const QString& name : m_serverEdited) {
            const auto card = phone.find(name);
            const bool hasArrived = card != phone.end() && card->second == m_expected.at(name);
            arrived += hasArrived ? 1 : 0;
            if (!hasArrived)
                m_spared.insert(name);
        }
        return arrived;
    }

    /// The server's deletions of this trial that the phone followed; a card that came back is on
    /// both sides again, as the phone has it.
    int countDeletionsThatHeld(const Book& phone)
    {
        int held = 0;
        for (const QString& name : m_serverDeleted) {
            const auto card = phone.find(name);
            held += card == phone.end() ? 1 : 0;
            if (card != phone.end())
                m_expected[name] = card->second;
        }
        return held;
    }

    std::map<QString, QString> m_expected;
    /// The cards that the server changed or deleted in this trial, which a slow sync leaves as
    /// each side has them: a change reaches neither side, a deleted card comes back from the phone.
    std::set<QString> m_serverEdited;
    std::set<QString> m_serverDeleted;
    /// The cards that differ between the sides since then, which this test leaves alone.
    std::set<QString> m_spared;
};

TEST_P(KilledSessions, TheSessionAfterAKillDoublesNothingAndLosesNoChangeOfThePhone)
{
    EXPECT_TRUE(sync().startsWith("Contacts: slow"));
    int cut = 0;
    int slow = 0;
    int edits = 0;
    int deletions = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        m_serverEdited.clear();
        m_serverDeleted.clear();
        changeOnServer(trial);
        changeOnPhone(trial);
        // The cut falls ever later among the phone's new cards.
        const bool isCut = killTwoWay(1 + trial * (kAdded - 1) / (kTrials - 1));
        cut += isCut ? 1 : 0;
        const QByteArray after = sync();
        // The server may ask for a slow sync itself.
        const bool isSlow = after.startsWith("Contacts: slow");
        if (isCut && GetParam().isSlow) {
            EXPECT_TRUE(isSlow) << after.toStdString();
        }
        slow += isSlow ? 1 : 0;

        // The server counts its changes in the answer that the phone never read as delivered.
        std::set<QString> spared = m_spared;
        spared.insert(m_serverEdited.begin(), m_serverEdited.end());
        if (isSlow)
            spared.insert(m_serverDeleted.begin(), m_serverDeleted.end());
        const Book phone = phoneBook();
        const Book server = serverBook();
        EXPECT_EQ(differences(phone, m_expected, spared), "") << after.toStdString();
        EXPECT_EQ(differences(server, m_expected, spared), "") << after.toStdString();
        EXPECT_TRUE(namesOf(phone) == namesOf(server));
        EXPECT_EQ(sync(), "Contacts: two-way, 0 sent, 0 received");
        edits += countEditsThatArrived(phone);
        deletions += countDeletionsThatHeld(phone);
    }
    std::printf("%d of %d sessions killed before they ended, %d sessions after them slow; of the "
                "server's changes %d of %d edits and %d of %d deletions reached the phone\n",
                cut, kTrials, slow, edits, kTrials * kEdited, deletions, kTrials * kDeleted);
    EXPECT_GT(cut, kTrials / 2);
}

INSTANTIATE_TEST_SUITE_P(AfterCut, KilledSessions, testing::ValuesIn(kAfterCuts),
                         [](const auto& info) { return std::string(info.param.name); });

/// A weekly meeting of the phone's, on the day on which it starts, with an alarm and a summary
/// that needs escapes.
QByteArray meeting(int index)
{
    constexpr const char* kDays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    const QDate day = QDate(2027, 2, 1).addDays(index);
    const QByteArray date = day.toString(u"yyyyMMdd"_qs).toLatin1();
    return "BEGIN:VEVENT\r\nSUMMARY:Meeting " + QByteArray::number(index)
           + ", room; B\r\nLOCATION:Hall\r\nDESCRIPTION:About things\r\nDTSTART:" + date
           + "T090000Z\r\nDTEND:" + date + "T100000Z\r\nAALARM:" + date + "T085000Z\r\nRRULE:W1 "
           + kDays[day.dayOfWeek() - 1] + " #5\r\nEND:VEVENT\r\n";
}

QByteArray calendarOf(int first, int last)
{
    QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n";
    for (int index = first; index < last; ++index)
        calendar += meeting(index);
    return calendar + "END:VCALENDAR\r\n";
}

TEST(KilledCalendarSession, APhoneThatPairsHoldsItsNewEventsOnceOnBothSidesAfterTheKill)
{
    ASSERT_TRUE(SyncEvolutionServer::isInstalled());
    support::VirtualPhone phone{{u"--model"_qs, u"KV-500"_qs}};
    SyncEvolutionServer server({.deviceId = u"IMEI:"_qs + phone.serial()});
    ASSERT_TRUE(server.isReady()) << server.output().toStdString();
    phone.set({u"syncml"_qs, u"pair-after-cut"_qs, u"on"_qs});
    const QStringList arguments = {u"sync"_qs,   phone.serial(), u"--server"_qs,
                                   server.url(), u"--store"_qs,  u"calendar"_qs};
    const auto sync = [&] {
        const support::Finished run = support::run(u"vphone"_qs, arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.errors.toStdString();
        return run.output.trimmed();
    };
    phone.importData(u"vcs"_qs, calendarOf(0, 3));
    EXPECT_EQ(sync(), "Calendar: slow, 3 sent, 0 received");

    phone.importData(u"vcs"_qs, calendarOf(3, 13));
    const QString folder = server.storeFolder(u"calendar"_qs);
    ASSERT_TRUE(killSync(arguments, folder, 1));
    EXPECT_EQ(sync(), "Calendar: two-way, 0 sent, 10 received")
        << "the server's copies of the ten are taken for them";
    EXPECT_EQ(phone.dump(u"calendar"_qs).size(), 13);
    EXPECT_EQ(filesIn(folder).size(), 13);
    EXPECT_EQ(sync(), "Calendar: two-way, 0 sent, 0 received");

    // The server keeps the phone's id of its copy: its change of it changes the phone's meeting.
    const QStringList files = filesIn(folder);
    const auto paired = std::ranges::find_if(files, [&](const QString& file) {
        return support::readFile(folder + u'/' + file).contains("Meeting 5,");
    });
    ASSERT_NE(paired, files.end());
    const QString path = folder + u'/' + *paired;
    support::writeFile(path, support::readFile(path).replace("LOCATION:Hall", "LOCATION:Annex"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The store tells a change by the file's time, in whole seconds.
    file.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime);
    const QByteArray changed = sync();
    EXPECT_TRUE(changed.startsWith("Calendar: two-way, 0 sent, 1 received\n")) << changed.data();
    // The server writes a text of its own into the meeting's alarms, the display alarm's text
    // and the audible one's sound, which the phone has no place for.
    EXPECT_TRUE(changed.endsWith("\"Meeting 5, room; B\": left out, as the phone cannot keep "
                                 "them: the text of DALARM (1), the sound of AALARM (1)"))
        << changed.data();
    const QJsonArray calendar = phone.dump(u"calendar"_qs);
    EXPECT_EQ(calendar.size(), 13);
    EXPECT_TRUE(QJsonDocument(calendar).toJson().contains("Annex"));
}

} // namespace
