#pragma once

// The Contacts folder: one file per contact, found and replaced by path.

#include "contactdata.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace contactstore {

/// The user's Contacts folder.
QString contactsFolder();
/// Its contact files, sub-folders included, in order of their paths; none for a folder that does
/// not exist yet, and no list at all when the folder or one of its sub-folders cannot be listed.
std::optional<QStringList> contactFiles(const QString& folder);
/// The contact of a file; empty, with the failure, for a file that cannot be read or parsed.
std::optional<ContactData> readContactFile(const QString& path, HRESULT* failure = nullptr);
/// The id of a contact whose file does not parse but holds its id before the damage, such as a
/// file cut short; empty for any other file.
QString damagedContactGuid(const QString& path);
/// Replaces the file in one step: 0 when it was written whole, else the system's code of why not:
/// a full disk, a folder or file that may not be changed (access denied), or a general failure.
HRESULT writeContactFile(const QString& path, const ContactData& contact);
/// The first file whose contact has that id; empty when none has.
QString findContactFile(const QString& folder, const QString& guid);

/// `/GUID:"{…}" /PATH:"…"`, without the path part for a contact that has no file.
QString contactIdText(const ContactData& contact, const QString& path);
QString contactIdText(const QString& guid, const QString& path);
/// The GUID and path of an id text; either may be empty.
void parseContactId(const QString& id, QString& guid, QString& path);

} // namespace contactstore
