// A contact read over a phone and a stored identity map made of any bytes: the counts the phone
// claims, its contacts' locations and names, the map's pair count and pairs. A read that
// succeeds leaves a map that the phone limits can hold.

#include "recordingphone.h"

#include "sync/engines/phone/engine/synchapp.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/storage/memorystream.h"

#include <cstring>

using namespace syncmodel;

namespace {

// The input not yet used; data and size move together.
struct Reader
{
    const std::uint8_t* data;
    std::size_t size;

    // Takes up to the given number of bytes, lowest first, and moves past them. It never fails:
    // missing bytes count as zero, so with 0x34 0x12 left, take(2) gives 0x1234 and the next call
    // gives 0.
    std::uint32_t take(int bytes)
    {
        std::uint32_t value = 0;
        for (int at = 0; at < bytes && size > 0; ++at, ++data, --size)
            value |= std::uint32_t(*data) << (8 * at);
        return value;
    }
};

// Saves the setup to a memory stream and rewinds it, so that the next reader starts at its first
// byte.
platform::ComponentPtr<platform::IStream> stored(CBaseSetup& setup)
{
    setup.SetModified();
    const auto stream = platform::createMemoryStream();
    setup.Save(stream.get());
    stream->seek(0, platform::SeekOrigin::Start);
    return stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader input{data, size};
    CKavrelSetup limits;
    // This count is independent of the pairs set below, so the map may claim more or fewer than it
    // was given.
    limits.SetNumConItems(std::uint16_t(input.take(2)));
    const auto server = platform::ComponentPtr<phonefuzz::RecordingContactServer>(
        new phonefuzz::RecordingContactServer);
    server->claimed.total = input.take(2);
    server->claimed.used = input.take(2);
    // One byte, so at most 255 pairs; once the input has run out, the remaining pairs are zeros.
    const std::uint32_t pairs = input.take(1);
    for (std::uint32_t at = 0; at < pairs; ++at) {
        limits.SetConItem(int(at), kConItemId, input.take(4));
        limits.SetConItem(int(at), kConItemChecksum, input.take(4));
    }
    // A contact uses three bytes, and one or two left over are ignored. A repeated location
    // replaces the earlier contact.
    while (input.size >= 3) {
        const std::uint32_t location = input.take(2);
        const std::uint32_t name = input.take(1);
        auto contact =
            platform::ComponentPtr<phonefuzz::RecordingContact>(new phonefuzz::RecordingContact);
        // A byte divisible by 3 gives a contact without a name. Others share the names "0" to "4":
        // 7 gives the name "2" and the number "7", 6 just the number "6".
        if (name % 3 != 0)
            contact->fields.emplace_back(phone::directfield::kName, QString::number(name % 5));
        contact->fields.emplace_back(phone::directfield::kMobileNumber, QString::number(name));
        server->contacts[location] = contact;
    }

    CSynchSetup setup;
    setup.Reset();
    setup.SetDataTypeEnabled(kContacts, true);
    const auto main = stored(setup);
    const auto own = stored(limits);
    // The maker is kept outside the engine object and refers to the local server, so it must be
    // cleared before this function returns.
    phoneengine::CSynchApp::SetServerMaker([&server](const platform::Guid& classId) {
        return classId == phone::kPhoneContactServerClass
                   ? platform::ComponentPtr<platform::IComponent>(server->identity())
                   : platform::ComponentPtr<platform::IComponent>();
    });
    {
        // The inner block drops this reference to the engine while the maker and the server still
        // exist.
        const auto engine =
            platform::ComponentPtr<phoneengine::CSynchApp>(new phoneengine::CSynchApp);
        engine->Init(nullptr, main.get(), own.get());
        engine->Open(nullptr);
        const auto records = platform::createMemoryStream();
        const std::int32_t read = engine->ReadSource(nullptr, records.get(), kContacts, 0, {});
        // The engine was given this same stream, so loading it again shows the map as the read
        // left it.
        own->seek(0, platform::SeekOrigin::Start);
        CKavrelSetup after;
        after.Load(own.get());
        // A failed read is not held to the limit.
        if (read == 0 && after.GetNumConItems() > kMostConItems)
            __builtin_trap();
        engine->Close(nullptr);
        engine->Term(nullptr);
    }
    phoneengine::CSynchApp::SetServerMaker({});
    return 0;
}
