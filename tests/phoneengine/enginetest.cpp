/*
 * Takes a phone engine through its life, from reading its settings to closing and reopening, and
 * checks the codes it answers and what it leaves in the settings streams. The fixture tests call
 * start, which stores two settings objects in memory streams and runs Init, Open and CheckSource
 * over them; load reads the streams back to show what the engine changed. The last test uses no
 * fixture: it builds its own virtual phone and hands shared checks the library name, key and
 * records they need.
 */
#include "phonefixture.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/componentfactory.h"
#include "platform/storage/memorystream.h"

using namespace syncmodel;
using namespace phoneenginetest;

namespace {

constexpr std::uint32_t kNotesOnly = 1u << kNotes;

// Rewinds first, because the position is wherever the stream's last user left it and a load from
// there would miss the beginning.
void load(CBaseSetup& setup, platform::IStream* stream)
{
    stream->seek(0, platform::SeekOrigin::Start);
    setup.Load(stream);
}

using Engine = PhoneEngine;

TEST_F(Engine, InitClaimsTheSixDataTypesAndFillsTheDefaults)
{
    start(kNotesOnly, [](CKavrelSetup& limits) { limits.SetCalTextSize(30); });
    CSynchSetup setup;
    load(setup, mainStream.get());
    EXPECT_EQ(setup.GetWriteMode(), 1);
    for (const int type : {0, 1, 2, 3, 4, 7})
        EXPECT_EQ(setup.GetApplicationKey(0, type), u"DRAVEK") << type;
    EXPECT_NE(setup.GetApplicationKey(0, kEmail), u"DRAVEK");
    EXPECT_EQ(setup.GetUseShadowUIDs(0) & 0x10, 0x10);
    EXPECT_EQ(setup.GetUnsupFlags(0) & 0x18, 0x18);
    // Of the bits 0x10, 0x08, 0x02 and 0x01 that 0x1B picks, the last three must be set and 0x10
    // clear, on both nodes; the other bits are not looked at.
    for (int node = 0; node < 2; ++node)
        EXPECT_EQ(setup.GetRunFlags(node) & 0x1B, 0x0B) << node;
    // The lengths by which the synchronizer pairs texts are the phone's own.
    EXPECT_EQ(setup.GetMaxSize(0), 30);
    // The 30 above was given to the limits alone, so the engine has carried it into the main
    // settings; the sizes from here on come from limits this test did not set.
    EXPECT_EQ(setup.GetMaxSize(1), 48);
    EXPECT_EQ(setup.GetMaxSize(2), 50);
    EXPECT_EQ(setup.GetMaxSize(3), 32);
    EXPECT_EQ(setup.GetMaxSize(4), 3000);

    CKavrelSetup limits;
    load(limits, limitsStream.get());
    EXPECT_EQ(limits.GetCalTextSize(), 30);
    EXPECT_EQ(limits.GetNoteTextSize(), 3000);
    EXPECT_EQ(limits.GetLocationSize(), 32);
    EXPECT_EQ(limits.GetDataOptions() & 0x201, 0x201);
    EXPECT_EQ(limits.GetPhoneIMEI(), device.serial());
}

TEST_F(Engine, AnotherPhoneThanTheProfilesIsRefused)
{
    const auto other = [](CKavrelSetup& limits) { limits.SetPhoneIMEI(u"490154203237518"_qs); };
    // Init and Open still answer 0, as start asserts; the refusal is CheckSource's -1, and the
    // stored IMEI stays the profile's instead of becoming the phone's.
    start(kNotesOnly, other, -1);
    EXPECT_EQ(sink->reports.size(), 1);
    EXPECT_GE(sink->logged(8), 1);
    CKavrelSetup limits;
    load(limits, limitsStream.get());
    EXPECT_EQ(limits.GetPhoneIMEI(), u"490154203237518");
}

TEST_F(Engine, OpenMakesOnlyTheServersOfTheEnabledClassesAndCloseReleasesThem)
{
    start(kNotesOnly);
    EXPECT_EQ(engine->Close(nullptr), 0);
    EXPECT_EQ(engine->Close(nullptr), 0);
    EXPECT_EQ(engine->Open(nullptr), 0);
    EXPECT_TRUE(read(kNotes).empty());
    std::int32_t result = 0;
    read(kToDos, &result);
    EXPECT_EQ(result, kSynchAppNotServed);
    read(kNotes, &result);
    EXPECT_EQ(result, 0);
    const auto stream = support::streamOf({});
    EXPECT_EQ(engine->ReadSource(nullptr, stream.get(), kNotes, 1, {}), kSynchAppNotServed);
    EXPECT_EQ(engine->ReadSource(nullptr, stream.get(), kEmail, 0, {}), kSynchAppNotServed);
}

TEST_F(Engine, TheItemServerAloneServesTheCalendarWhenItKeepsEveryTypeButReminders)
{
    QList<platform::Guid> made;
    phoneengine::CSynchApp::SetServerMaker([&](const platform::Guid& classId) {
        made << classId;
        return platform::createComponent(classId);
    });
    // The maker has to be in place before start, since Open gets its servers from it; 0x1E0 is the
    // four bits 0x20, 0x40, 0x80 and 0x100.
    start(1u << kAppointments, [](CKavrelSetup& limits) { limits.ModifyDataOptions(0x1E0, 0); });
    EXPECT_TRUE(made.contains(phone::kPhoneCalendarItemServerClass));
    EXPECT_FALSE(made.contains(phone::kPhoneCalendarServerClass));
    EXPECT_TRUE(read(kAppointments).empty());

    // Without the item server that was asked to serve everything, the open fails.
    engine->Close(nullptr);
    phoneengine::CSynchApp::SetServerMaker(
        [](const platform::Guid&) { return platform::ComponentPtr<platform::IComponent>(); });
    EXPECT_LT(engine->Open(nullptr), 0);
    // The maker is set on the class and not on this engine, so it is taken back before later tests
    // make engines.
    phoneengine::CSynchApp::SetServerMaker({});
}

TEST(EngineLibrary, PassesTheEngineChecksForNotes)
{
    support::VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    device.select();
    phoneengine::CSynchApp::SetAttemptWait(0);
    support::EngineUnderTest notes{
        .library = u"Vossa_Kavrel"_qs,
        .engineKey = u"DRAVEK"_qs,
        .progIdTemplate = u"%COMPANY%.%PRODUCT%.DRAVEK.ISynchAppU"_qs,
        .dataType = kNotes,
        .prepareStore =
            [] {
                CKavrelSetup limits;
                limits.SetModified();
                const auto stream = platform::createMemoryStream();
                limits.Save(stream.get());
                return support::bytesOf(stream.get());
            },
        .newRecord = "BEGIN:VNOTES\r\nVERSION:1.0\r\nBEGIN:VNOTE\r\nSUBJECT:Milk\r\n"
                     "END:VNOTE\r\nEND:VNOTES\r\n",
        .changedRecord = u"BEGIN:VNOTES\r\nVERSION:1.0\r\nBEGIN:VNOTE\r\nUID:%1\r\n"
                         "SUBJECT:Milk and eggs\r\nEND:VNOTE\r\nEND:VNOTES\r\n"_qs,
        .changedText = u"Milk and eggs"_qs,
        .breakStore = [&device] { device.unplug(); },
    };
    support::checkLifecycle(notes);
    // Undoes the unplug that breakStore does, so the second check begins with the phone plugged in
    // and selected.
    device.plug();
    device.select();
    support::checkUnreadableStore(notes);
}

} // namespace
