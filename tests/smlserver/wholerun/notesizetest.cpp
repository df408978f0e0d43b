// Whole tasks that give the virtual phone the PC's notes over SyncML 1.1, in both encodings: the
// size that the phone declares for its plain-text notes is the size to which the PC cuts a note,
// and the profile keeps it for the next session; the run names the note that it cut.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"

#include "pcfolders.h"
#include "runwarnings.h"
#include "support/engines/recordingsink.h"

#include "support/phone/virtualphone.h"

#include "syncmodel/setup/syncmlsetup.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Puts notes into the in-memory store of the PC's MEMC engine, runs a whole task against the
// virtual phone, and compares what the run warned of, what the phone's dump then holds and what
// the profile keeps. Each test sets the phone's capabilities and fills the store before it calls
// run(), since the task reads both. The phone, the profile and the list of named records belong to
// the fixture and last across the tasks of one test, while the transport and the sink are new for
// each task.
const std::vector<std::int64_t> kSucceeded{0, 0};
const QString kSubject = u"Shopping"_qs;
// 56 bytes, all ASCII: with the subject's 8 and a separator of 3 the note comes to 67, well over
// the 40 that the small phone takes.
const QString kBody = u"Flour, eggs, butter, milk, sugar, lemons, yeast and salt"_qs;

class NoteSizeRun : public smlservertest::PcFoldersTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        m_phone.set({u"syncml"_qs, u"version"_qs, u"1.1"_qs});
        m_phone.set({u"syncml"_qs, u"encoding"_qs, GetParam() ? u"wbxml"_qs : u"xml"_qs});
        m_phone.select();
        writeNotesProfile(0x8);
    }

    /// The run's warnings of fields that stayed on the PC; `m_namedRecords` gets the records
    /// that they name.
    QStringList run()
    {
        // The version and encoding here must agree with those that SetUp() gave the phone.
        smlservertest::AgentTransport transport(m_phone.wideSerial(), 0x11, GetParam());
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(m_profile, transport, sink.get());
        const std::vector<std::int64_t> results = task.finishedThenClosedDown();
        EXPECT_EQ(results, kSucceeded);
        const QStringList warnings = smlservertest::fieldsNotHeldOf(*sink.get());
        // A warning is matched to its log record by its exact text in `text2`; the record's `text`
        // then tells which note it was about. The list is not emptied between runs, so a second
        // run in one test adds to it.
        for (const support::LogRecord& record : sink->log) {
            if (warnings.contains(record.text2))
                m_namedRecords << record.text;
        }
        return warnings;
    }

    QStringList phoneNotes() const
    {
        QStringList texts;
        // The texts stay in the order of the dump, unsorted, so comparing them with a fixed list
        // suits a phone that holds a single note.
        for (const QJsonValue note : m_phone.dump(u"notes"_qs))
            texts << note[u"text"].toString();
        return texts;
    }

    std::int32_t keptNoteSize() const
    {
        // -1 stands for settings that were never read, apart from the 0 of a phone that declares
        // no size.
        std::int32_t size = -1;
        EXPECT_TRUE(
            smlservertest::editSyncMLSettings(m_profile, [&](syncmodel::CSyncMLSetup& setup) {
                // The callback only reads, so the settings keep their values.
                size = setup.block().maxJotterSize;
            }));
        return size;
    }

    support::VirtualPhone m_phone;
    QStringList m_namedRecords;
};

TEST_P(NoteSizeRun, ANoteLongerThanThePhoneDeclaresGoesCutToItsSizeWhichTheProfileKeeps)
{
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    engine(u"MEMC"_qs).store[u"n1"_qs] = {u"SUBJECT:"_qs + kSubject, u"BODY:"_qs + kBody};
    EXPECT_EQ(run(), QStringList{u"The phone has no place for these fields of the note, which the "
                                 u"PC keeps: BODY beyond 40 bytes."_qs});
    // Fatal, because the next line takes the first element.
    ASSERT_EQ(m_namedRecords.size(), 1);
    EXPECT_TRUE(m_namedRecords[0].contains(u"SUBJECT:"_qs + kSubject)) << "the note named whole";
    // The first 40 bytes of the text in UTF-8, whose line break travels as a paragraph
    // separator of three.
    EXPECT_EQ(phoneNotes(), QStringList{u"Shopping\nFlour, eggs, butter, milk, su"_qs});
    EXPECT_EQ(keptNoteSize(), 40);
    EXPECT_TRUE(engine(u"MEMC"_qs).store[u"n1"_qs].contains(u"BODY:"_qs + kBody))
        << "the PC keeps the note whole";
}

TEST_P(NoteSizeRun, ANoteWhoseFirstLineIsLongerThanThePhoneDeclaresNamesItsSubject)
{
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    // 43 ASCII characters, so the cut falls inside the subject, after "lem", and nothing of the
    // body arrives; the warning still names SUBJECT alone.
    const QString subject = u"Flour, eggs, butter, milk, sugar and lemons"_qs;
    engine(u"MEMC"_qs).store[u"n1"_qs] = {u"SUBJECT:"_qs + subject, u"BODY:"_qs + kBody};
    EXPECT_EQ(run(), QStringList{u"The phone has no place for these fields of the note, which the "
                                 u"PC keeps: SUBJECT beyond 40 bytes."_qs});
    EXPECT_EQ(phoneNotes(), QStringList{subject.left(40)});
}

TEST_P(NoteSizeRun, ANotesCategoriesThatAPlainTextPhoneLeavesOutAreNamedWithItsCut)
{
    const QStringList note = {u"SUBJECT:"_qs + kSubject, u"BODY:"_qs + kBody,
                              u"CATEGORIES:Home,Errands"_qs};
    const QString named =
        u"The phone has no place for these fields of the note, which the PC keeps: %1."_qs;
    engine(u"MEMC"_qs).store[u"n1"_qs] = note;
    EXPECT_EQ(run(), QStringList{named.arg(u"CATEGORIES"_qs)});
    EXPECT_EQ(phoneNotes(), QStringList{kSubject + u'\n' + kBody});

    // The phone changes between two tasks of one profile. The second warning is expected for n2
    // only: n1, which went over whole in the first task, is not named again.
    m_phone.set({u"syncml"_qs, u"capabilities"_qs, u"small"_qs});
    engine(u"MEMC"_qs).store[u"n2"_qs] = note;
    EXPECT_EQ(run(), QStringList{named.arg(u"CATEGORIES, BODY beyond 40 bytes"_qs)})
        << "one warning of the note";
    EXPECT_TRUE(engine(u"MEMC"_qs).store[u"n2"_qs].contains(u"CATEGORIES:Home,Errands"_qs))
        << "the PC keeps them";
}

TEST_P(NoteSizeRun, APhoneThatDeclaresNoSizeTakesTheNoteWhole)
{
    engine(u"MEMC"_qs).store[u"n1"_qs] = {u"SUBJECT:"_qs + kSubject, u"BODY:"_qs + kBody};
    EXPECT_EQ(run(), QStringList());
    EXPECT_EQ(phoneNotes(), QStringList{kSubject + u'\n' + kBody});
    EXPECT_EQ(keptNoteSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(Encodings, NoteSizeRun, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Wbxml" : "Xml"; });

} // namespace
