// An event and a contact deleted on the PC go from the phone at the next task, also when a task
// before it, or that task itself, had the phone send its first package in several messages.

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
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const std::vector<std::int64_t> kSucceeded{0, 0};

/// Small enough that the phone's first message holds the Alert of its contacts alone.
const QString kSmallMessages = u"1250"_qs;

constexpr int kSlowSync = 201;

/// A phone's version, and the first task, of three, from which it takes small messages only; 0
/// where it takes large ones throughout.
struct Case
{
    std::int16_t version;
    int smallFromTask;
    const char* name;
};

/// The messages of one task as XML, each side's, and what the run told.
struct Task
{
    QStringList fromPhone;
    QStringList toPhone;
    std::vector<std::int64_t> results;
};

class PcDeletion : public smlservertest::PcFoldersTest, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set(
            {u"syncml"_qs, u"version"_qs, GetParam().version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        // In WBXML every Alert of the phone fits in its first message.
        m_phone.set({u"syncml"_qs, u"encoding"_qs, u"xml"_qs});
        m_phone.select();
        setUpPcFolders(1000, u"./Contacts"_qs, u"./Calendar"_qs);
    }

    Task run(int number)
    {
        if (GetParam().smallFromTask == number)
            m_phone.set({u"syncml"_qs, u"max-message-size"_qs, kSmallMessages});
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version, false);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, sink.get());
        Task done{asXml(transport.received()), asXml(transport.sent()), task.finished};
        done.results.insert(done.results.end(), task.closedDown.begin(), task.closedDown.end());
        report(number, done);
        return done;
    }

    static QStringList asXml(const QByteArrayList& messages)
    {
        QStringList texts;
        for (const QByteArray& message : messages)
            texts << QString::fromUtf8(smlservertest::messageAsXml(message));
        return texts;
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

    /// How many of the phone's entries of `what` hold `text`.
    qsizetype onPhone(const QString& what, const QString& text) const
    {
        qsizetype count = 0;
        for (const QJsonValue item : m_phone.dump(what)) {
            const QByteArray json = QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact);
            count += json.contains(text.toUtf8()) ? 1 : 0;
        }
        return count;
    }

    /// Both sides as their dumps show them, and the task's Alerts and Deletes, for the log.
    void report(int number, const Task& task) const
    {
        std::cout << "---- task " << number << " results:";
        for (const std::int64_t result : task.results)
            std::cout << ' ' << result;
        std::cout << "\n  to phone, Alert codes: contacts " << codes(task.toPhone, u"./Contacts"_qs)
                  << ", calendar " << codes(task.toPhone, u"./Calendar"_qs)
                  << "\n  from phone, Alert codes: contacts "
                  << codes(task.fromPhone, u"Contacts"_qs) << ", calendar "
                  << codes(task.fromPhone, u"Calendar"_qs) << "\n  messages from phone "
                  << task.fromPhone.size() << ", to phone " << task.toPhone.size()
                  << ", Delete commands to phone "
                  << task.toPhone.join(u""_qs).count(u"<Delete>"_qs) << "\n";
        for (const QString& what : {u"contacts"_qs, u"calendar"_qs})
            std::cout
                << "  vphone dump " << what.toStdString() << ": "
                << QJsonDocument(m_phone.dump(what)).toJson(QJsonDocument::Compact).toStdString()
                << "\n";
        std::cout << "  phone's anchors, contacts " << anchors(task.fromPhone, u"Contacts"_qs)
                  << ", calendar " << anchors(task.fromPhone, u"Calendar"_qs)
                  << "\n  stored client anchors, contacts \"" << storedClientAnchor(0)
                  << "\", calendar \"" << storedClientAnchor(1) << "\"\n";
        for (const QString& folder : {m_pcContacts, m_pcEvents})
            std::cout << "  PC store " << QDir(folder).dirName().toStdString() << ": "
                      << QDir(folder).entryList(QDir::Files).join(u' ').toStdString() << "\n";
    }

    /// The client anchor that the profile keeps for the store at that place.
    std::string storedClientAnchor(int store) const
    {
        QString anchor;
        EXPECT_TRUE(smlservertest::editSyncMLSettings(
            m_profile, [&anchor, store](syncmodel::CSyncMLSetup& syncml) {
                anchor = QString::fromUtf16(syncml.editBlock().clientDataStore[store].clientAnchor);
            }));
        return anchor.toStdString();
    }

    /// The Last and Next anchors of the phone's Alerts for the store `uri`.
    static std::string anchors(const QStringList& messages, const QString& uri)
    {
        static const QRegularExpression alert(
            uR"(<Alert>\s*<CmdID>\d+</CmdID>\s*<Data>\d+</Data>\s*<Item>\s*<Target>\s*<LocURI>([^<]*)<.*?</Alert>)"_qs);
        static const QRegularExpression anchor(uR"(<(Last|Next)[^>]*>([^<]*)<)"_qs);
        QStringList found;
        for (const QString& message : messages) {
            for (const QRegularExpressionMatch& match : alert.globalMatch(message)) {
                if (match.captured(1) != uri)
                    continue;
                for (const QRegularExpressionMatch& part : anchor.globalMatch(match.captured(0)))
                    found << part.captured(1) + u'=' + part.captured(2);
            }
        }
        return found.join(u' ').toStdString();
    }

    static std::string codes(const QStringList& messages, const QString& uri)
    {
        static const QRegularExpression alert(
            uR"(<Alert>\s*<CmdID>\d+</CmdID>\s*<Data>(\d+)</Data>\s*<Item>\s*<Target>\s*<LocURI>([^<]*))"_qs);
        QStringList found;
        for (const QString& message : messages) {
            for (const QRegularExpressionMatch& match : alert.globalMatch(message)) {
                if (match.captured(2) == uri)
                    found << match.captured(1);
            }
        }
        return found.join(u' ').toStdString();
    }

    support::VirtualPhone m_phone;
};

