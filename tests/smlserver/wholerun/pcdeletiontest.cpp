// An event and a contact deleted on the PC go from the phone at the next task, also when a task
// before it, or that task itself, had the phone send its first package in several messages, in
// XML and WBXML.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "pcfolders.h"
#include "support/engines/recordingsink.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using smlservertest::alertCodesFor;

const std::vector<std::int64_t> kSucceeded{0, 0};

constexpr int kTwoWay = 200;
constexpr int kSlowSync = 201;
constexpr int kServerAlertedTwoWay = 206;
/// The phone's request for the next message of the server's package.
constexpr int kNextMessage = 222;

/// A phone's version and encoding, and the first task, of three, from which it takes small
/// messages only; 0 where it takes large ones throughout.
struct Case
{
    std::int16_t version;
    bool wbxml;
    int smallFromTask;
    const char* name;
};

/// Small enough that the phone's first message holds the Alert of its contacts alone.
QString smallMessages(bool wbxml)
{
    return wbxml ? u"600"_qs : u"1250"_qs;
}

/// The sync codes that each store's Alerts carry in one task: the phone's, and the server's
/// answer.
struct Alerts
{
    int phone;
    int server;
};

constexpr Alerts kFirstTask{kSlowSync, kSlowSync};
constexpr Alerts kLaterTask{kTwoWay, kServerAlertedTwoWay};

/// One store of the profile: the phone's name of it, the server's, its place among the profile's
/// SyncML stores and the phone's dump of it.
struct Store
{
    const char16_t* phoneUri;
    const char16_t* serverUri;
    int place;
    const char16_t* dump;
};

constexpr Store kStores[] = {
    {u"Contacts", u"./Contacts", syncmodel::kContactStore, u"contacts"},
    {u"Calendar", u"./Calendar", syncmodel::kCalendarStore, u"calendar"},
};

/// The messages of one task as XML, each side's, what the run told, and both sides as the task
/// left them, for the message of a failure.
struct Task
{
    int number = 0;
    QStringList fromPhone;
    QStringList toPhone;
    std::vector<std::int64_t> results;
    std::string sides;
};

/// How many of one side's items, and of the other's, hold a text.
using Held = std::pair<qsizetype, qsizetype>;

class PcDeletion : public smlservertest::PcFoldersTest, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set(
            {u"syncml"_qs, u"version"_qs, GetParam().version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, GetParam().wbxml ? u"wbxml"_qs : u"xml"_qs});
        m_phone.select();
        setUpPcFolders(1000, u"./Contacts"_qs, u"./Calendar"_qs);
    }

    Task run(int number)
    {
        if (GetParam().smallFromTask == number)
            m_phone.set({u"syncml"_qs, u"max-message-size"_qs, smallMessages(GetParam().wbxml)});
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                                GetParam().wbxml);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, sink.get());
        Task done{number,
                  smlservertest::eachMessageAsXml(transport.received()),
                  smlservertest::eachMessageAsXml(transport.sent()),
                  task.finishedThenClosedDown(),
                  {}};
        done.sides = describe(done);
        return done;
    }

    /// The task ended well: each store was alerted with the codes given and both sides keep the
    /// anchors that the phone's Alert gave.
    void expectEndedWell(const Task& task, Alerts alerts) const
    {
        EXPECT_EQ(task.results, kSucceeded);
        if (GetParam().smallFromTask != 0 && task.number >= GetParam().smallFromTask) {
            EXPECT_GT(smlservertest::firstAlertOf(task.fromPhone, u"Calendar"_qs), 0)
                << "the calendar was alerted in the phone's first message";
        }
        for (const Store& store : kStores) {
            const QString phoneUri = QString::fromUtf16(store.phoneUri);
            SCOPED_TRACE(phoneUri.toStdString());
            QList<int> fromPhone = alertCodesFor(task.fromPhone, phoneUri);
            fromPhone.removeAll(kNextMessage);
            EXPECT_EQ(fromPhone, QList<int>{alerts.phone});
            // A SyncML 1.1 phone is alerted by a message of the server's, which asks for a
            // two-way run.
            QList<int> fromServer{alerts.server};
            if (GetParam().version == 0x11)
                fromServer.prepend(kServerAlertedTwoWay);
            EXPECT_EQ(alertCodesFor(task.toPhone, QString::fromUtf16(store.serverUri)), fromServer);

            const std::string next =
                smlservertest::nextAnchorFor(task.fromPhone, phoneUri).toStdString();
            EXPECT_FALSE(next.empty());
            EXPECT_EQ(profileAnchor(store), next);
            EXPECT_EQ(phoneAnchor(phoneUri).toStdString(), next) << "the phone's anchor";
        }
    }

    /// The phone's anchor that the profile keeps for the store.
    std::string profileAnchor(const Store& store) const
    {
        return smlservertest::storedClientAnchor(m_profile, store.place)
            .value_or(u"(the profile cannot be read)"_qs)
            .toStdString();
    }

    /// The anchor that the phone keeps for its store of that name.
    QString phoneAnchor(const QString& store) const
    {
        const QJsonArray dump = m_phone.dump(u"syncml"_qs);
        for (const QJsonValue kept : dump.first()[u"stores"].toArray()) {
            if (kept[u"store"].toString() == store)
                return kept[u"last"].toString();
        }
        return {};
    }

    void writePcItem(const QString& folder, const QString& uid, const QString& body) const
    {
        support::writeFile(folder + u'/' + uid + u".vcf"_qs, body.toUtf8());
    }

    void givePcEvent(const QString& uid, const QString& summary) const
    {
        writePcItem(m_pcEvents, uid,
                    u"BEGIN:VEVENT\r\nUID:"_qs + uid + u"\r\nSUMMARY:"_qs + summary
                        + u"\r\nDTSTART:20270311T090000\r\nDTEND:20270311T100000\r\n"
                          u"END:VEVENT\r\n"_qs);
    }

    void givePcContact(const QString& uid, const QString& family) const
    {
        writePcItem(m_pcContacts, uid,
                    u"BEGIN:VCARD\r\nVERSION:2.1\r\nUID:"_qs + uid + u"\r\nN:"_qs + family
                        + u";Pc\r\nEND:VCARD\r\n"_qs);
    }

    /// How many of the PC's items of the folder, and of the phone's of `what`, hold `text`.
    Held holding(const QString& folder, const QString& what, const QString& text) const
    {
        qsizetype onPc = 0;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            onPc += support::readFile(folder + u'/' + name).contains(text.toUtf8()) ? 1 : 0;
        qsizetype onPhone = 0;
        for (const QJsonValue item : m_phone.dump(what)) {
            const QByteArray json = QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact);
            onPhone += json.contains(text.toUtf8()) ? 1 : 0;
        }
        return {onPc, onPhone};
    }

    Held event(const QString& summary) const
    {
        return holding(m_pcEvents, u"calendar"_qs, summary);
    }

    Held contact(const QString& family) const
    {
        return holding(m_pcContacts, u"contacts"_qs, family);
    }

    /// Both sides as their dumps show them, and the task's Alerts and anchors.
    std::string describe(const Task& task) const
    {
        std::ostringstream text;
        text << "task " << task.number << ", results:";
        for (const std::int64_t result : task.results)
            text << ' ' << result;
        text << "; messages from the phone " << task.fromPhone.size() << ", to it "
             << task.toPhone.size() << ", Deletes to it "
             << task.toPhone.join(u""_qs).count(u"<Delete>"_qs) << "\n";
        for (const Store& store : kStores) {
            const QString phoneUri = QString::fromUtf16(store.phoneUri);
            text << "  " << phoneUri.toStdString() << ": Alerts from the phone "
                 << codesText(alertCodesFor(task.fromPhone, phoneUri)) << ", to it "
                 << codesText(alertCodesFor(task.toPhone, QString::fromUtf16(store.serverUri)))
                 << "; phone's Next "
                 << smlservertest::nextAnchorFor(task.fromPhone, phoneUri).toStdString()
                 << ", kept by the phone " << phoneAnchor(phoneUri).toStdString()
                 << ", by the profile " << profileAnchor(store) << "\n  vphone dump "
                 << QString::fromUtf16(store.dump).toStdString() << ": "
                 << QJsonDocument(m_phone.dump(QString::fromUtf16(store.dump)))
                        .toJson(QJsonDocument::Compact)
                        .toStdString()
                 << "\n";
        }
        for (const QString& folder : {m_pcContacts, m_pcEvents})
            text << "  PC store " << QDir(folder).dirName().toStdString() << ": "
                 << QDir(folder).entryList(QDir::Files).join(u' ').toStdString() << "\n";
        return text.str();
    }

    static std::string codesText(const QList<int>& codes)
    {
        QStringList texts;
        for (const int code : codes)
            texts << QString::number(code);
        return texts.join(u' ').toStdString();
    }

    support::VirtualPhone m_phone;
};

