/*
 * Builds the settings, engine and records that the phone tests share, and turns the engine's
 * streams into entries that can be compared. SetUp only selects the phone and makes the sink and
 * an engine; a test must call start before it reads or writes. The two settings streams stay
 * members, so a test can look at what the engine stored and runAgain can give them to a new
 * engine. Both read and write use one stream for the request and the answer.
 */
#include "phonefixture.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/unreadable.h"

#include "platform/storage/memorystream.h"

using namespace syncmodel;

namespace phoneenginetest {

platform::ComponentPtr<phoneengine::CSynchApp> makeEngine()
{
    return platform::ComponentPtr<phoneengine::CSynchApp>(new phoneengine::CSynchApp);
}

QString valueOf(const CEntry& entry, const QString& name)
{
    const CvProperty* property = phoneengine::FindProperty(entry, name);
    return property ? property->GetValue() : QString();
}

QStringList uidsOf(const std::vector<std::unique_ptr<CEntry>>& entries)
{
    QStringList uids;
    for (const auto& entry : entries)
        uids << uidOf(*entry);
    return uids;
}

UnreadableRead expectOnlyUnreadable(const std::vector<std::unique_ptr<CEntry>>& entries,
                                    const QStringList& uids, const QString& unreadableUid)
{
    EXPECT_EQ(uidsOf(entries), uids);
    UnreadableRead seen;
    for (const auto& entry : entries) {
        QString description;
        const bool unreadable = TakeUnreadableMark(*entry, description);
        EXPECT_EQ(unreadable, uidOf(*entry) == unreadableUid) << uidOf(*entry).toStdString();
        if (!unreadable) {
            // These pointers are borrowed and hold only as long as the caller keeps the entries.
            seen.readable.push_back(entry.get());
            continue;
        }
        seen.description = description;
        EXPECT_EQ(entry->GetData()->GetCount(), 0) << "no field of its to take for emptied";
    }
    return seen;
}

std::unique_ptr<CEntry> entryWith(std::int32_t kind,
                                  const std::vector<std::pair<QString, QString>>& properties)
{
    auto entry = std::make_unique<CEntry>(0, kind);
    for (const auto& [line, value] : properties) {
        // Only the first ";" splits, so "TEL;HOME;FAX" gives the name "TEL" and the parameters
        // "HOME;FAX".
        const qsizetype split = line.indexOf(u';');
        const QString name = split < 0 ? line : line.left(split);
        const QString parameters = split < 0 ? QString() : line.mid(split + 1);
        entry->GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
    }
    return entry;
}

void PhoneEngine::SetUp()
{
    phoneengine::CSynchApp::SetAttemptWait(0);
    device.select();
    sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
    engine = makeEngine();
}

void PhoneEngine::TearDown()
{
    // Close comes before Term, as in runAgain, and has to bear an engine that the test has already
    // closed.
    if (engine) {
        engine->Close(nullptr);
        engine->Term(nullptr);
    }
}

// Bit n of types enables data type n, so 8 enables type 3. A failed ASSERT in here leaves only
// this method; the test that called it goes on.
void PhoneEngine::start(std::uint32_t types, const LimitsFill& fill, std::int32_t check)
{
    CSynchSetup setup;
    setup.Reset();
    for (int type = 0; type < 8; ++type) {
        if (types & (1u << type))
            setup.SetDataTypeEnabled(type, true);
    }
    setup.SetApplicationKeys(0, phoneengine::kClaimedTypes, u"DRAVEK"_qs);
    setup.SetMinStartTime(u"20000101T000000"_qs);
    // Walks the numbers from kAppointments to kToDos, so a type numbered between them gets the
    // same time range.
    for (int type = kAppointments; type <= kToDos; ++type) {
        setup.SetStartTimeText(type, u"20000101T000000"_qs);
        setup.SetEndTimeText(type, u"20401231T235959"_qs);
    }
    // Runs after the defaults, so a test can override them, and before Save, after which a change
    // to setup would no longer reach the engine.
    if (adjustSetup)
        adjustSetup(setup);
    setup.SetModified();
    mainStream = platform::createMemoryStream();
    setup.Save(mainStream.get());
    // Saving leaves the position behind the data, and Init would start reading there.
    mainStream->seek(0, platform::SeekOrigin::Start);

    CKavrelSetup limits;
    if (fill)
        fill(limits);
    limits.SetModified();
    limitsStream = platform::createMemoryStream();
    limits.Save(limitsStream.get());
    limitsStream->seek(0, platform::SeekOrigin::Start);

    ASSERT_EQ(engine->Init(sink.get(), mainStream.get(), limitsStream.get()), 0);
    ASSERT_EQ(engine->Open(nullptr), 0);
    ASSERT_EQ(engine->CheckSource(nullptr), check);
}

void PhoneEngine::runAgain()
{
    engine->Close(nullptr);
    engine->Term(nullptr);
    engine = makeEngine();
    // The streams are rewound and not made anew, so what the first engine stored in them reaches
    // the next one. The sink is kept too, with the log it has gathered so far.
    limitsStream->seek(0, platform::SeekOrigin::Start);
    mainStream->seek(0, platform::SeekOrigin::Start);
    ASSERT_EQ(engine->Init(sink.get(), mainStream.get(), limitsStream.get()), 0);
    ASSERT_EQ(engine->Open(nullptr), 0);
}

std::vector<std::unique_ptr<CEntry>> PhoneEngine::read(std::int16_t type, std::int32_t* result)
{
    const auto stream = support::streamOf({});
    const std::int32_t answer = engine->ReadSource(nullptr, stream.get(), type, 0, {});
    if (result)
        *result = answer;
    else
        EXPECT_EQ(answer, 0);
    return entriesOf(stream.get());
}

std::int32_t PhoneEngine::write(std::int16_t type, std::int16_t action, const QByteArray& record,
                                std::vector<std::unique_ptr<CEntry>>* reply)
{
    const auto stream = support::streamOf(record);
    const std::int32_t result = engine->WriteSource(nullptr, stream.get(), type, action, {});
    // The answer comes in the stream that carried the record. The assignment destroys the entries
    // that reply held before, so no pointer to them may be used afterwards.
    if (reply)
        *reply = entriesOf(stream.get());
    return result;
}

} // namespace phoneenginetest
