// Whole tasks with a phone that takes small messages and so sends its first package in several:
// the run, which the first message may start, holds the profile while the later ones come.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"
#include "smlserver/support/wiremessages.h"

#include "pcfolders.h"
#include "support/engines/recordingsink.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"
#include "support/surroundings.h"

#include "syncmodel/setup/syncmlsetup.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
        const std::vector<std::int64_t> results = task.finishedThenClosedDown();
        EXPECT_EQ(results, kSucceeded);
        return {smlservertest::eachMessageAsXml(transport.received()),
                smlservertest::eachMessageAsXml(transport.sent())};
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

using smlservertest::alertCodesFor;
using smlservertest::firstAlertOf;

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
    EXPECT_TRUE(phoneEntries().contains(u"Second"_qs))
        << "the PC's new entry reached the phone: " << phoneEntries().join(u", "_qs).toStdString();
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

/// A phone, its version, encoding and the largest message it takes: small enough that its first
/// package alerts the calendar and the notes in later messages than the contacts.
struct SmallPhone
{
    std::int16_t version;
    bool wbxml;
    int maxMessageSize;
    const char* name;
};

/// One of the profile's stores: its PC folder's engine, the phone's dump and an item of each side.
struct StoreItems
{
    const char16_t* engine;
    const char16_t* dump;
    const char16_t* uri;
};

const StoreItems kContacts{u"MEMB", u"contacts", u"Contacts"};
const StoreItems kCalendar{u"MEMC", u"calendar", u"Calendar"};
const StoreItems kNotes{u"MEMA", u"notes", u"Notes"};

