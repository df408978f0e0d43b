#pragma once

// Which video files the desktop opens with this program. Extensions come with their dot. Failures
// are silent: a type that could not be registered simply reads back as not associated.

#include <QString>

namespace flickwell {

bool isAssociatedToZorv(const QString& extension);

/// For the current user, and over whatever the user chose on the desktop.
void associate(const QString& extension);

/// Writes the class "Kavrel.<suffix>" that opens the files of that extension with this program,
/// and takes the type back from whatever the user chose on the desktop since.
void registerProgId(const QString& progId);
/// Removes that class.
void unregisterProgId(const QString& progId);

/// Leaves the entries of other programs alone.
void dissociate(const QString& extension);

/// What the first run sets up: the video types, the default for two of them, the download protocol.
void registerProgram();

} // namespace flickwell
