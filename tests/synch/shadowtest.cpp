#include "sync/synch/shadow/shadow.h"
#include "failingstorage.h"
#include "sync/synch/shadow/names.h"

#include "support/engines/recordingsink.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/automation/automation.h"
#include "platform/codepage.h"
#include "platform/storage/compoundfile.h"
#include "platform/storage/memorystream.h"

#include <QFileInfo>
#include <QMap>

#include <functional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;
using namespace synch;
using syncmodel::CEntry;
using syncmodel::CSynchSetup;
using syncmodel::CvProperty;

namespace {

constexpr std::uint32_t kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
constexpr std::int16_t kShadowOnly = 4;

/// An application's automation object, which gives its display name as member 3.
class NamedApplication final : public Component<IAutomation>
{
public:
    explicit NamedApplication(QString name)
        : m_name(std::move(name))
    {}

    HResult invoke(std::int32_t member, const QList<Variant>& arguments, Variant& result) override
    {
        if (member != 3)
            return DISP_E_MEMBERNOTFOUND;
        if (!arguments.isEmpty())
            return DISP_E_BADPARAMCOUNT;
        result = m_name;
        return 0;
    }

private:
    QString m_name;
};

class ShadowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = support::scratchPath(u"shadow.qsf"_qs);
        m_setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
        m_setup.SetVersion(0x20003);
        reopen();
    }

    void reopen()
    {
        m_root = {};
        auto opened = QFileInfo::exists(m_path) ? CompoundFile::open(m_path, kMode)
                                                : CompoundFile::create(m_path, kMode);
        ASSERT_TRUE(opened);
        m_root = *opened;
    }

    std::unique_ptr<CShadow> shadow(const SlowRun& slow = {})
    {
        return std::make_unique<CShadow>(m_path, m_root.get(), &m_setup, &m_maps, nullptr, nullptr,
                                         slow);
    }

    /// Entities of contacts with both entries; the UIDs are "a<n>" and "b<n>".
    static void addContacts(CShadow& shadow, int count, std::int16_t action = 0)
    {
        for (int n = 0; n < count; ++n) {
            auto entity = std::make_unique<CEntity>(syncmodel::kContacts, QString(), 0);
            for (int side = 0; side < 2; ++side) {
                CEntry& entry = *entity->entry[side];
                entry.SetAction(action);
                const QString uid = (side == 0 ? u"a"_qs : u"b"_qs) + QString::number(n);
                entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
                entry.GetData()->AddProperty(
                    std::make_unique<CvProperty>(u"N"_qs, QString(), u"Name;%1"_qs.arg(n)));
            }
            shadow.entities().add(std::move(entity));
        }
        shadow.setDirty();
    }

    void writeAndCommit(CShadow& shadow)
    {
        ASSERT_EQ(shadow.WriteShadow(nullptr), 0);
        ASSERT_EQ(m_root->commit(), 0);
    }

    /// The shadow of the run after one that was cut short with `left` on file, as that run wrote
    /// it: read again, given what the PC and the phone hold now, and reconciled.
    std::unique_ptr<CShadow> reconciledAfterACutRun(int type, std::unique_ptr<CEntity> left,
                                                    std::unique_ptr<CEntry> pcGives,
                                                    std::unique_ptr<CEntry> phoneGives)
    {
        QFile::remove(m_path);
        reopen();
        {
            auto written = shadow();
            written->entities().add(std::move(left));
            written->setDirty();
            writeAndCommit(*written);
        }
        auto read = shadow();
        EXPECT_EQ(read->ReadShadow(nullptr), 0);
        read->FileEntry(1, pcGives, type);
        read->FileEntry(0, phoneGives, type);
        EXPECT_EQ(read->Reconcile(nullptr, 0), 0);
        return read;
    }

    /// The streams of the contacts' sub-storage with their sizes, as an independent reader sees
    /// them.
    QStringList storedStreams()
    {
        m_root = {};
        const support::Finished listed = support::runPython(uR"(
import sys, olefile
with olefile.OleFileIO(sys.argv[1]) as ole:
    for entry in sorted(ole.listdir(streams=True, storages=False)):
        if entry[0] == "Con":
            print("/".join(entry))
)"_qs,
                                                            {m_path});
        EXPECT_EQ(listed.exitCode, 0) << listed.errors.constData();
        reopen();
        return QString::fromLatin1(listed.output).split(u'\n', Qt::SkipEmptyParts);
    }

    QString m_path;
    CSynchSetup m_setup;
    syncmodel::CMapSetup m_maps;
    ComponentPtr<IStorage> m_root;
};

} // namespace

TEST_F(ShadowTest, EntitiesComeBackWithTheirEntriesAndUids)
{
    {
        auto written = shadow();
        addContacts(*written, 5);
        writeAndCommit(*written);
    }
    EXPECT_EQ(storedStreams(),
              QStringList({u"Con/0400000000"_qs, u"Con/0400000001"_qs, u"Con/0400000002"_qs}));

    auto read = shadow();
    ASSERT_EQ(read->ReadShadow(nullptr), 0);
    ASSERT_EQ(read->entities().size(), 5);
    EXPECT_FALSE(read->isDirty());
    CEntryMap* sideOne = read->uidMap(1, syncmodel::kContacts);
    ASSERT_NE(sideOne, nullptr);
    EXPECT_EQ(sideOne->size(), 5);
    CEntry* found = sideOne->value(u"b3"_qs);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, read->entities().at(3)->entry[1].get());
    EXPECT_EQ(found->GetAction(), kShadowOnly);
    EXPECT_EQ(found->GetData()->GetAt(0)->GetValue(), u"Name;3"_qs);
    EXPECT_EQ(read->entities().at(4)->id, u"0400000002"_qs);
}

TEST_F(ShadowTest, StreamsOutOfSequenceAreNumberedAfreshAndLeftoversRemoved)
{
    {
        auto written = shadow();
        addContacts(*written, 7);
        writeAndCommit(*written);
    }
    {
        auto storage = m_root->openStorage(u"Con"_qs, kMode);
        ASSERT_EQ((*storage)->renameElement(u"0400000000"_qs, u"0400000009"_qs), 0);
        ASSERT_EQ((*storage)->commit(), 0);
        ASSERT_EQ(m_root->commit(), 0);
    }
    {
        auto read = shadow();
        ASSERT_EQ(read->ReadShadow(nullptr), 0);
        EXPECT_TRUE(read->isDirty());
        ASSERT_EQ(read->entities().size(), 7);
        // Entities that lack an entry, or that both sides deleted, are not kept.
        read->entities().at(0)->entry[1].reset();
        for (int side = 0; side < 2; ++side)
            read->entities().at(1)->entry[side]->SetAction(kDtd);
        writeAndCommit(*read);
    }
    EXPECT_EQ(storedStreams(),
              QStringList({u"Con/0400000000"_qs, u"Con/0400000001"_qs, u"Con/0400000002"_qs}));
    auto again = shadow();
    ASSERT_EQ(again->ReadShadow(nullptr), 0);
    EXPECT_EQ(again->entities().size(), 5);
}

