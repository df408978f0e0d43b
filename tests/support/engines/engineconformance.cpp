/*
 * Drives one sync engine library from outside, through its exported registration functions and the
 * object that its ProgID creates, and holds the results against what an `EngineUnderTest`
 * describes. Settings and records travel in memory streams: the helpers build them, the engine
 * writes its answers into the same streams, and the helpers read those back as keys, entries or
 * bytes. `checkRegistration` ends with the library unregistered, and the other two checks do not
 * register it themselves. A fatal assertion returns only from the function it stands in, so a
 * check stops where its later steps would have nothing to work on.
 */
#include "support/engines/engineconformance.h"

#include "support/engines/recordingsink.h"

#include "syncapi/synchappu.h"

#include "syncmodel/environment/environmentcontrol.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "platform/componentfactory.h"
#include "platform/library.h"
#include "platform/registry.h"
#include "platform/storage/memorystream.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using namespace syncmodel;

namespace support {

namespace {

const QString kSupportedApps = u"SOFTWARE\\Kavrel\\Quenlo\\Settings\\SupportedApps"_qs;
const QString kMapiApplications =
    u"SOFTWARE\\Microsoft\\Windows Messaging Subsystem\\MSMapiApps"_qs;

using Entry = std::unique_ptr<CEntry>;

// Answers -1 both when the library does not load and when it has no such export, so a caller that
// expects 0 fails in either case. The function runs while `loaded` is still in scope, as its code
// belongs to that library.
std::int32_t callExport(const QString& library, const char* name)
{
    auto loaded = Library::load(library);
    if (!loaded)
        return -1;
    auto* function = loaded->function<std::int32_t()>(name);
    return function ? function() : -1;
}

// `entriesOf` rewinds the stream first, so it does not matter where the engine left it. An empty
// `uid` would match an entry that has none, because `uidOf` answers an empty string for it.
bool holdsUid(IStream* stream, const QString& uid)
{
    for (const Entry& entry : entriesOf(stream)) {
        if (uidOf(*entry) == uid)
            return true;
    }
    return false;
}

/// Node n's key for the data type in the main settings of the stream.
QString keyIn(IStream* stream, int node, int type)
{
    // A fresh object loaded from the stream shows what the engine wrote there, not what the test
    // set before it.
    CSynchSetup setup;
    setup.Load(stream);
    return setup.GetApplicationKey(node, type);
}

} // namespace

std::vector<std::unique_ptr<CEntry>> entriesOf(IStream* stream)
{
    stream->seek(0, SeekOrigin::Start);
    CvStream reader(stream);
    std::vector<std::unique_ptr<CEntry>> entries;
    for (;;) {
        int result = 0;
        std::unique_ptr<CEntry> entry = reader.ReadEntry(0, &result);
        // A nonzero result or a missing entry ends the list, and what was read before stays in it.
        // A container without entries thus gives an empty list.
        if (result != 0 || !entry)
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

QString uidOf(const CEntry& entry)
{
    return entry.GetUid() ? entry.GetUid()->GetValue() : QString();
}

QString engineProgId(const EngineUnderTest& engine)
{
    // The class that `checkRegistration` looks for and the object that `createEngine` asks for
    // both come from this expansion, so the two cannot drift apart.
    return CEnvironmentControl().ExpandProgID(engine.progIdTemplate);
}

ComponentPtr<ISynchAppU> createEngine(const EngineUnderTest& engine)
{
    return createComponent(engineProgId(engine)).as<ISynchAppU>();
}

ComponentPtr<IStream> streamOf(const QByteArray& bytes)
{
    return createMemoryStream(bytes);
}

QByteArray bytesOf(IStream* stream)
{
    return streamContent(stream);
}

QByteArray setupBytes(CBaseSetup& setup)
{
    setup.SetModified();
    const auto stream = createMemoryStream();
    setup.Save(stream.get());
    return bytesOf(stream.get());
}

ComponentPtr<IStream> mainSettingsStream(const EngineUnderTest& engine, const QString& nodeZeroKey)
{
    CSynchSetup setup;
    setup.Reset();
    setup.SetDataTypeEnabled(engine.dataType, true);
    setup.SetApplicationKey(0, engine.dataType, nodeZeroKey);
    // Runs after the data type and node 0's key are set, so an engine's own choices can build on
    // them or replace them, and before the save, so that they reach the stream.
    if (engine.adjustMainSettings)
        engine.adjustMainSettings(setup);
    setup.SetModified();
    ComponentPtr<IStream> stream = createMemoryStream();
    setup.Save(stream.get());
    stream->seek(0, SeekOrigin::Start);
    return stream;
}

void checkRegistration(const EngineUnderTest& engine)
{
    const Registry machine = Registry::machine();
    const Registry user = Registry::user();
    const QString progId = engineProgId(engine);
    // A second engine's key, so that the first unregistration has a neighbour to leave alone.
    ASSERT_TRUE(machine.createKey(kSupportedApps + u"\\OTHERENGINE"_qs));

    ASSERT_EQ(callExport(engine.library, "DllRegisterServer"), 0);
    // The class is looked for in the user's part of the registry, the list of engines in the
    // machine's. Code that moves one must not move the other with it.
    EXPECT_TRUE(user.hasKey(u"Software\\Classes\\"_qs + progId + u"\\CLSID"_qs));
    EXPECT_FALSE(machine.value(kSupportedApps + u'\\' + engine.engineKey, u"Description"_qs)
                     .toString()
                     .isEmpty());
    if (engine.writesMapiValue)
        EXPECT_EQ(machine.value(kMapiApplications, engine.library + u".dll"_qs).toString(),
                  u"Microsoft Outlook"_qs);
    else
        EXPECT_FALSE(machine.value(kMapiApplications, engine.library + u".dll"_qs).isValid());
    // The keys alone do not show that the class can be used; creating the object through its
    // ProgID does.
    EXPECT_TRUE(createEngine(engine));

    ASSERT_EQ(callExport(engine.library, "DllUnregisterServer"), 0);
    EXPECT_FALSE(user.hasKey(u"Software\\Classes\\"_qs + progId));
    EXPECT_FALSE(machine.hasKey(kSupportedApps + u'\\' + engine.engineKey));
    EXPECT_TRUE(machine.hasKey(kSupportedApps + u"\\OTHERENGINE"_qs));
    EXPECT_FALSE(machine.value(kMapiApplications, engine.library + u".dll"_qs).isValid());

    // Once the last engine is gone, so are the keys that only held it; "SOFTWARE" stays.
    ASSERT_TRUE(machine.removeKey(kSupportedApps + u"\\OTHERENGINE"_qs));
    ASSERT_EQ(callExport(engine.library, "DllRegisterServer"), 0);
    ASSERT_EQ(callExport(engine.library, "DllUnregisterServer"), 0);
    EXPECT_FALSE(machine.hasKey(u"SOFTWARE\\Kavrel\\Quenlo"_qs));
    // Unregistering what is already gone must still succeed.
    EXPECT_EQ(callExport(engine.library, "DllUnregisterServer"), 0);
}

void checkLifecycle(const EngineUnderTest& engine)
{
    // Node 0 names another application: the engine serves node 1, and claims its types there.
    {
        auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
        auto other = createEngine(engine);
        ASSERT_TRUE(other);
        const ComponentPtr<IStream> main = mainSettingsStream(engine, u"OTHERAPP"_qs);
        const ComponentPtr<IStream> own = streamOf(engine.prepareStore());
        other->Init(sink.get(), main.get(), own.get());
        // An engine that does not claim its types is not held to any value for node 1, but node
        // 0's key must stay as it was for either sort.
        if (engine.claimsApplicationKeys) {
            EXPECT_EQ(keyIn(main.get(), 1, engine.dataType), engine.engineKey);
        }
        EXPECT_EQ(keyIn(main.get(), 0, engine.dataType), u"OTHERAPP"_qs);
        EXPECT_EQ(other->Term(nullptr), 0);
    }

    auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
    auto later = ComponentPtr<RecordingSink>(new RecordingSink);
    auto app = createEngine(engine);
    ASSERT_TRUE(app);
    const ComponentPtr<IStream> main = mainSettingsStream(engine, engine.engineKey);
    const ComponentPtr<IStream> own = streamOf(engine.prepareStore());
    ASSERT_EQ(app->Init(sink.get(), main.get(), own.get()), 0);
    EXPECT_EQ(keyIn(main.get(), 0, engine.dataType), engine.engineKey);
    EXPECT_EQ(sink->logged(kLogCompVer), 1);
    // A second Init keeps the first sink.
    main->seek(0, SeekOrigin::Start);
    // Both streams are rewound so that the second `Init` does not depend on where the first one
    // and `keyIn` left them.
    own->seek(0, SeekOrigin::Start);
    ASSERT_EQ(app->Init(later.get(), main.get(), own.get()), 0);
    EXPECT_TRUE(later->calls.isEmpty());
    // The count goes from 1 to 2 on the first sink: the second `Init` logs again, but not to the
    // sink it was handed.
    EXPECT_EQ(sink->logged(kLogCompVer), 2);

    ASSERT_EQ(app->Open(nullptr), 0);
    EXPECT_EQ(app->CheckSource(nullptr), 0);
    const ComponentPtr<IStream> records = streamOf({});
    // A read that is not served must leave the stream empty, which also lets the next read use the
    // same one.
    EXPECT_EQ(app->ReadSource(nullptr, records.get(), engine.dataType, 1, {}), kSynchAppNotServed);
    EXPECT_TRUE(bytesOf(records.get()).isEmpty());
    ASSERT_EQ(app->ReadSource(nullptr, records.get(), engine.dataType, 0, {}), 0);
    EXPECT_TRUE(bytesOf(records.get()).startsWith("BEGIN:"));
    // An empty store still answers with a container, hence the "BEGIN:" above, but with no entry
    // in it.
    EXPECT_TRUE(entriesOf(records.get()).empty());

    const ComponentPtr<IStream> request = streamOf(engine.newRecord);
    ASSERT_EQ(app->WriteSource(nullptr, request.get(), engine.dataType, kSynchAppAdd, {}), 0);
    // `WriteSource` answers in the stream that carried the request. For an add that is the one
    // entry as stored, from which the test learns the UID.
    const QByteArray reply = bytesOf(request.get());
    EXPECT_TRUE(reply.contains("VERSION:")) << reply.constData();
    std::vector<Entry> added = entriesOf(request.get());
    ASSERT_EQ(added.size(), 1u) << reply.constData();
    const QString uid = uidOf(*added.front());
    // Without a UID the steps below could address nothing, and `holdsUid` could match the wrong
    // entry.
    ASSERT_FALSE(uid.isEmpty());

    const ComponentPtr<IStream> afterAdd = streamOf({});
    ASSERT_EQ(app->ReadSource(nullptr, afterAdd.get(), engine.dataType, 0, {}), 0);
    EXPECT_TRUE(holdsUid(afterAdd.get(), uid));

    const ComponentPtr<IStream> change = streamOf(engine.changedRecord.arg(uid).toUtf8());
    ASSERT_EQ(app->WriteSource(nullptr, change.get(), engine.dataType, kSynchAppReplace, {}), 0);
    EXPECT_TRUE(QString::fromUtf8(bytesOf(change.get())).contains(engine.changedText));
    ASSERT_EQ(entriesOf(change.get()).size(), 1u);
    // Taken anew from the reply, since a store may give the changed entry another UID. The delete
    // and the later checks go by this one.
    const QString changedUid = uidOf(*entriesOf(change.get()).front());

    const ComponentPtr<IStream> removal = streamOf(engine.changedRecord.arg(changedUid).toUtf8());
    ASSERT_EQ(app->WriteSource(nullptr, removal.get(), engine.dataType, kSynchAppDelete, {}), 0);
    // A delete that succeeded leaves nothing in the stream, unlike an add or a replace, which
    // answer with the entry.
    EXPECT_TRUE(bytesOf(removal.get()).isEmpty());
    const ComponentPtr<IStream> afterDelete = streamOf({});
    ASSERT_EQ(app->ReadSource(nullptr, afterDelete.get(), engine.dataType, 0, {}), 0);
    EXPECT_FALSE(holdsUid(afterDelete.get(), changedUid));

    // A replace of what is not there is not served: the change stays to be sent again.
    const ComponentPtr<IStream> missing = streamOf(engine.changedRecord.arg(changedUid).toUtf8());
    EXPECT_EQ(app->WriteSource(nullptr, missing.get(), engine.dataType, kSynchAppReplace, {}),
              kSynchAppNotServed);

    EXPECT_EQ(app->Close(nullptr), 0);
    EXPECT_EQ(app->Term(nullptr), 0);
    // A second `Term` in a row must succeed as well.
    EXPECT_EQ(app->Term(nullptr), 0);
    // The default logging level asks for neither the settings snapshot nor the timings.
    EXPECT_EQ(sink->logged(kLogCfg), 0);
    EXPECT_EQ(sink->logged(kLogTmg), 0);
}

void checkUnreadableStore(const EngineUnderTest& engine)
{
    auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
    auto app = createEngine(engine);
    ASSERT_TRUE(app);
    const ComponentPtr<IStream> main = mainSettingsStream(engine, engine.engineKey);
    const ComponentPtr<IStream> own = streamOf(engine.prepareStore());
    // Broken only after `prepareStore` has given the settings and before `Init`, so the engine is
    // pointed at a store that was usable and meets the damage at its first access.
    engine.breakStore();
    const std::int32_t started = app->Init(sink.get(), main.get(), own.get());
    const std::int32_t opened = app->Open(nullptr);
    const ComponentPtr<IStream> records = streamOf({});
    // The read is tried even when `Init` or `Open` has failed, because its result is checked in
    // its own right below.
    const std::int32_t read = app->ReadSource(nullptr, records.get(), engine.dataType, 0, {});
    // An engine may notice the damage at any of the three steps, so one negative result is enough;
    // the message shows which step gave what.
    EXPECT_TRUE(started < 0 || opened < 0 || read < 0)
        << "init " << started << ", open " << opened << ", read " << read;
    // An earlier failure does not excuse a read that reports success: its empty stream could be
    // taken for a store whose entries were all deleted.
    EXPECT_NE(read, 0);
    app->Term(nullptr);
}

} // namespace support
