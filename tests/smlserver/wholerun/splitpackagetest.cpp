// Whole tasks with a phone that takes small messages and so sends its first package in several:
// the run, which the first message may start, holds the profile while the later ones come.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "pcfolders.h"
#include "support/engines/recordingsink.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const std::vector<std::int64_t> kSucceeded{0, 0};

/// Small enough that the phone's first message holds the Alert of its contacts alone.
const QString kSmallMessages = u"1250"_qs;

constexpr int kSlowSync = 201;

struct Version
{
    std::int16_t code;
    const char* name;
};

/// The messages of one task as XML, each side's.
struct Exchange
{
    QStringList fromPhone;
    QStringList toPhone;
};

class SplitFirstPackage : public smlservertest::PcFoldersTest,
                          public ::testing::WithParamInterface<Version>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set({u"syncml"_qs, u"version"_qs, GetParam().code == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        // In WBXML every Alert of the phone fits in its first message.
        m_phone.set({u"syncml"_qs, u"encoding"_qs, u"xml"_qs});
        m_phone.select();
        setUpPcFolders(1000, u"./Contacts"_qs, u"./Calendar"_qs);
    }

    Exchange run()
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().code, false);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, sink.get());
        std::vector<std::int64_t> results = task.finished;
        results.insert(results.end(), task.closedDown.begin(), task.closedDown.end());
        EXPECT_EQ(results, kSucceeded);
        return {asXml(transport.received()), asXml(transport.sent())};
    }

    static QStringList asXml(const QByteArrayList& messages)
    {
        QStringList texts;
        for (const QByteArray& message : messages)
            texts << QString::fromUtf8(smlservertest::messageAsXml(message));
        return texts;
    }

    void givePcEvent(const QString& uid, const QString& summary, const QString& day) const
    {
        support::writeFile(m_pcEvents + u'/' + uid + u".vcf"_qs,
                           (u"BEGIN:VEVENT\r\nUID:"_qs + uid + u"\r\nSUMMARY:"_qs + summary
                            + u"\r\nDTSTART:"_qs + day + u"T090000\r\nDTEND:"_qs + day
                            + u"T100000\r\nEND:VEVENT\r\n"_qs)
                               .toUtf8());
    }

    QStringList phoneEntries() const
    {
        QStringList entries;
        for (const QJsonValue event : m_phone.dump(u"calendar"_qs))
            entries << event[u"subject"].toString();
        entries.sort();
        return entries;
    }

    support::VirtualPhone m_phone;
};

/// The sync codes of the Alerts in `messages` for the store `uri`, in their order.
QList<int> alertCodesFor(const QStringList& messages, const QString& uri)
{
    static const QRegularExpression alert(
        uR"(<Alert>\s*<CmdID>\d+</CmdID>\s*<Data>(\d+)</Data>\s*<Item>\s*<Target>\s*<LocURI>([^<]*))"_qs);
    QList<int> codes;
    for (const QString& message : messages) {
        for (const QRegularExpressionMatch& match : alert.globalMatch(message)) {
            if (match.captured(2) == uri)
                codes << match.captured(1).toInt();
        }
    }
    return codes;
}

/// The index of the first of `messages` that alerts the store `uri`; -1 when none does.
qsizetype firstAlertOf(const QStringList& messages, const QString& uri)
{
    for (qsizetype index = 0; index < messages.size(); ++index) {
        if (!alertCodesFor({messages[index]}, uri).isEmpty())
            return index;
    }
    return -1;
}

TEST_P(SplitFirstPackage, AStoreThatALaterMessageAlertsKeepsItsAnchorsAndNothingIsDoubled)
{
    givePcEvent(u"e1"_qs, u"Review"_qs, u"20270311"_qs);
    m_phone.seed(2);
    run();
    ASSERT_EQ(phoneEntries(), QStringList{u"Review"_qs});

    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, kSmallMessages});
    givePcEvent(u"e2"_qs, u"Second"_qs, u"20270312"_qs);
    const Exchange split = run();
    ASSERT_GT(firstAlertOf(split.fromPhone, u"Calendar"_qs), 0)
        << "the calendar was alerted in the phone's first message";

    // Without its anchors the store would be synchronised slowly, which pairs nothing that the
    // phone has changed and adds each side's entries to the other once more.
    EXPECT_FALSE(alertCodesFor(split.toPhone, u"./Calendar"_qs).contains(kSlowSync))
        << split.toPhone.join(u"\n"_qs).toStdString();
    EXPECT_EQ(phoneEntries().count(u"Review"_qs), 1) << phoneEntries().join(u", "_qs).toStdString();
    EXPECT_EQ(QDir(m_pcEvents).entryList(QDir::Files).size(), 2);
}

TEST_P(SplitFirstPackage, TheTaskAfterASplitFirstPackageSynchronisesNoStoreSlowly)
{
    givePcEvent(u"e1"_qs, u"Review"_qs, u"20270311"_qs);
    m_phone.seed(2);
    run();
    m_phone.set({u"syncml"_qs, u"max-message-size"_qs, kSmallMessages});
    givePcEvent(u"e2"_qs, u"Second"_qs, u"20270312"_qs);
    run();
    ASSERT_TRUE(phoneEntries().contains(u"Review"_qs));

    // Each store keeps the anchors that its Alert gave, also one alerted in the first message
    // while a later message set up another: the next task synchronises both as usual.
    givePcEvent(u"e3"_qs, u"Third"_qs, u"20270313"_qs);
    const Exchange next = run();
    for (const QString& store : {u"./Contacts"_qs, u"./Calendar"_qs})
        EXPECT_FALSE(alertCodesFor(next.toPhone, store).contains(kSlowSync))
            << store.toStdString() << "\n"
            << next.toPhone.join(u"\n"_qs).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Versions, SplitFirstPackage,
                         ::testing::Values(Version{0x11, "SyncML11"}, Version{0x12, "SyncML12"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