TEST_P(PcDeletion, AnEventAndAContactDeletedOnThePcGoFromThePhone)
{
    givePcEvent(u"e1"_qs, u"Review"_qs);
    givePcContact(u"c1"_qs, u"Keepsake"_qs);
    m_phone.seed(2);
    EXPECT_EQ(run(1).results, kSucceeded);
    ASSERT_EQ(onPhone(u"calendar"_qs, u"Review"_qs), 1);
    ASSERT_EQ(onPhone(u"contacts"_qs, u"Keepsake"_qs), 1);

    givePcEvent(u"e2"_qs, u"Second"_qs);
    EXPECT_EQ(run(2).results, kSucceeded);
    ASSERT_EQ(onPhone(u"calendar"_qs, u"Second"_qs), 1);

    ASSERT_TRUE(QFile::remove(m_pcEvents + u"/e1.vcf"_qs));
    ASSERT_TRUE(QFile::remove(m_pcContacts + u"/c1.vcf"_qs));
    const Task third = run(3);
    EXPECT_EQ(third.results, kSucceeded);
    for (const QString& store : {u"./Contacts"_qs, u"./Calendar"_qs})
        EXPECT_EQ(codes(third.toPhone, store).find(std::to_string(kSlowSync)), std::string::npos)
            << store.toStdString();
    EXPECT_EQ(onPhone(u"calendar"_qs, u"Review"_qs), 0);
    EXPECT_EQ(onPhone(u"contacts"_qs, u"Keepsake"_qs), 0);
    EXPECT_EQ(onPhone(u"calendar"_qs, u"Second"_qs), 1);
}

INSTANTIATE_TEST_SUITE_P(Phones, PcDeletion,
                         ::testing::Values(Case{0x11, 0, "SyncML11Whole"},
                                           Case{0x12, 0, "SyncML12Whole"},
                                           Case{0x11, 2, "SyncML11SplitFromSecond"},
                                           Case{0x12, 2, "SyncML12SplitFromSecond"},
                                           Case{0x11, 3, "SyncML11SplitThird"},
                                           Case{0x12, 3, "SyncML12SplitThird"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
