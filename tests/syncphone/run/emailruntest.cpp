// Whole synchronisations of e-mail through Synch.Control with the virtual phone's SyncML client:
// the PC's message reaches the phone as a plain message addressed to its folder, the phone's store
// and the message are read back by the phone's own tool and an independent reader, and the next
// run writes nothing.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"

#include "support/engines/recordingsink.h"
#include "synch/synchfixture.h"

#include "syncmodel/setup/synchsetup.h"

#include "support/phone/virtualphone.h"
#include "support/printers.h"
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct Dialect
{
    std::int16_t version;
    bool wbxml;
    std::uint16_t storeType;
    const char* name;
};

class EmailRunTest : public synchtest::SynchTest, public ::testing::WithParamInterface<Dialect>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set(
            {u"syncml"_qs, u"version"_qs, GetParam().version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, GetParam().wbxml ? u"wbxml"_qs : u"xml"_qs});
        writeEmailProfile();
    }

    void writeEmailProfile()
    {
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kEmail, 1);
            setup.SetApplicationKey(0, syncmodel::kEmail, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kEmail, u"MEMB"_qs);
            setup.SetPrefChar(1, syncmodel::kEmail, 65001);
            setup.SetFolderMask(0xF);
        });
        const std::uint16_t storeType = GetParam().storeType;
        smlservertest::editSyncMLSettings(m_profile, [storeType](syncmodel::CSyncMLSetup& syncml) {
            syncml.SetServerLocURI(u"Harvane"_qs);
            syncml.GetServerStores()->SetServerDataStore(3, u"Email"_qs, storeType);
            auto& client = syncml.editBlock().clientDataStore[3];
            const QString database = u"./Email"_qs;
            std::fill(std::begin(client.clientDatabase), std::end(client.clientDatabase), u'\0');
            std::copy(database.utf16(), database.utf16() + database.size(), client.clientDatabase);
            client.dataType = storeType;
        });
    }

    std::vector<std::int64_t> run(QByteArrayList* sent = nullptr)
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                                GetParam().wbxml);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults results =
            smlservertest::runTask(m_profile, transport, sink.get());
        if (sent)
            *sent = transport.sent();
        m_notWritten += sink->logged(kNotWrittenLog);
        return results.inOrder;
    }

    /// The message texts of the Adds that the PC sent.
    static QByteArrayList messageItems(const QByteArrayList& messages)
    {
        QByteArrayList items;
        for (const QByteArray& message : messages) {
            for (qsizetype from = message.indexOf("<![CDATA[From:"); from >= 0;
                 from = message.indexOf("<![CDATA[From:", from + 1)) {
                const qsizetype start = from + qsizetype(sizeof("<![CDATA[") - 1);
                const qsizetype to = message.indexOf("]]>", start);
                if (to > start)
                    items << message.mid(start, to - start);
            }
        }
        return items;
    }

    static constexpr std::int16_t kNotWrittenLog = 9;
    support::VirtualPhone m_phone;
    int m_notWritten = 0;
};

constexpr auto kMessageCheck = R"(
import sys, email
from email import policy
for path in sys.argv[1:]:
    message = email.message_from_bytes(open(path, 'rb').read(), policy=policy.default)
    print(message['From'], '|', message['Subject'], '|', message.get_content().strip())
)";

TEST_P(EmailRunTest, ThePcsMessageReachesThePhoneAndTheNextRunWritesNothing)
{
    m_phone.run(u"seed"_qs, {u"--mails"_qs, u"2"_qs});
    engine(u"MEMB"_qs).store = {
        {u"m1"_qs,
         {u"FROM:ana@example.org"_qs, u"TO:ben@example.org"_qs, u"SUBJECT:Lunch"_qs,
          u"DATE:20261229T120000"_qs, u"FOLDER:<Sent>"_qs, u"BODY:At one?"_qs}}};
    QByteArrayList sent;
    EXPECT_EQ(run(&sent), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_notWritten, 0);

    const QJsonArray phone = m_phone.dump(u"email"_qs);
    ASSERT_EQ(phone.size(), 3);
    const QJsonObject lunch = phone.at(2).toObject();
    EXPECT_EQ(lunch.value(u"subject"_qs).toString(), u"Lunch"_qs);
    EXPECT_EQ(lunch.value(u"from"_qs).toString(), u"ana@example.org"_qs);
    EXPECT_EQ(lunch.value(u"body"_qs).toString(), u"At one?"_qs);

    // An independent reader takes the message as the phone got it.
    const QByteArrayList messages = messageItems(sent);
    ASSERT_EQ(messages.size(), 1);
    // A plain message's folder is the last part of its target.
    EXPECT_TRUE(sent.join().contains("<Target><LocURI>./Email/Sent</LocURI></Target>"));
    const QString path = QDir(qEnvironmentVariable("KAVREL_ROOT")).filePath(u"lunch.eml"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(messages[0]);
    file.close();
    const support::Finished check = support::runPython(QString::fromUtf8(kMessageCheck), {path});
    EXPECT_EQ(check.exitCode, 0) << check.errors.toStdString();
    EXPECT_EQ(check.output.trimmed(), "ana@example.org | Lunch | At one?")
        << check.output.toStdString();

    const int writes = engine(u"MEMB"_qs).count(u"WriteSource"_qs);
    EXPECT_EQ(run(), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(m_phone.dump(u"email"_qs), phone);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), writes);
}

INSTANTIATE_TEST_SUITE_P(Dialects, EmailRunTest,
                         ::testing::Values(Dialect{0x11, false, 0x4, "SyncML11Xml"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
