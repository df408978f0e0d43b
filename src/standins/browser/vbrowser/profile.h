#pragma once

// Where the browser keeps its installation and its profile: the machine's registry keys that the
// bookmark engine reads, and the profile folder with its bookmark store or file and extensions.

#include <QString>

namespace vbrowser {

inline const QString kDefaultVersion = QStringLiteral("3.0.19");

/// The folder of the first profile of the profile list; empty without one.
QString ProfileFolder();
QString StoreFile(const QString& profile);
QString ExtensionsFolder(const QString& profile);
/// Whether the installed browser keeps its bookmarks in the store: from version 3 on. The ones
/// before keep them in a file of their own.
bool KeepsPlacesStore();

/// Registers this program as the browser of that version and writes a profile for it: a bookmark
/// file for versions before 3, a store and the bookmark extension of the suite's tree after.
bool Install(const QString& version, QString* problem);
/// Removes the registration and the browser's folder.
bool Remove();

} // namespace vbrowser
