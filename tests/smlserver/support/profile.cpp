#include "profile.h"

#include "syncapi/synchu.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/componentfactory.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace smlservertest {

namespace {

platform::ComponentPtr<ISynchU> openProfile(const QString& path)
{
    auto synch = platform::createComponent(u"Kavrel.Quenlo.Synch.ISynchU"_qs).as<ISynchU>();
    if (synch && synch->Init(path, 0) != 0)
        return {};
    return synch;
}

void setText(char16_t* field, std::size_t units, const QString& text)
{
    std::memset(field, 0, units * sizeof(char16_t));
    const std::size_t count = std::min<std::size_t>(std::size_t(text.size()), units - 1);
    std::memcpy(field, text.utf16(), count * sizeof(char16_t));
}

} // namespace

bool editSyncMLSettings(const QString& path,
                        const std::function<void(syncmodel::CSyncMLSetup&)>& edit)
{
    platform::ComponentPtr<ISynchU> synch = openProfile(path);
    if (!synch)
        return false;
    syncmodel::CSyncMLSetup syncml;
    syncml.Load(synch->ReadSetup(std::int16_t(SetupStream::Application0)));
    edit(syncml);
    const bool saved = syncml.Save(synch->ReadSetup(std::int16_t(SetupStream::Application0))) >= 0
                       && synch->WriteSetup() == 0;
    synch->Term();
    return saved;
}

std::optional<QString> storedClientAnchor(const QString& path, int store)
{
    platform::ComponentPtr<ISynchU> synch = openProfile(path);
    if (!synch)
        return std::nullopt;
    syncmodel::CSyncMLSetup syncml;
    syncml.Load(synch->ReadSetup(std::int16_t(SetupStream::Application0)));
    synch->Term();
    return QString::fromUtf16(syncml.block().clientDataStore[store].clientAnchor);
}

bool forgetClientAnchors(const QString& path, std::initializer_list<int> stores)
{
    return editSyncMLSettings(path, [stores](syncmodel::CSyncMLSetup& syncml) {
        for (const int store : stores) {
            auto& anchor = syncml.editBlock().clientDataStore[store].clientAnchor;
            std::fill(std::begin(anchor), std::end(anchor), u'\0');
        }
    });
}

bool editSynchSettings(const QString& path,
                       const std::function<void(syncmodel::CSynchSetup&)>& edit)
{
    platform::ComponentPtr<ISynchU> synch = openProfile(path);
    if (!synch)
        return false;
    syncmodel::CSynchSetup setup;
    setup.Load(synch->ReadSetup(std::int16_t(SetupStream::Main)));
    edit(setup);
    const bool saved = setup.Save(synch->ReadSetup(std::int16_t(SetupStream::Main))) >= 0
                       && synch->WriteSetup() == 0;
    synch->Term();
    return saved;
}

bool keepClientStore(const QString& path, int store, const QString& database,
                     std::uint16_t dataType)
{
    return editSyncMLSettings(path, [&](syncmodel::CSyncMLSetup& syncml) {
        auto& client = syncml.editBlock().clientDataStore[store];
        setText(client.clientDatabase, std::size(client.clientDatabase), database);
        client.dataType = dataType;
    });
}

bool writeContactsProfile(const QString& path)
{
    const bool enabled = editSynchSettings(path, [](syncmodel::CSynchSetup& setup) {
        setup.SetDataTypeEnabled(syncmodel::kContacts, 1);
    });
    if (!enabled)
        return false;
    return editSyncMLSettings(path, [](syncmodel::CSyncMLSetup& syncml) {
        syncml.SetServerLocURI(u"Harvane"_qs);
        syncml.GetServerStores()->SetServerDataStore(0, u"Contacts"_qs, 0x2);
        auto& client = syncml.editBlock().clientDataStore[0];
        setText(client.clientDatabase, 256, u"./Contacts"_qs);
        client.dataType = 0x2;
    });
}

} // namespace smlservertest
