#pragma once

// The sync profile of the tests: contacts enabled, the phone's "./Contacts" bound to the
// server's "Contacts".

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

namespace smlservertest {

/// False when the profile could not be written.
bool writeContactsProfile(const QString& path);
/// The profile's main settings, changed by `edit` and committed.
bool editSynchSettings(const QString& path,
                       const std::function<void(syncmodel::CSynchSetup&)>& edit);
/// The profile's SyncML settings, changed by `edit` and committed.
bool editSyncMLSettings(const QString& path,
                        const std::function<void(syncmodel::CSyncMLSetup&)>& edit);
/// The client anchor that the profile keeps for the SyncML store at that place; none when the
/// profile cannot be read.
std::optional<QString> storedClientAnchor(const QString& path, int store);
/// The client anchors of the SyncML stores of those places forgotten, as by a PC that lost them:
/// the next task of each store compares every item of both sides. False when the profile could
/// not be written.
bool forgetClientAnchors(const QString& path, std::initializer_list<int> stores);
/// The phone's store `database` of `dataType` kept at that place of the profile's SyncML
/// settings. False when the profile could not be written.
bool keepClientStore(const QString& path, int store, const QString& database,
                     std::uint16_t dataType);

} // namespace smlservertest