/// Contacts, calendar and notes all change on both sides while the phone's first package, and
/// its changes, come in several messages: every change reaches the other side, and the run says
/// it succeeded only then.
class SplitPackagesRun : public smlservertest::PcFoldersTest,
                         public ::testing::WithParamInterface<SmallPhone>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        const SmallPhone& phone = GetParam();
        m_phone.set({u"syncml"_qs, u"version"_qs, phone.version == 0x12 ? u"1.2"_qs : u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, phone.wbxml ? u"wbxml"_qs : u"xml"_qs});
        m_phone.select();
        setUpPcFolders(1000, u"./Contacts"_qs, u"./Calendar"_qs);
        m_pcNotes = support::scratchPath(u"pc/notes"_qs);
        QDir().mkpath(m_pcNotes);
        qputenv("SYNCH_TEST_STORE_MEMA", m_pcNotes.toUtf8());
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kNotes, 1);
            setup.SetApplicationKey(0, syncmodel::kNotes, u"SYNCML"_qs);
            setup.SetApplicationKey(1, syncmodel::kNotes, u"MEMA"_qs);
            setup.SetPrefChar(1, syncmodel::kNotes, 65001);
        });
        ASSERT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [](syncmodel::CSyncMLSetup& syncml) {
                bindStore(syncml, syncmodel::kNotesStore, u"Notes"_qs, u"./Notes"_qs, 0x8);
            }));
        m_phone.set({u"syncml"_qs, u"max-message-size"_qs, QString::number(phone.maxMessageSize)});
    }

    void TearDown() override
    {
        qunsetenv("SYNCH_TEST_STORE_MEMA");
        PcFoldersTest::TearDown();
    }

    /// The run's results and the phone's messages, as XML.
    std::pair<std::vector<std::int64_t>, QStringList> run()
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                                GetParam().wbxml);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, sink.get());
        return {task.finishedThenClosedDown(),
                smlservertest::eachMessageAsXml(transport.received())};
    }

    /// A new item of the PC in each store, and one of the phone, each named by `mark`.
    void addItemsOnBothSides(const QString& mark) const
    {
        writePcItem(m_pcContacts, u"c"_qs + mark,
                    u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Pc"_qs + mark
                        + u";Contact\r\nEND:VCARD\r\n"_qs);
        writePcItem(m_pcEvents, u"e"_qs + mark,
                    u"BEGIN:VEVENT\r\nSUMMARY:Pc"_qs + mark
                        + u"Event\r\nDTSTART:20270311T090000\r\nDTEND:20270311T100000\r\n"
                          u"END:VEVENT\r\n"_qs);
        writePcItem(m_pcNotes, u"n"_qs + mark,
                    u"BEGIN:VNOTE\r\nSUBJECT:Pc"_qs + mark + u"Note\r\nBODY:Pc"_qs + mark
                        + u"Note\r\nEND:VNOTE\r\n"_qs);
        m_phone.importData(u"vcf"_qs, (u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Phone"_qs + mark
                                       + u";Contact\r\nEND:VCARD\r\n"_qs)
                                          .toUtf8());
        m_phone.importData(u"vcs"_qs, (u"BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                                       u"SUMMARY:Phone"_qs
                                       + mark
                                       + u"Event\r\nDTSTART:20270312T090000\r\n"
                                         u"DTEND:20270312T100000\r\nEND:VEVENT\r\n"
                                         u"END:VCALENDAR\r\n"_qs)
                                          .toUtf8());
        m_phone.importData(u"vnt"_qs, (u"BEGIN:VNOTE\r\nVERSION:1.1\r\nBODY:Phone"_qs + mark
                                       + u"Note\r\nEND:VNOTE\r\n"_qs)
                                          .toUtf8());
    }

    static void writePcItem(const QString& folder, const QString& uid, QString text)
    {
        const qsizetype afterBegin = text.indexOf(u"\r\n"_qs) + 2;
        text.insert(afterBegin, u"UID:"_qs + uid + u"\r\n"_qs);
        support::writeFile(folder + u'/' + uid + u".vcf"_qs, text.toUtf8());
    }

    /// How many of the store's PC items, and of the phone's, hold `text`.
    std::pair<qsizetype, qsizetype> holding(const StoreItems& store, const QString& text) const
    {
        const QString folder = engineFolder(store);
        qsizetype onPc = 0;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            onPc += support::readFile(folder + u'/' + name).contains(text.toUtf8()) ? 1 : 0;
        qsizetype onPhone = 0;
        for (const QJsonValue item : m_phone.dump(QString::fromUtf16(store.dump))) {
            const QByteArray json = QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact);
            onPhone += json.contains(text.toUtf8()) ? 1 : 0;
        }
        return {onPc, onPhone};
    }

    QString engineFolder(const StoreItems& store) const
    {
        if (&store == &kContacts)
            return m_pcContacts;
        return &store == &kCalendar ? m_pcEvents : m_pcNotes;
    }

    /// Each side holds each of the round's items once.
    void expectEveryItemOnBothSides(const QString& mark) const
    {
        for (const StoreItems* store : {&kContacts, &kCalendar, &kNotes}) {
            for (const QString& side : {u"Pc"_qs, u"Phone"_qs}) {
                const QString text = side + mark;
                EXPECT_EQ(holding(*store, text), (std::pair<qsizetype, qsizetype>{1, 1}))
                    << QString::fromUtf16(store->uri).toStdString() << ": " << text.toStdString()
                    << " (on the PC, on the phone)";
            }
        }
    }

    support::VirtualPhone m_phone;
    QString m_pcNotes;
};

TEST_P(SplitPackagesRun, EveryStoreAlertedInALaterMessageTakesAndGivesItsChanges)
{
    for (const QString& round : {u"One"_qs, u"Two"_qs}) {
        SCOPED_TRACE(round.toStdString());
        addItemsOnBothSides(round);
        const auto [results, fromPhone] = run();
        ASSERT_GT(firstAlertOf(fromPhone, u"Calendar"_qs), 0)
            << "the calendar was alerted in the phone's first message";
        ASSERT_GT(firstAlertOf(fromPhone, u"Notes"_qs), 0)
            << "the notes were alerted in the phone's first message";
        EXPECT_EQ(results, kSucceeded);
        expectEveryItemOnBothSides(round);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, SplitPackagesRun,
                         ::testing::Values(SmallPhone{0x11, false, 1200, "SyncML11Xml"},
                                           SmallPhone{0x12, false, 1250, "SyncML12Xml"},
                                           SmallPhone{0x11, true, 600, "SyncML11Wbxml"},
                                           SmallPhone{0x12, true, 600, "SyncML12Wbxml"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
