#pragma once

// The folders that Glimmet keeps for each phone.

#include <QString>

namespace glimmet {

/// Whether a phone's serial number can name its folder of settings and transfer log: not empty,
/// no separator or terminator, and not "." or "..", which would name the folder above or the
/// general settings' own.
bool isSafeFolderName(const QString& name);

/// The user's folder of Glimmet's settings: AppData/<manufacturer>/Glimmet/, made when missing,
/// with its trailing "/". Empty without a manufacturer, or when it cannot be made.
QString glimmetBaseFolder(const QString& manufacturer);

/// The folder of one phone below the base folder, with its trailing "/"; empty when either is
/// empty or the serial cannot name a folder.
QString phoneDataFolder(const QString& baseFolder, const QString& serial);

} // namespace glimmet