TEST_P(PcDeletion, AnEventAndAContactDeletedOnThePcGoFromThePhone)
{
    givePcEvent(u"e1"_qs, u"Review"_qs);
    givePcContact(u"c1"_qs, u"Keepsake"_qs);
    m_phone.seed(2);
    {
        const Task first = run(1);
        SCOPED_TRACE(first.sides);
        expectEndedWell(first, kFirstTask);
        ASSERT_EQ(event(u"Review"_qs), (Held{1, 1}));
        ASSERT_EQ(contact(u"Keepsake"_qs), (Held{1, 1}));
    }
    {
        givePcEvent(u"e2"_qs, u"Second"_qs);
        const Task second = run(2);
        SCOPED_TRACE(second.sides);
        expectEndedWell(second, kLaterTask);
        ASSERT_EQ(event(u"Second"_qs), (Held{1, 1}));
    }

    ASSERT_TRUE(QFile::remove(m_pcEvents + u"/e1.vcf"_qs));
    ASSERT_TRUE(QFile::remove(m_pcContacts + u"/c1.vcf"_qs));
    const Task third = run(3);
    SCOPED_TRACE(third.sides);
    expectEndedWell(third, kLaterTask);
    EXPECT_EQ(third.toPhone.join(u""_qs).count(u"<Delete>"_qs), 2);
    EXPECT_EQ(event(u"Review"_qs), (Held{0, 0}));
    EXPECT_EQ(contact(u"Keepsake"_qs), (Held{0, 0}));
    EXPECT_EQ(event(u"Second"_qs), (Held{1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Phones, PcDeletion,
                         ::testing::Values(Case{0x11, false, 0, "SyncML11Whole"},
                                           Case{0x12, false, 0, "SyncML12Whole"},
                                           Case{0x11, false, 2, "SyncML11SplitFromSecond"},
                                           Case{0x12, false, 2, "SyncML12SplitFromSecond"},
                                           Case{0x11, false, 3, "SyncML11SplitThird"},
                                           Case{0x12, false, 3, "SyncML12SplitThird"},
                                           Case{0x11, true, 0, "SyncML11WbxmlWhole"},
                                           Case{0x12, true, 0, "SyncML12WbxmlWhole"},
                                           Case{0x11, true, 2, "SyncML11WbxmlSplitFromSecond"},
                                           Case{0x12, true, 2, "SyncML12WbxmlSplitFromSecond"},
                                           Case{0x11, true, 3, "SyncML11WbxmlSplitThird"},
                                           Case{0x12, true, 3, "SyncML12WbxmlSplitThird"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