TEST_F(ShadowTest, ARecordThatIsCutOrOfAnotherTypeFailsTheReadingAndNamesItsType)
{
    const std::function<void(IStream&)> damages[] = {
        [](IStream& stream) {
            std::uint64_t size = 0;
            stream.size(size);
            stream.setSize(size - 5);
        },
        [](IStream& stream) {
            stream.seek(0, SeekOrigin::End);
            CEntity(syncmodel::kAppointments, QString(), 0).Save(&stream, 0x20003);
        },
    };
    for (const auto& damage : damages) {
        {
            auto written = shadow();
            addContacts(*written, 2);
            writeAndCommit(*written);
        }
        {
            auto storage = m_root->openStorage(u"Con"_qs, kMode);
            auto stream =
                (*storage)->openStream(u"0400000000"_qs, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
            damage(*stream->get());
            stream = IStorage::Opened<IStream>(STG_E_FILENOTFOUND);
            (*storage)->commit();
            m_root->commit();
        }
        auto read = shadow();
        EXPECT_EQ(read->ReadShadow(nullptr), STG_E_DOCFILECORRUPT);
        EXPECT_EQ(read->damagedTypes(), 1u << syncmodel::kContacts);
    }
}

TEST_F(ShadowTest, AStoreThatCannotBeOpenedFailsTheReading)
{
    {
        auto written = shadow();
        addContacts(*written, 2);
        writeAndCommit(*written);
    }
    auto holder = m_root->openStorage(u"Con"_qs, kMode);
    ASSERT_TRUE(holder);
    auto read = shadow();
    EXPECT_EQ(read->ReadShadow(nullptr), STG_E_ACCESSDENIED);
    EXPECT_EQ(read->entities().size(), 0);
}

TEST_F(ShadowTest, ATypeAskedToStartAfreshLosesItsStore)
{
    {
        auto written = shadow();
        addContacts(*written, 3);
        writeAndCommit(*written);
    }
    m_setup.SetShadowTime(1, syncmodel::kContacts, u"20260101T000000Z"_qs);
    m_setup.GetResynchFlags()->SetNewShadow(1u << syncmodel::kContacts);
    auto read = shadow();
    ASSERT_EQ(read->ReadShadow(nullptr), 0);
    EXPECT_EQ(read->entities().size(), 0);
    EXPECT_TRUE(read->isDirty());
    EXPECT_TRUE(m_setup.GetShadowTime(1, syncmodel::kContacts).isEmpty());
}

TEST_F(ShadowTest, SettingsOfALaterVersionStartEveryTypeAfresh)
{
    m_setup.SetVersion(0x20004);
    auto created = shadow();
    EXPECT_EQ(m_setup.GetVersion(), 0x20003u);
    EXPECT_EQ(m_setup.GetNewShadow(), 0xFFFF);
    EXPECT_EQ(m_setup.GetNewSynch(), 1);
}

TEST_F(ShadowTest, ASlowTypeIsAskedForEverythingAndKeepsItsPairsUnlessItsShadowCannotBeRead)
{
    struct Case
    {
        std::uint32_t version;
        int entities;
    };
    for (const Case c : {Case{0x20003, 3}, Case{0x20004, 0}}) {
        SCOPED_TRACE(c.version);
        {
            m_setup.SetVersion(0x20003);
            m_setup.GetResynchFlags()->SetNewShadow(0);
            auto written = shadow();
            addContacts(*written, 3);
            writeAndCommit(*written);
        }
        m_setup.SetVersion(c.version);
        m_setup.SetShadowTime(1, syncmodel::kContacts, u"20260101T000000Z"_qs);
        m_setup.GetResynchFlags()->SetNewShadow(1u << syncmodel::kContacts);
        auto read = shadow({1u << syncmodel::kContacts, 0});
        ASSERT_EQ(read->ReadShadow(nullptr), 0);
        EXPECT_EQ(read->entities().size(), c.entities);
        EXPECT_TRUE(m_setup.GetShadowTime(1, syncmodel::kContacts).isEmpty());
    }
}

TEST_F(ShadowTest, ASidesApplicationIsNamedByItsObjectItsSinkOrItsSettings)
{
    const int type = syncmodel::kContacts;
    m_setup.SetApplicationKey(0, type, u"FROMSETTINGS0"_qs);
    m_setup.SetApplicationKey(1, type, u"FROMSETTINGS1"_qs);
    auto sink = ComponentPtr<support::RecordingSink>(new support::RecordingSink);
    syncmodel::AbortQueryClock clock;
    syncmodel::ISynchProgress3 progress(clock);
    progress.AttachDispatch(sink.get(), false);
    NamedApplication named(u"From object"_qs);
    NamedApplication unnamed(QString{});
    const std::unique_ptr<CShadow> made = shadow();

    struct Case
    {
        int side;
        IAutomation* dispatch;
        QString sinkName;
        const CSynchSetup* settings;
        QString expected;
    };
    const Case cases[] = {
        {0, &named, u"From sink"_qs, &m_setup, u"From object"_qs},
        // Only side 0's application is asked through its object.
        {1, &named, u"From sink"_qs, &m_setup, u"From sink"_qs},
        {0, &unnamed, u"From sink"_qs, &m_setup, u"From sink"_qs},
        {0, &unnamed, QString(), &m_setup, u"FROMSETTINGS0"_qs},
        {1, nullptr, QString(), &m_setup, u"FROMSETTINGS1"_qs},
        {1, &named, QString(), nullptr, QString()},
    };
    for (const Case& c : cases) {
        sink->friendlyNames[{std::int16_t(c.side), std::int16_t(type)}] = c.sinkName;
        EXPECT_EQ(made->GetSideAppName(c.side, type, c.settings, &progress, c.dispatch), c.expected)
            << c.side << " " << c.expected.toStdString();
        sink->friendlyNames.clear();
    }
    EXPECT_EQ(made->GetSideAppName(0, type, nullptr, nullptr, nullptr), QString());
    progress.DetachDispatch();
}

TEST_F(ShadowTest, AFailureAtAnyCallThatSavesTheShadowIsItsAnswer)
{
    {
        auto written = shadow();
        addContacts(*written, 9);
        writeAndCommit(*written);
    }
    // Each way to save the shadow, from the same stored one: all of it again, with fewer
    // entities so that a stream is left over, or the stream of one entry just written.
    const struct
    {
        const char* name;
        std::function<std::int32_t(CShadow&)> save;
    } ways[] = {
        {"every entity again",
         [](CShadow& shadow) {
             for (int at = 5; at < shadow.entities().size(); ++at)
                 shadow.entities().at(at)->entry[1].reset();
             shadow.setDirty();
             return shadow.WriteShadow(nullptr);
         }},
        {"the data type of a written entry",
         [](CShadow& shadow) {
             shadow.streamChanged(*shadow.entities().at(4), 4);
             return shadow.commitType(syncmodel::kContacts);
         }},
        {"every data type",
         [](CShadow& shadow) {
             shadow.streamChanged(*shadow.entities().at(4), 4);
             return shadow.commitStorages();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        auto plan = std::make_shared<synchtest::FaultPlan>();
        plan->code = STG_E_ACCESSDENIED;
        const auto attempt = [&](int failAt) {
            reopen();
            CShadow planted(m_path, synchtest::failingStorage(m_root, plan).get(), &m_setup,
                            &m_maps);
            plan->failAt = -1;
            EXPECT_EQ(planted.ReadShadow(nullptr), 0);
            plan->made = 0;
            plan->failAt = failAt;
            return way.save(planted);
        };
        ASSERT_EQ(attempt(-1), 0);
        const int calls = plan->made;
        ASSERT_GT(calls, 2);
        // The failure's own code is the answer, the cause that the run then names.
        for (int failAt = 0; failAt < calls; ++failAt)
            EXPECT_EQ(attempt(failAt), plan->code) << "call " << failAt << " of " << calls;
    }
}

TEST_F(ShadowTest, AStreamShownToTheJournalIsWhatTheCommitThenWrites)
{
    {
        auto written = shadow();
        addContacts(*written, 9);
        writeAndCommit(*written);
    }
    QMap<QString, QByteArray> shown;
    const auto journal = [&shown](const QString& storage, const QString& stream,
                                  const QByteArray& bytes) {
        shown[storage + u'/' + stream] = bytes;
        return StorageStatus(0);
    };
    {
        auto read = shadow();
        ASSERT_EQ(read->ReadShadow(nullptr), 0);
        // Two entities of one stream changed in turn: the second time, the first is taken as it
        // was shown.
        for (int at : {4, 5}) {
            CEntity& entity = *read->entities().at(at);
            entity.entry[1]->GetData()->GetAt(0)->SetValue(u"Changed;%1"_qs.arg(at));
            read->streamChanged(entity, at);
            shown.clear();
            ASSERT_EQ(read->journalChangedStreams(journal), 0);
            EXPECT_EQ(shown.keys(), QStringList({u"Con/0400000002"_qs}));
        }
        // Nothing named since, nothing shown.
        shown.clear();
        ASSERT_EQ(read->journalChangedStreams(journal), 0);
        EXPECT_TRUE(shown.isEmpty());
        read->entities().at(5)->entry[1]->GetData()->GetAt(0)->SetValue(u"Last;5"_qs);
        read->streamChanged(*read->entities().at(5), 5);
        ASSERT_EQ(read->journalChangedStreams(journal), 0);
        ASSERT_EQ(read->commitStorages(), 0);
        ASSERT_EQ(m_root->commit(), 0);
    }
    auto storage = m_root->openStorage(u"Con"_qs, kMode);
    ASSERT_TRUE(storage);
    auto stream = (*storage)->openStream(u"0400000002"_qs, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    ASSERT_TRUE(stream);
    const QByteArray committed = streamContent(stream->get());
    EXPECT_FALSE(committed.isEmpty());
    EXPECT_EQ(shown.value(u"Con/0400000002"_qs), committed);
}

namespace {

/// The actions of an entry: as it stands, inserted, amended.
constexpr std::int16_t kAsItStands = 0;
constexpr std::int16_t kInserted = 1;
constexpr std::int16_t kAmended = 2;

/// A card of the UID with a name and a mobile number, in the parameters given.
std::unique_ptr<CEntry> card(const QString& uid, std::int16_t action, const QString& name,
                             const QString& telParameters, const QString& number)
{
    auto entry = std::make_unique<CEntry>(action, syncmodel::kVCard);
    entry->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
    entry->GetData()->AddProperty(std::make_unique<CvProperty>(u"N"_qs, QString(), name));
    entry->GetData()->AddProperty(std::make_unique<CvProperty>(u"TEL"_qs, telParameters, number));
    return entry;
}

QStringList flaggedLinesOf(const CEntry& entry)
{
    QStringList lines;
    for (int index = 0; index < entry.GetData()->GetCount(); ++index) {
        const CvProperty& property = *entry.GetData()->GetAt(index);
        if (property.GetNumber())
            lines << property.GetName() + u':' + property.GetValue();
    }
    return lines;
}

} // namespace

TEST_F(ShadowTest, AnItemGoneFromASideIsFoundThereNoLongerUnderTheIdThatItBore)
{
    // The phone (side 0) changes the first card, which the PC deletes; both delete the second.
    // Each side's map keeps no entry under an id that its item bore: the entry goes once the
    // first card has come back to the PC under another id, and the second's entity goes.
    {
        auto written = shadow();
        addContacts(*written, 2);
        writeAndCommit(*written);
    }
    auto read = shadow();
    ASSERT_EQ(read->ReadShadow(nullptr), 0);
    std::unique_ptr<CEntry> changed =
        card(u"a0"_qs, kAsItStands, u"Name;changed"_qs, QString(), QString());
    read->FileEntry(0, changed, syncmodel::kContacts);
    ASSERT_EQ(read->Reconcile(nullptr, 0), 0);
    EXPECT_EQ(read->uidMap(1, syncmodel::kContacts)->value(u"b0"_qs), nullptr);
    EXPECT_EQ(read->uidMap(0, syncmodel::kContacts)->value(u"a1"_qs), nullptr);
    EXPECT_EQ(read->uidMap(1, syncmodel::kContacts)->value(u"b1"_qs), nullptr);

    CEntity& first = *read->entityOf(read->uidMap(0, syncmodel::kContacts)->value(u"a0"_qs));
    std::unique_ptr<CEntry> answer =
        card(u"b9"_qs, kAsItStands, u"Name;changed"_qs, QString(), QString());
    bool differs = false;
    ASSERT_EQ(read->ReplaceEntry(1, answer, first, differs), 0);
    EXPECT_EQ(read->uidMap(1, syncmodel::kContacts)->value(u"b9"_qs), first.entry[1].get());
    EXPECT_EQ(read->uidMap(1, syncmodel::kContacts)->value(u"b0"_qs), nullptr);
}

TEST_F(ShadowTest, APcInsertionThatACutRunHandedOverCarriesItsLaterEditToThePhonesCopyOfIt)
{
    // Side 0 is the phone, whose engine reports only what changed. A run handed the PC's card to
    // the phone under the name "./b" and was cut short before the phone gave its id.
    m_setup.SetUseShadowTimes(0, std::uint16_t(1u << syncmodel::kContacts));
    {
        auto written = shadow();
        auto entity = std::make_unique<CEntity>(syncmodel::kContacts, QString(), 0);
        entity->entry[0] = card(u"./b"_qs, kAsItStands, u"Doe;Jane"_qs, u"CELL"_qs, u"1"_qs);
        entity->entry[1] = card(u"p1"_qs, kInserted, u"Doe;Jane"_qs, u"CELL"_qs, u"1"_qs);
        written->entities().add(std::move(entity));
        written->setDirty();
        writeAndCommit(*written);
    }
    auto read = shadow(SlowRun{0, 0});
    ASSERT_EQ(read->ReadShadow(nullptr), 0);
    // The PC's user gave the card another number; the phone gives its copy, in its own form,
    // under an id of its own that never came as the answer to the insertion.
    std::unique_ptr<CEntry> pc = card(u"p1"_qs, kAsItStands, u"Doe;Jane"_qs, u"CELL"_qs, u"2"_qs);
    read->FileEntry(1, pc, syncmodel::kContacts);
    std::unique_ptr<CEntry> copy =
        card(u"42"_qs, kAsItStands, u"Doe;Jane;;;"_qs, u"TYPE=CELL"_qs, u"1"_qs);
    read->FileEntry(0, copy, syncmodel::kContacts);
    ASSERT_EQ(read->Reconcile(nullptr, 0), 0);
    read->PairInsertions(nullptr);

    std::vector<const CEntity*> live;
    for (const auto& entity : read->entities()) {
        if (entity->hasBothEntries())
            live.push_back(entity.get());
    }
    ASSERT_EQ(live.size(), 1u);
    const CEntity& pair = *live[0];
    EXPECT_EQ(pair.entry[0]->GetUid()->GetValue(), u"42"_qs);
    EXPECT_EQ(pair.entry[0]->GetAction(), kAsItStands);
    EXPECT_EQ(pair.entry[1]->GetAction(), kAmended);
    EXPECT_EQ(flaggedLinesOf(*pair.entry[1]), QStringList({u"TEL:2"_qs}));
}

TEST_F(ShadowTest, ACopyThatAStoreKeepsInTheCodePageIsPairedWithTheInsertionThatACutRunSent)
{
    // A run handed the PC's card to the other store, which keeps its texts in the system's code
    // page, and was cut short before it kept the store's answer.
    const QString name = u"\u041f\u0435\u0442\u0440\u043e\u0432;\u0418\u0432\u0430\u043d"_qs;
    ASSERT_FALSE(platform::fitsSystemCodePage(name)) << "the code page holds Cyrillic letters";
    const QString inCodePage = platform::fromSystemCodePage(platform::toSystemCodePage(name));
    m_setup.SetUseShadowTimes(0, std::uint16_t(1u << syncmodel::kContacts));
    {
        auto written = shadow();
        auto entity = std::make_unique<CEntity>(syncmodel::kContacts, QString(), 0);
        entity->entry[0] = card(u"./b"_qs, kAsItStands, name, u"CELL"_qs, u"1"_qs);
        entity->entry[1] = card(u"p1"_qs, kInserted, name, u"CELL"_qs, u"1"_qs);
        written->entities().add(std::move(entity));
        written->setDirty();
        writeAndCommit(*written);
    }
    auto read = shadow(SlowRun{0, 0});
    ASSERT_EQ(read->ReadShadow(nullptr), 0);
    std::unique_ptr<CEntry> pc = card(u"p1"_qs, kAsItStands, name, u"CELL"_qs, u"1"_qs);
    read->FileEntry(1, pc, syncmodel::kContacts);
    // The store's copy, with "?" for each letter, and a card of the store's own whose name reads
    // the same there but that holds no number of the one sent.
    std::unique_ptr<CEntry> own = card(u"41"_qs, kAsItStands, inCodePage, u"CELL"_qs, u"7"_qs);
    own->GetData()->Properties().RemoveAt(1);
    own->GetData()->UpdateHash();
    read->FileEntry(0, own, syncmodel::kContacts);
    std::unique_ptr<CEntry> copy = card(u"42"_qs, kAsItStands, inCodePage, u"CELL"_qs, u"1"_qs);
    read->FileEntry(0, copy, syncmodel::kContacts);
    ASSERT_EQ(read->Reconcile(nullptr, 0), 0);
    read->PairInsertions(nullptr);

    // The copy is the card sent; the store's own card goes across as a card of its own.
    QMap<QString, QString> pairedWith;
    for (const auto& entity : read->entities()) {
        if (entity->hasBothEntries())
            pairedWith[entity->entry[0]->GetUid()->GetValue()] =
                entity->entry[1]->GetUid() ? entity->entry[1]->GetUid()->GetValue() : QString();
    }
    EXPECT_EQ(pairedWith.value(u"42"_qs), u"p1"_qs);
    EXPECT_TRUE(pairedWith.contains(u"41"_qs));
    EXPECT_EQ(pairedWith.value(u"41"_qs), QString());
}

namespace {

/// A bookmark folder, or a bookmark where `url` is given, in the folder of `parentPath`.
std::unique_ptr<CEntry> bookmark(const QString& uid, std::int16_t action, const QString& title,
                                 const QString& parentPath, const QString& url = {})
{
    auto entry = std::make_unique<CEntry>(action, syncmodel::kVBookmark);
    entry->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
    const std::pair<QString, QString> lines[] = {
        {u"X-VOSSA-TYPE"_qs, url.isEmpty() ? u"Folder"_qs : u"Bookmark"_qs},
        {u"X-VOSSA-PARENTPATH"_qs, parentPath},
        {u"TITLE"_qs, title},
        {u"URL"_qs, url},
    };
    for (const auto& [name, value] : lines) {
        if (!value.isEmpty())
            entry->GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
    }
    return entry;
}

} // namespace

TEST_F(ShadowTest, AStoresNumberedCopyOfAFolderThatACutRunSentIsPairedWithItAndWhatItHolds)
{
    // Side 0 is the phone, whose user made two folders Twin with a bookmark in the second. A run
    // handed the second folder and its bookmark over to the favourites, which named the folder
    // Twin(1) beside the first, and was cut short before it kept the answers. The phone also has
    // a new folder Plan that no run sent, and the favourites' user made one Plan(1).
    m_setup.SetDataTypeEnabled(syncmodel::kBookmarks, 1);
    {
        auto written = shadow();
        const auto sent = [&](const QString& uid, const QString& title, const QString& parent,
                              const QString& url) {
            auto entity = std::make_unique<CEntity>(syncmodel::kBookmarks, QString(), 0);
            entity->entry[0] = bookmark(uid, kInserted, title, parent, url);
            entity->entry[1] = bookmark(QString(), kAsItStands, title, parent, url);
            written->entities().add(std::move(entity));
        };
        sent(u"2"_qs, u"Twin"_qs, u"\\"_qs, {});
        sent(u"4"_qs, u"In the second"_qs, u"\\Twin"_qs, u"http://two.example/"_qs);
        written->setDirty();
        writeAndCommit(*written);
    }
    auto read = shadow();
    ASSERT_EQ(read->ReadShadow(nullptr), 0);
    for (const auto& [uid, title, parent, url] :
         {std::tuple{u"2"_qs, u"Twin"_qs, u"\\"_qs, QString()},
          std::tuple{u"4"_qs, u"In the second"_qs, u"\\Twin"_qs, u"http://two.example/"_qs},
          std::tuple{u"5"_qs, u"Plan"_qs, u"\\"_qs, QString()}}) {
        std::unique_ptr<CEntry> phone = bookmark(uid, kAsItStands, title, parent, url);
        read->FileEntry(0, phone, syncmodel::kBookmarks);
    }
    for (const auto& [uid, title, parent, url] :
         {std::tuple{u"/f/Twin(1)"_qs, u"Twin(1)"_qs, u"\\"_qs, QString()},
          std::tuple{u"/f/Twin(1)/In the second.url"_qs, u"In the second"_qs, u"\\Twin(1)"_qs,
                     u"http://two.example/"_qs},
          std::tuple{u"/f/Plan(1)"_qs, u"Plan(1)"_qs, u"\\"_qs, QString()}}) {
        std::unique_ptr<CEntry> copy = bookmark(uid, kInserted, title, parent, url);
        read->FileEntry(1, copy, syncmodel::kBookmarks);
    }
    ASSERT_EQ(read->Reconcile(nullptr, 0), 0);
    read->PairInsertions(nullptr);

    QMap<QString, QString> pairedWith;
    for (const auto& entity : read->entities()) {
        if (entity->hasBothEntries() && entity->entry[0]->GetUid())
            pairedWith[entity->entry[0]->GetUid()->GetValue()] =
                entity->entry[1]->GetUid() ? entity->entry[1]->GetUid()->GetValue() : QString();
    }
    EXPECT_EQ(pairedWith.value(u"2"_qs), u"/f/Twin(1)"_qs);
    EXPECT_EQ(pairedWith.value(u"4"_qs), u"/f/Twin(1)/In the second.url"_qs);
    // Of two folders that no run sent, each is new to the other side.
    EXPECT_NE(pairedWith.value(u"5"_qs), u"/f/Plan(1)"_qs);
}

namespace {

/// The property lines of a calendar entry of the object kind, "NAME:value", a trailing "*"
/// marking one as changed.
std::unique_ptr<CEntry> calendarEntry(std::int16_t kind, const QString& uid, std::int16_t action,
                                      const QStringList& lines)
{
    auto entry = std::make_unique<CEntry>(action, kind);
    entry->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
    for (QString line : lines) {
        const bool changed = line.endsWith(u'*');
        if (changed)
            line.chop(1);
        auto property = std::make_unique<CvProperty>(line.section(u':', 0, 0), QString(),
                                                     line.section(u':', 1));
        property->SetNumber(changed ? 1 : 0);
        entry->GetData()->AddProperty(std::move(property));
    }
    entry->GetData()->UpdateHash();
    return entry;
}

std::unique_ptr<CEntry> appointment(const QString& uid, std::int16_t action,
                                    const QStringList& lines)
{
    return calendarEntry(syncmodel::kVEvent, uid, action, lines);
}

std::unique_ptr<CEntry> toDo(const QString& uid, std::int16_t action, const QStringList& lines)
{
    return calendarEntry(syncmodel::kVTodo, uid, action, lines);
}

/// A calendar entity of the data type and object kind with the phone's and the PC's entries.
std::unique_ptr<CEntity> pairOf(int type, std::int16_t kind, std::unique_ptr<CEntry> phone,
                                std::unique_ptr<CEntry> pc)
{
    auto entity = std::make_unique<CEntity>(type, QString(), kind);
    entity->entry[0] = std::move(phone);
    entity->entry[1] = std::move(pc);
    return entity;
}

} // namespace

TEST_F(ShadowTest, APhonesFormOfAnAmendmentThatACutRunMayHaveWrittenIsNoChangeOfThePhone)
{
    // A run decided to move the PC's meeting on the phone by an hour and was cut short before it
    // kept the phone's answer, if the phone took the write at all. The phone keeps a meeting of
    // half an hour whatever its end.
    const QString day = QDate::currentDate().addDays(10).toString(u"yyyyMMdd"_qs);
    const auto at = [&](const QString& time) { return day + u'T' + time; };
    const QStringList before{u"DTSTART:"_qs + at(u"080000"_qs), u"DTEND:"_qs + at(u"083000"_qs),
                             u"SUMMARY:Meeting"_qs};
    const QStringList moved{u"DTSTART:"_qs + at(u"090000"_qs), u"DTEND:"_qs + at(u"100000"_qs),
                            u"SUMMARY:Meeting"_qs};
    const QStringList pcMove{moved[0], moved[1]};
    /// What the phone gives, and the changes that each side then carries to the other.
    struct Case
    {
        const char* what;
        QStringList phoneGives;
        QStringList phoneChanges;
        QStringList pcChanges;
    };
    const std::vector<Case> cases{
        {"took the move in its own form",
         {u"DTSTART:"_qs + at(u"090000"_qs), u"DTEND:"_qs + at(u"093000"_qs),
          u"SUMMARY:Meeting"_qs},
         {},
         pcMove},
        {"took it, and its user renamed the meeting since",
         {u"DTSTART:"_qs + at(u"090000"_qs), u"DTEND:"_qs + at(u"093000"_qs),
          u"SUMMARY:Renamed"_qs},
         {u"SUMMARY:Renamed"_qs},
         pcMove},
        // A conflict, which the phone wins by the settings.
        {"never took it, and its user moved the meeting elsewhere",
         {u"DTSTART:"_qs + at(u"110000"_qs), u"DTEND:"_qs + at(u"113000"_qs),
          u"SUMMARY:Meeting"_qs},
         {u"DTSTART:"_qs + at(u"110000"_qs), u"DTEND:"_qs + at(u"113000"_qs)},
         {}},
    };
    m_setup.SetDataTypeEnabled(syncmodel::kAppointments, 1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto read = reconciledAfterACutRun(
            syncmodel::kAppointments,
            pairOf(syncmodel::kAppointments, syncmodel::kVEvent,
                   appointment(u"p1"_qs, kAsItStands, before),
                   appointment(u"c1"_qs, kAmended, {moved[0] + u'*', moved[1] + u'*', moved[2]})),
            appointment(u"c1"_qs, kAsItStands, moved),
            appointment(u"p1"_qs, kAsItStands, test.phoneGives));

        ASSERT_EQ(read->entities().size(), 1);
        const CEntity& pair = *read->entities().at(0);
        // Where the phone took it, the PC's move goes again, and the phone's answer to it is kept
        // as after any write.
        EXPECT_EQ(flaggedLinesOf(*pair.entry[0]), test.phoneChanges);
        EXPECT_EQ(pair.entry[0]->GetAction(), test.phoneChanges.isEmpty() ? kAsItStands : kAmended);
        EXPECT_EQ(flaggedLinesOf(*pair.entry[1]), test.pcChanges);
        EXPECT_EQ(pair.entry[1]->GetAction(), test.pcChanges.isEmpty() ? kAsItStands : kAmended);
    }
}

TEST_F(ShadowTest, ACutRunsAmendmentsOfBothSidesKeepEachSidesOwnChangeOfAnotherLine)
{
    // A run decided to carry the phone's new start to the PC and the PC's new end to the phone,
    // and was cut short before it kept the answers, after the writes that `tookWrites` names.
    const QString day = QDate::currentDate().addDays(10).toString(u"yyyyMMdd"_qs);
    const auto at = [&](const QString& time) { return day + u'T' + time; };
    const QString oldStart = u"DTSTART:"_qs + at(u"080000"_qs);
    const QString newStart = u"DTSTART:"_qs + at(u"073000"_qs);
    const QString oldEnd = u"DTEND:"_qs + at(u"083000"_qs);
    const QString newEnd = u"DTEND:"_qs + at(u"090000"_qs);
    const QString summary = u"SUMMARY:Meeting"_qs;
    struct Case
    {
        const char* what;
        QStringList phoneGives;
        QStringList pcGives;
    };
    const std::vector<Case> cases{
        {"neither side took its write", {newStart, oldEnd, summary}, {oldStart, newEnd, summary}},
        {"the PC took the phone's start", {newStart, oldEnd, summary}, {newStart, newEnd, summary}},
        {"both took theirs", {newStart, newEnd, summary}, {newStart, newEnd, summary}},
    };
    m_setup.SetDataTypeEnabled(syncmodel::kAppointments, 1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto read = reconciledAfterACutRun(
            syncmodel::kAppointments,
            pairOf(syncmodel::kAppointments, syncmodel::kVEvent,
                   appointment(u"p1"_qs, kAmended, {newStart + u'*', oldEnd, summary}),
                   appointment(u"c1"_qs, kAmended, {oldStart, newEnd + u'*', summary})),
            appointment(u"c1"_qs, kAsItStands, test.pcGives),
            appointment(u"p1"_qs, kAsItStands, test.phoneGives));

        ASSERT_EQ(read->entities().size(), 1);
        const CEntity& pair = *read->entities().at(0);
        // Each side's change goes again: the PC's end is no part of the start that it was sent.
        EXPECT_EQ(flaggedLinesOf(*pair.entry[0]), QStringList{newStart});
        EXPECT_EQ(pair.entry[0]->GetAction(), kAmended);
        EXPECT_EQ(flaggedLinesOf(*pair.entry[1]), QStringList{newEnd});
        EXPECT_EQ(pair.entry[1]->GetAction(), kAmended);
    }
}

TEST_F(ShadowTest, APcsFormOfAReopeningThatACutRunMayHaveWrittenIsNoChangeOfThePc)
{
    // A run decided to carry the phone's reopening of a done to-do to the PC, and the PC's new
    // description to the phone, and was cut short before it kept the PC's answer, if the PC took
    // the write at all. The PC keeps the due of an open to-do as a day, which it makes anew as
    // the to-do is opened again, and its start from that day; the phone holds both at five.
    const QString day = QDate::currentDate().addDays(4).toString(u"yyyyMMdd"_qs);
    const QString phoneStart = u"DTSTART:"_qs + day + u"T170000"_qs;
    const QString phoneDue = u"DUE:"_qs + day + u"T170000"_qs;
    const QString done = u"COMPLETED:"_qs + day + u"T170000"_qs;
    const QString priority = u"PRIORITY:2"_qs;
    const QString described = u"DESCRIPTION:Changed on the PC"_qs;
    struct Case
    {
        const char* what;
        QStringList pcGives;
    };
    const std::vector<Case> cases{
        {"took the reopening in its own form",
         {u"DUE:"_qs + day + u"T000000"_qs, u"DTSTART:"_qs + day + u"T000000"_qs, priority,
          described}},
        {"never took it", {done, priority, described}},
    };
    m_setup.SetDataTypeEnabled(syncmodel::kToDos, 1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto read = reconciledAfterACutRun(
            syncmodel::kToDos,
            pairOf(syncmodel::kToDos, syncmodel::kVTodo,
                   toDo(u"p1"_qs, kAmended, {phoneStart, phoneDue, priority, u"COMPLETED:*"_qs}),
                   toDo(u"c1"_qs, kAmended, {done, priority, described + u'*'})),
            toDo(u"c1"_qs, kAsItStands, test.pcGives),
            toDo(u"p1"_qs, kAsItStands, {phoneStart, phoneDue, priority}));

        ASSERT_EQ(read->entities().size(), 1);
        const CEntity& pair = *read->entities().at(0);
        // The reopening goes again, and the PC's description: nothing of the PC's day goes to the
        // phone, which keeps its times.
        EXPECT_EQ(flaggedLinesOf(*pair.entry[0]), QStringList{u"COMPLETED:"_qs});
        EXPECT_EQ(pair.entry[0]->GetAction(), kAmended);
        EXPECT_EQ(flaggedLinesOf(*pair.entry[1]), QStringList{described});
        EXPECT_EQ(pair.entry[1]->GetAction(), kAmended);
    }
}

namespace {

/// A bookmark of the favourites, keyed by its path below "/f", in the folder `folder` ("" at the
/// top), or a folder where `url` is empty.
std::unique_ptr<CEntry> favorite(const QString& key, std::int16_t action, const QString& title,
                                 const QString& folder, const QString& url = {})
{
    std::unique_ptr<CEntry> entry =
        bookmark(key, action, title, folder.isEmpty() ? u"\\"_qs : u"\\"_qs + folder, url);
    if (!folder.isEmpty())
        entry->GetData()->AddProperty(
            std::make_unique<CvProperty>(u"X-VOSSA-PARENT-UID"_qs, QString(), u"/f/"_qs + folder));
    entry->GetData()->UpdateHash();
    return entry;
}

} // namespace

namespace {

/// One favourite as the last run left it: its key, title, folder ("" at the top) and address
/// (none for a folder).
struct Favorite
{
    QString key;
    QString title;
    QString folder;
    QString url;
};

/// The phone (side 0) and the favourites (side 1), whose keys are paths, after a run that left
/// both with the same favourites; the phone gives each again as it stands.
class MovedFavoritesShadowTest : public ShadowTest
{
protected:
    /// The run of the favourites' `reported`: each phone id, the place of its favourite in
    /// `known` from 1, with the favourites' key of its pair and that key's action.
    QMap<QString, QString> pairsAfter(const std::vector<Favorite>& known,
                                      const std::vector<Favorite>& reported,
                                      const std::function<void(CEntry&)>& change = {})
    {
        m_setup.SetDataTypeEnabled(syncmodel::kBookmarks, 1);
        m_setup.SetApplicationKey(1, syncmodel::kBookmarks, u"PINDLE"_qs);
        m_setup.SetBookmarkBrowser(1);
        m_setup.GetResynchFlags()->ClearResynchFlags();
        {
            auto written = shadow();
            int place = 0;
            for (const Favorite& item : known) {
                auto entity = std::make_unique<CEntity>(syncmodel::kBookmarks, QString(), 0);
                entity->entry[0] = onThePhone(++place, item);
                entity->entry[1] =
                    favorite(item.key, kAsItStands, item.title, item.folder, item.url);
                written->entities().add(std::move(entity));
            }
            written->setDirty();
            writeAndCommit(*written);
        }
        auto read = shadow();
        EXPECT_EQ(read->ReadShadow(nullptr), 0);
        int place = 0;
        for (const Favorite& item : known) {
            std::unique_ptr<CEntry> phone = onThePhone(++place, item);
            read->FileEntry(0, phone, syncmodel::kBookmarks);
        }
        for (const Favorite& item : reported) {
            std::unique_ptr<CEntry> report =
                favorite(item.key, kAsItStands, item.title, item.folder, item.url);
            if (change)
                change(*report);
            read->FileEntry(1, report, syncmodel::kBookmarks);
        }
        EXPECT_EQ(read->Reconcile(nullptr, 0), 0);
        QMap<QString, QString> pairs;
        for (const auto& entity : read->entities()) {
            if (entity->hasBothEntries() && entity->entry[0]->GetUid()
                && entity->entry[1]->GetUid())
                pairs[entity->entry[0]->GetUid()->GetValue()] =
                    entity->entry[1]->GetUid()->GetValue() + u' '
                    + QString::number(entity->entry[1]->GetAction());
        }
        m_paired = std::move(read);
        return pairs;
    }

    static std::unique_ptr<CEntry> onThePhone(int place, const Favorite& item)
    {
        return bookmark(QString::number(place), kAsItStands, item.title,
                        item.folder.isEmpty() ? u"\\"_qs : u"\\"_qs + item.folder, item.url);
    }

    /// The favourites' entry of the phone's id after the run.
    const CEntry* favoriteOf(const QString& phoneId) const
    {
        for (const auto& entity : m_paired->entities()) {
            if (entity->hasBothEntries() && entity->entry[0]->GetUid()
                && entity->entry[0]->GetUid()->GetValue() == phoneId)
                return entity->entry[1].get();
        }
        return nullptr;
    }

    std::unique_ptr<CShadow> m_paired;
};

} // namespace

TEST_F(MovedFavoritesShadowTest, ThousandsOfFoldersMovedAtOnceAreEachFoundUnderTheirNewKeys)
{
    // The favourites' user moves every folder, each holding a bookmark, into the folder Z.
    constexpr int kFolders = 2000;
    std::vector<Favorite> known = {{u"/f/Z"_qs, u"Z"_qs, {}, {}}};
    std::vector<Favorite> reported = known;
    for (int n = 0; n < kFolders; ++n) {
        const QString name = u"F%1"_qs.arg(n);
        const QString url = u"http://%1.example/"_qs.arg(n);
        known.push_back({u"/f/"_qs + name, name, {}, {}});
        known.push_back({u"/f/%1/B.url"_qs.arg(name), u"B"_qs, name, url});
        reported.push_back({u"/f/Z/"_qs + name, name, u"Z"_qs, {}});
        reported.push_back({u"/f/Z/%1/B.url"_qs.arg(name), u"B"_qs, u"Z/"_qs + name, url});
    }
    const QMap<QString, QString> pairs = pairsAfter(known, reported);
    ASSERT_EQ(pairs.size(), 1 + 2 * kFolders);
    for (int n = 0; n < kFolders; ++n) {
        // Each folder is a move; what it holds stays in it.
        EXPECT_EQ(pairs.value(QString::number(2 + 2 * n)), u"/f/Z/F%1 %2"_qs.arg(n).arg(kAmended));
        EXPECT_EQ(pairs.value(QString::number(3 + 2 * n)),
                  u"/f/Z/F%1/B.url %2"_qs.arg(n).arg(kAsItStands));
    }
}

TEST_F(MovedFavoritesShadowTest, WhatThousandsOfFoldersHoldNamesTheNewKeysThatTheirWritesGave)
{
    // The phone's user moved every folder into Z: the favourites answer the write of each under
    // its new path, which what it holds names as its folder from then on, as does a bookmark
    // written into a folder before the folder's own write.
    constexpr int kFolders = 2000;
    m_setup.SetDataTypeEnabled(syncmodel::kBookmarks, 1);
    m_setup.SetApplicationKey(1, syncmodel::kBookmarks, u"PINDLE"_qs);
    m_setup.SetBookmarkBrowser(1);
    auto run = shadow();
    int place = 0;
    const auto add = [&](const QString& key, const QString& title, const QString& folder,
                         const QString& url) -> CEntity& {
        auto entity = std::make_unique<CEntity>(syncmodel::kBookmarks, QString(), 0);
        entity->entry[0] = onThePhone(++place, {key, title, folder, url});
        entity->entry[1] = favorite(key, kAmended, title, folder, url);
        return *run->entities().add(std::move(entity));
    };
    const auto written = [&](CEntity& entity, const QString& key, const QString& title,
                             const QString& folder, const QString& url = {}) {
        std::unique_ptr<CEntry> answer = favorite(key, kAsItStands, title, folder, url);
        bool changed = false;
        ASSERT_EQ(run->ReplaceEntry(1, answer, entity, changed), 0);
    };
    add(u"/f/Z"_qs, u"Z"_qs, {}, {});
    std::vector<CEntity*> folders;
    std::vector<const CEntity*> held;
    for (int n = 0; n < kFolders; ++n) {
        const QString name = u"F%1"_qs.arg(n);
        folders.push_back(&add(u"/f/"_qs + name, name, {}, {}));
        held.push_back(&add(u"/f/%1/B.url"_qs.arg(name), u"B"_qs, name, u"http://b.example/"_qs));
    }
    CEntity& late = add({}, u"Late"_qs, {}, u"http://late.example/"_qs);

    for (int n = kFolders - 1; n >= 0; --n) {
        if (n == 0)
            written(late, u"/f/F0/Late.url"_qs, u"Late"_qs, u"F0"_qs, u"http://late.example/"_qs);
        written(*folders[std::size_t(n)], u"/f/Z/F%1"_qs.arg(n), u"F%1"_qs.arg(n), u"Z"_qs);
    }
    const auto folderOf = [](const CEntity& entity) {
        const CvProperty* parent = entity.entry[1]->GetData()->Find(u"X-VOSSA-PARENT-UID"_qs);
        return parent ? parent->GetValue().toStdString() : std::string("(none)");
    };
    for (int n = 0; n < kFolders; ++n)
        ASSERT_EQ(folderOf(*held[std::size_t(n)]), u"/f/Z/F%1"_qs.arg(n).toStdString());
    EXPECT_EQ(folderOf(late), "/f/Z/F0");
    EXPECT_EQ(folderOf(*folders.front()), "/f/Z");
}

TEST_F(MovedFavoritesShadowTest, ARenamedFolderAndAnyOtherLineGivenAnewInsideAMovedOneAreChanges)
{
    // A renamed to R, which holds the same; inside it the bookmark gives a line of its own anew.
    const QString url = u"http://b.example/"_qs;
    const std::vector<Favorite> known = {{u"/f/A"_qs, u"A"_qs, {}, {}},
                                         {u"/f/A/B.url"_qs, u"B"_qs, u"A"_qs, url},
                                         {u"/f/A/C.url"_qs, u"C"_qs, u"A"_qs, url}};
    const std::vector<Favorite> reported = {{u"/f/R"_qs, u"R"_qs, {}, {}},
                                            {u"/f/R/B.url"_qs, u"B"_qs, u"R"_qs, url},
                                            {u"/f/R/C.url"_qs, u"C"_qs, u"R"_qs, url}};
    const QMap<QString, QString> pairs = pairsAfter(known, reported, [](CEntry& report) {
        if (report.GetUid()->GetValue() == u"/f/R/B.url") {
            report.GetData()->AddProperty(
                std::make_unique<CvProperty>(u"X-VOSSA-NOTE"_qs, QString(), u"kept"_qs));
            report.GetData()->UpdateHash();
        }
    });
    EXPECT_EQ(pairs.value(u"1"_qs), u"/f/R %1"_qs.arg(kAmended));
    EXPECT_EQ(pairs.value(u"2"_qs), u"/f/R/B.url %1"_qs.arg(kAmended));
    EXPECT_EQ(pairs.value(u"3"_qs), u"/f/R/C.url %1"_qs.arg(kAsItStands));
    // Only what the user changed goes over: the new name, the new line; the place follows the
    // folder.
    const auto changedLines = [](const CEntry* entry) {
        QStringList names;
        for (int index = 0; entry && index < entry->GetData()->GetCount(); ++index) {
            const CvProperty& property = *entry->GetData()->GetAt(index);
            if (property.GetNumber() != 0)
                names.append(property.GetName());
        }
        return names.join(u' ').toStdString();
    };
    EXPECT_EQ(changedLines(favoriteOf(u"1"_qs)), "TITLE");
    EXPECT_EQ(changedLines(favoriteOf(u"2"_qs)), "X-VOSSA-NOTE");
    EXPECT_EQ(changedLines(favoriteOf(u"3"_qs)), "");
}

TEST_F(MovedFavoritesShadowTest, AFavoriteMovedAloneIsFoundUnderItsNewKeyAndTwoAlikeMovedAreNot)
{
    // The favourites' user moved Solo from A to B, and two bookmarks Twin of one address, one
    // from each folder, to new folders C and D.
    const QString solo = u"http://solo.example/"_qs;
    const QString twin = u"http://twin.example/"_qs;
    const std::vector<Favorite> folders = {{u"/f/A"_qs, u"A"_qs, {}, {}},
                                           {u"/f/B"_qs, u"B"_qs, {}, {}},
                                           {u"/f/C"_qs, u"C"_qs, {}, {}},
                                           {u"/f/D"_qs, u"D"_qs, {}, {}}};
    std::vector<Favorite> known = folders;
    known.insert(known.end(), {{u"/f/A/Solo.url"_qs, u"Solo"_qs, u"A"_qs, solo},
                               {u"/f/A/Twin.url"_qs, u"Twin"_qs, u"A"_qs, twin},
                               {u"/f/B/Twin.url"_qs, u"Twin"_qs, u"B"_qs, twin}});
    std::vector<Favorite> reported = folders;
    reported.insert(reported.end(), {{u"/f/B/Solo.url"_qs, u"Solo"_qs, u"B"_qs, solo},
                                     {u"/f/C/Twin.url"_qs, u"Twin"_qs, u"C"_qs, twin},
                                     {u"/f/D/Twin.url"_qs, u"Twin"_qs, u"D"_qs, twin}});
    const QMap<QString, QString> pairs = pairsAfter(known, reported);
    EXPECT_EQ(pairs.value(u"5"_qs), u"/f/B/Solo.url 2"_qs);
    // Which Twin went where cannot be told: each goes from the phone, and each new one comes.
    EXPECT_EQ(pairs.value(u"6"_qs), u"/f/A/Twin.url 3"_qs);
    EXPECT_EQ(pairs.value(u"7"_qs), u"/f/B/Twin.url 3"_qs);
    EXPECT_EQ(pairs.value(u"1"_qs), u"/f/A 0"_qs);
}
