#pragma once

// The default mail client of the system, whose Simple MAPI the mail engine binds, and where the
// client keeps the places of its mail.

#include <QString>

namespace mapi::simple {

/// The value of a mail client's store key that names the folder of that store.
inline const QString kStoreRootValue = u"Store Root"_qs;

/// "Windows Mail" on Windows Vista and 7, "Outlook Express" elsewhere.
QString mailClientName();
/// The client's registration below the machine's keys; its value "DLLPath" names its Simple MAPI.
QString mailClientKey();
/// The key below the user's keys whose value "Store Root" names the folder of the user's own mail,
/// or of the profile's when one is named. The client writes it when it makes the store, at its
/// first logon; without it there is no store yet.
QString mailStoreKey(const QString& profile);

} // namespace mapi::simple
