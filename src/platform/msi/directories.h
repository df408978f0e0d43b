#pragma once

#include "platform/msi/packagedatabase.h"
#include "platform/msi/properties.h"

#include <QHash>
#include <QString>

#include <optional>

namespace platform::msi {

/// The folders of a package's Directory table on this machine. A standard folder, such as
/// ProgramFilesFolder or ProgramMenuFolder, is the platform's; a property of that name, given on
/// the command line, places a folder anywhere. None when a folder's name would lead outside its
/// parent.
std::optional<QHash<QString, QString>> resolveDirectories(const QList<DirectoryRow>& rows,
                                                          const Properties& properties);

/// The long name of a Directory or File name ("short|long", "target:source").
QString longName(const QString& name);

/// Whether a name from a package is one plain component.
bool isPlainName(const QString& name);

} // namespace platform::msi
