#pragma once

// The sync profile of the tests: contacts enabled, the phone's "./Contacts" bound to the
// server's "Contacts".

#include "syncmodel/setup/syncmlsetup.h"

#include <QString>

#include <functional>

namespace smlservertest {

void writeContactsProfile(const QString& path);
/// The profile's SyncML settings, changed by `edit` and committed.
void editSyncMLSettings(const QString& path,
                        const std::function<void(syncmodel::CSyncMLSetup&)>& edit);

} // namespace smlservertest
