// Any bytes read as the synchronizer's records and written into phone calendar entries of both
// servers and of every entry type, and into a phone contact, over recording phone objects.

#include "recordingphone.h"

#include "sync/engines/phone/engine/synchapp.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/memorystream.h"

using namespace syncmodel;

namespace {

// Rewinds after saving, because Init is handed the stream and not the setup.
platform::ComponentPtr<platform::IStream> stored(CBaseSetup& setup)
{
    setup.SetModified();
    const auto stream = platform::createMemoryStream();
    setup.Save(stream.get());
    stream->seek(0, platform::SeekOrigin::Start);
    return stream;
}

// Builds the engine on the first call and uses it again for later inputs, which saves the setup
// work for each run. What it keeps between writes therefore carries over from one input to the
// next.
phoneengine::CSynchApp& engine()
{
    static auto* made = [] {
        CSynchSetup setup;
        setup.Reset();
        setup.SetMinStartTime(u"20000101T000000"_qs);
        setup.SetExpandRepeatMask(0);
        CKavrelSetup limits;
        limits.SetCalTextSize(20);
        const auto main = stored(setup);
        const auto own = stored(limits);
        auto* app = new phoneengine::CSynchApp;
        // This reference is never given back, so the object outlives the function that made it and
        // the raw pointer stays valid.
        app->identity()->addRef();
        app->Init(nullptr, main.get(), own.get());
        return app;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto stream = platform::createMemoryStream();
    stream->write(data, std::uint32_t(size), nullptr);
    stream->seek(0, platform::SeekOrigin::Start);
    CvStream records(stream.get());
    // At most eight records are taken from one input, which bounds the work; the first failed or
    // empty read ends the loop.
    for (int count = 0; count < 8; ++count) {
        int result = 0;
        const auto entry = records.ReadEntry(0, &result);
        if (result != 0 || !entry)
            break;
        // The types are separate bits, and the same record is written as each of them. Both
        // calendar objects are made anew for every type, so that one type's fields don't show in
        // the next.
        for (const std::uint32_t type : {1u, 2u, 4u, 8u, 512u}) {
            std::uint16_t flags = 0;
            phonefuzz::RecordingCalendarEntry calendarEntry;
            calendarEntry.storedStart = QDateTime(QDate(2027, 3, 1), QTime(10, 0));
            engine().WriteCalendarRecord(type, entry.get(), &calendarEntry, true, &flags);
            phonefuzz::RecordingCalendarItem item;
            // Takes the start as WriteCalendarRecord left it, which need not be 10:00 on 1 March
            // 2027 any more. When it is valid, the item refuses an end that lies before it.
            item.storedStart = calendarEntry.storedStart;
            engine().WriteCalendarItem(type, entry.get(), &item, &flags);
            // Both writers share one flags variable, and just its three lowest bits may be set: 7
            // passes, 8 traps.
            if (flags > 7)
                __builtin_trap();
        }
        phonefuzz::RecordingContact contact;
        bool modified = false;
        bool dropped = false;
        engine().WriteContactRecord(entry.get(), &contact, true, &modified, &dropped);
    }
    return 0;
}
