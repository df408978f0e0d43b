/*
 * Defines the import dialog's texts as constants, each a translation context with its English
 * source text. The two together are the key for the lookup, so changing a word, a line break or
 * the context cuts a text off from its translations until those are changed as well.
 */
#pragma once

#include "corbane/filedialogs/tree/filetexts.h"

/// What the import dialog says in menus and messages. Calling a text translates it.
namespace flickwell::importtexts {

using corbane::filetexts::Text;

inline constexpr char kContext[] = "CommonFileDialog";

inline constexpr Text kOpen{kContext, "Open"};
inline constexpr Text kBack{kContext, "Back"};
inline constexpr Text kUp{kContext, "Up"};
inline constexpr Text kShowDetails{kContext, "Show details"};
inline constexpr Text kShowThumbnails{kContext, "Show thumbnails"};
// Has the same context and source text as ImportModel::newFolderName(), so both show one
// translation. A change to either has to be made in both places.
inline constexpr Text kNewFolder{kContext, "New Folder"};
// This text and the next two are looked up in other contexts than kContext; under kContext they
// would be different keys.
inline constexpr Text kRename{"QObject", "Rename"};
inline constexpr Text kDelete{"CCommonListView", "Delete"};
inline constexpr Text kRefresh{"CCommonListView", "Refresh"};

inline constexpr Text kDeadShortcut{
    kContext, "The target the shortcut refers to is invalid. Please select another file(s)."};
inline constexpr Text kInvalidName{kContext, "The above file name is invalid."};
inline constexpr Text kTooLong{kContext, "The above file name is too long."};
inline constexpr Text kNoSuchPath{kContext,
                                  "Path does not exist.\nPlease verify the correct path was given"};
inline constexpr Text kNotFound{kContext,
                                "File not found.\nPlease verify the correct file name was given."};
inline constexpr Text kNoNewFolder{kContext, "Unable to create a new folder."};
inline constexpr Text kFileRenameFailed{kContext, "Unable to rename the file."};
inline constexpr Text kFolderRenameFailed{kContext, "Unable to rename the folder."};
inline constexpr Text kRecycleQuestion{
    kContext, "Are you sure you want to move the selected item(s) to the Recycle Bin?"};
inline constexpr Text kFileDeleteFailed{kContext, "Unable to delete the file."};
inline constexpr Text kFolderDeleteFailed{kContext, "Unable to delete the folder."};

} // namespace flickwell::importtexts
