#include "sync/duzezudaruzi/phoneapp/synchapp2.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncml/objects/itemobject.h"

#include "platform/event.h"
#include "platform/storage/memorystream.h"

#include "support/engines/recordingsink.h"

#include <array>

using namespace duzezudaruzi;

namespace {

struct Store
{
    std::uint16_t contentType;
    std::int16_t dataType;
};

/// Contacts, bookmarks, vNotes, plain-text notes, the calendar's three kinds of entry, to-dos and
/// e-mail as plain messages, OMA DS documents and messages with sync headers.
constexpr std::array kStores{Store{0x2, 4}, Store{0x20, 5},  Store{0x40, 7}, Store{0x8, 7},
                             Store{0x1, 0}, Store{0x1, 1},   Store{0x1, 2},  Store{0x10, 3},
                             Store{0x4, 6}, Store{0x400, 6}, Store{0x800, 6}};

} // namespace

/// One Item's data as the phone sent it (the first byte picks the store and the read), read into
/// the synchronizer's stream as the phone's record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static platform::NamedEvent ready(u"Kavrel.Quenlo.SyncML.ReadSource2.Event"_qs);
    ready.set();

    const Store store = kStores[data[0] % kStores.size()];
    const std::int16_t selector = std::int16_t((data[0] >> 2) % 3);
    CSMLEngineSession engineSession;
    // With a window and a sink every record is placed against the window, repeats by their last
    // date.
    for (std::int16_t type = 0; type < 8; ++type) {
        engineSession.m_SynchSetup.SetStartTime(type, 1, 30);
        engineSession.m_SynchSetup.SetEndTime(type, 1, 30);
    }
    auto session = std::make_unique<CSMLSyncSession>();
    session->m_wDataType = store.contentType;
    syncml::CSMLItemObject item;
    item.SetSourceLocURI(u"1"_qs);
    item.SetSourceParentLocURI(u"2"_qs);
    item.SetData(syncmodel::CByteStream(data + 1, int(size - 1)));
    item.SetDataTypeTag(8);
    for (CBorrowedObjectArray* list :
         {&session->m_IncomingReplaceArray, &session->m_IncomingAddArray,
          &session->m_IncomingFieldLevelReplaceArray, &session->m_IncomingHierarchyArray})
        list->Add(&item);
    engineSession.AddSyncSession(std::move(session));

    platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
    platform::ComponentPtr<CSynchApp2> application(new CSynchApp2);
    application->BindEngineSession(&engineSession, 1, nullptr);
    application->Init2(sink.get(), nullptr, nullptr);
    auto stream = platform::createMemoryStream();
    application->ReadSource2(nullptr, stream.get(), store.dataType, selector, {});
    application->Term2(nullptr);
    return 0;
}
