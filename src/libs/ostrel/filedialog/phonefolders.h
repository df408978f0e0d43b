#pragma once

// Where the phone-aware file dialog's paths lie: the phone namespace, its mirror folder on the
// PC, and the data layer's folders with their folder.xml. PC and mirror paths use "/" and
// compare with case; phone paths keep "\" and ignore it.

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace ostrel {

/// The phone namespace: the computer's folder followed by the phones'.
inline constexpr char16_t kPhoneShellPrefix[] =
    u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\::{416651E4-9C3C-11D9-8BDE-F66BAD1E3F3A}";
inline constexpr int kPhoneShellPrefixLength = 81;

/// The kind of a folder.
enum CFD_FOLDER_TYPE : std::int32_t {
    CFD_FOLDER_UNKNOWN = -1,
    CFD_FOLDER_OTHER = 0,
    CFD_FOLDER_PHONE = 1,
    CFD_FOLDER_CONTACTS = 2,
    CFD_FOLDER_MESSAGES = 4,
    CFD_FOLDER_CALENDAR = 8,
};

/// A mirror path's parts, as the phone names them.
struct MirrorParts
{
    QString phoneId;
    /// "\\C:\Data\Images".
    QString phoneFolder;
    QString fileName;
};

/// The mirror folder: the user's temporary folder and "CFD Temp Folder".
KAVREL_EXPORT QString GetMirrorRoot();
/// Whether a path starts with the phone namespace, ignoring case.
KAVREL_EXPORT bool IsPhoneShellPath(const QString& path);
/// Whether an existing path, or a path in an existing folder, lies within the mirror folder:
/// whole names compared, with case.
KAVREL_EXPORT bool IsMirrorPath(const QString& path);
/// The phone namespace's path of a mirror path; empty for any other path.
KAVREL_EXPORT QString MirrorPathToShellPath(const QString& path);
/// The mirror path of a phone namespace path, its folders made; empty for any other path and for
/// a phone's name that could not be a name of the PC as it is, such as "..".
KAVREL_EXPORT QString ShellPathToMirrorPath(const QString& shellPath);
/// Empty parts for a path outside the mirror, or with a name that is no safe name.
KAVREL_EXPORT MirrorParts SplitMirrorPath(const QString& path);

/// The data layer's root, from the user's settings; empty without one.
KAVREL_EXPORT QString ReadDataLayerRoot();
/// Whether a path is the folder or lies within it, by whole names.
KAVREL_EXPORT bool IsWithinFolder(const QString& path, const QString& folder);
/// Loads the resource modules and reads the data layer's root once, until Ostrel_Finalize; false,
/// after telling the user, when a module is missing.
KAVREL_EXPORT bool LoadFileDialogResources();
/// The root read by LoadFileDialogResources.
KAVREL_EXPORT QString DataLayerRoot();

/// False only when the file loads and its first Forbidden element holds "A".
KAVREL_EXPORT bool CheckFolderAllowsAdd(const QString& folderXml);
/// The kind that the first Name element gives; CFD_FOLDER_UNKNOWN for none.
KAVREL_EXPORT CFD_FOLDER_TYPE FolderTypeFromXml(const QString& folderXml);
/// The kind of a Name element's text.
KAVREL_EXPORT CFD_FOLDER_TYPE FolderTypeOfName(const QString& name);

} // namespace ostrel

/// The kind of a path: a phone's, a data-layer folder's by its folder.xml, or another.
KAVREL_EXPORT ostrel::CFD_FOLDER_TYPE CFD_GetFolderType(const QString& path);
