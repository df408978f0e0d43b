// Whole tasks that give the virtual phone the PC's events, in both versions and both encodings:
// what the phone's device information declares of each calendar property, its parameters and
// the values that it keeps, decides what the run names as the fields that only the PC keeps.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/taskrun.h"

#include "pcfolders.h"
#include "runwarnings.h"
#include "support/engines/recordingsink.h"

#include "support/files.h"
#include "support/phone/virtualphone.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using smlservertest::fieldsNotHeldOf;

const std::vector<std::int64_t> kSucceeded{0, 0};

struct Dialect
{
    std::int16_t version;
    bool wbxml;
    const char* name;
};

class CalendarKindsRun : public smlservertest::PcFoldersTest,
                         public ::testing::WithParamInterface<Dialect>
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

    /// One task; what it named of the fields that went to the phone without some of their parts.
    QStringList run()
    {
        smlservertest::AgentTransport transport(m_phone.wideSerial(), GetParam().version,
                                                GetParam().wbxml);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, sink.get());
        const std::vector<std::int64_t> results = task.finishedThenClosedDown();
        EXPECT_EQ(results, kSucceeded);
        return fieldsNotHeldOf(*sink.get());
    }

    void givePcEvent(const QString& uid, const QStringList& lines) const
    {
        support::writeFile(m_pcEvents + u'/' + uid + u".vcf"_qs,
                           (u"BEGIN:VEVENT\r\nUID:"_qs + uid + u"\r\n"_qs + lines.join(u"\r\n"_qs)
                            + u"\r\nEND:VEVENT\r\n"_qs)
                               .toUtf8());
    }

    /// The subject and place of each of the phone's entries, sorted.
    QStringList phoneEntries() const
    {
        QStringList entries;
        for (const QJsonValue event : m_phone.dump(u"calendar"_qs))
            entries << event[u"subject"].toString() + u" @ "_qs + event[u"location"].toString();
        entries.sort();
        return entries;
    }

    support::VirtualPhone m_phone;
};

TEST_P(CalendarKindsRun, AParameterOrAValueThatThePhoneDoesNotDeclareIsNamedAndTheRestArrives)
{
    givePcEvent(u"e1"_qs, {u"SUMMARY;LANGUAGE=de:Besprechung"_qs, u"DTSTART:20270310T090000"_qs,
                           u"DTEND:20270310T100000"_qs, u"LOCATION;LANGUAGE=de:Raum 4"_qs,
                           u"STATUS:CONFIRMED"_qs});
    givePcEvent(u"e2"_qs, {u"SUMMARY:Review"_qs, u"DTSTART:20270311T090000"_qs,
                           u"DTEND:20270311T100000"_qs, u"LOCATION:Room 7"_qs});

    // The phone reads a text's encoding and character set alone, and keeps a to-do's STATUS, not
    // an event's.
    EXPECT_EQ(run().join(u" | "_qs).toStdString(),
              "The phone has no place for these fields of the entry, which the PC keeps: LANGUAGE "
              "of SUMMARY, LANGUAGE of LOCATION, CONFIRMED of STATUS.")
        << "an entry that the phone keeps whole is not named";
    EXPECT_EQ(phoneEntries(), (QStringList{u"Besprechung @ Raum 4"_qs, u"Review @ Room 7"_qs}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, CalendarKindsRun,
                         ::testing::Values(Dialect{0x11, false, "SyncML11Xml"},
                                           Dialect{0x11, true, "SyncML11Wbxml"},
                                           Dialect{0x12, false, "SyncML12Xml"},
                                           Dialect{0x12, true, "SyncML12Wbxml"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
