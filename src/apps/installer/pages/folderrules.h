#pragma once

#include <QString>

#include <cstdint>

namespace installer {

/// Why a destination folder cannot be used, as the language text that says so.
enum FolderProblem : int {
    kFolderUsable = 0,
    kFolderNotUsable = 20262,
    kFolderOnNetwork = 20122,
    kFolderBadCharacters = 20125,
    kFolderNoSpace = 20124,
};

/// The nearest folder of the path that exists, or "/": where a folder that is not made yet lies.
QString NearestExistingFolder(const QString& path);

/// The characters of a folder: an absolute path without `"` `*` `<` `>` `?` `|` and without a
/// "." that ends the path or a part of it.
bool HasValidFolderCharacters(const QString& path);

/// The kind of drive a folder lies on, from the nearest folder of it that exists: remote file
/// systems are on the network, memory, optical and read-only ones cannot take an installation.
FolderProblem DriveProblemOf(const QString& path);

/// The megabytes free for the user on the folder's drive, from its nearest existing folder.
std::uint64_t FreeMegabytesAt(const QString& path);

} // namespace installer
