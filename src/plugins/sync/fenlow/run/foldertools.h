#pragma once

// The two folders of a run and what is remembered of them.

#include "phone/api/codes.h"

#include <QString>

#include <cstdint>

namespace fenlow {

/// The phone location as a path of the phone's file system.
phone::Code CreatePhoneFolder(const QString& serial, const QString& phoneLocation);
/// The bytes of every file below the folder, each folder visited once.
std::uint64_t GetFolderSize(const QString& folder);
/// Makes the PC folder and any missing parents: 0, or the errno of the first level that failed.
int EnsureFolderExists(const QString& path);
/// The phone location of the phone's last successful run, where the picture import looks too.
void RememberBriefcase(const QString& serial, const QString& phoneLocation);

} // namespace fenlow
