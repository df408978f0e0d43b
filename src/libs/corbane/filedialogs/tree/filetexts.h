#pragma once

#include <QCoreApplication>

/// What the file and folder dialogs say. Calling a text translates it: `kSaveAs()`.
namespace corbane::filetexts {

struct Text
{
    const char* context;
    const char* source;
    const char* comment = nullptr;

    QString operator()() const { return QCoreApplication::translate(context, source, comment); }
};

inline constexpr Text kOpen{"Button text", "Open", "Text for a push button or tooltip."};
inline constexpr Text kSave{"Button text", "Save", "Text for a push button or tooltip."};
inline constexpr Text kBackTip{"Tooltip", "Go to last folder visited",
                               "Tooltip for left arrow(<-) in file dialog; it is the same as in "
                               "the normal Windows file dialog"};
inline constexpr Text kUpTip{"Tooltip", "Up one level", "Tooltip for up arrow in file dialog"};
inline constexpr Text kNewFolderButton{"Button text", "New folder",
                                       "Text for a push button or tooltip."};
inline constexpr Text kDetailsTip{"Tooltip", "Show details",
                                  "Tooltip for the details button from file dialog"};
inline constexpr Text kThumbnailsTip{"Tooltip", "Show thumbnails",
                                     "Tooltip for the thumbnails button from file dialog"};
inline constexpr Text kCancel{"Button text", "Cancel", "Text for a push button or tooltip."};
inline constexpr Text kOk{"Button text", "OK", "Text for a push button or tooltip."};

inline constexpr Text kOpenAction{"Menu text", "&Open", "File/folder dialog - menu item"};
inline constexpr Text kRenameAction{"Menu text", "&Rename", "Text for a menu item File menu."};
inline constexpr Text kDeleteAction{"Menu text", "&Delete", "File/folder dialog - menu item"};
inline constexpr Text kBackAction{"Menu text", "&Last", "File dialog - menu item"};
inline constexpr Text kUpAction{"Menu text", "&Up", "File dialog - menu item"};
inline constexpr Text kDetailsAction{"Menu text", "&Show details", "File dialog - menu item"};
inline constexpr Text kThumbnailsAction{"Menu text", "Show &thumbnails", "File dialog - menu item"};
inline constexpr Text kNewFolderAction{"Menu text", "&New folder",
                                       "File/folder dialog - menu item"};
inline constexpr Text kRefreshAction{"Menu text", "Re&fresh", "File dialog - menu item"};
inline constexpr Text kExpandAction{"Menu text", "&Expand", "Menu item in a context menu."};
inline constexpr Text kCollapseAction{"Menu text", "&Collapse", "Menu item in a context menu."};

inline constexpr Text kLookIn{
    "File dialog",
    "Look in: ", "Text displayed in file dialog - left top corner when is in open mode"};
inline constexpr Text kSaveIn{
    "File dialog",
    "Save in: ", "Text displayed in file dialog - left top corner when is in save mode"};
inline constexpr Text kFileName{
    "File dialog", "File name: ", "Text displayed in file dialog - left bottom corner"};
inline constexpr Text kFilesOfType{
    "File dialog", "Files of type:",
    "Text displayed in file dialog in the left side of filters combo box, when is in open mode."};
inline constexpr Text kSaveAsType{
    "File dialog", "Save as type:",
    "Text displayed in file dialog in the left side of filters combo box, when is in save mode."};
inline constexpr Text kSaveAs{"File dialog", "Save As",
                              "File dialog window title when is in save mode"};
inline constexpr Text kBrowseForFolder{"File dialog", "Browse for folder",
                                       "Folder dialog window title"};

inline constexpr Text kNameColumn{"Column header text", "Name",
                                  "Text for the column header in list view."};
inline constexpr Text kSizeColumn{"Column header text", "Size",
                                  "Text for the column header in list view."};
inline constexpr Text kTypeColumn{"Column header text", "Type",
                                  "Text for the column header in list view."};
inline constexpr Text kDateColumn{"Column header text", "Date Modified",
                                  "Text for the column header in list view."};

inline constexpr Text kDeviceType{"File dialog", "Device",
                                  "File dialog - phone file system object type"};
inline constexpr Text kFolderType{"File dialog", "Folder",
                                  "File dialog - phone file system object type"};
inline constexpr Text kFileType{"File dialog", "File",
                                "File dialog - phone file system object type"};
inline constexpr Text kDriveType{"File dialog", "Drive",
                                 "File dialog - phone file system object type"};
inline constexpr Text kNewFolderName{
    "Tooltip", "New folder",
    "Default name for a new folder or tooltip for new folder button from file/folder dialog"};
inline constexpr Text kNumberedFolderName{
    "File dialog", "New Folder (%1)",
    "File/folder dialog - default name of the newly created folder"};
inline constexpr Text kKilobytes{
    "General", "%1 kB",
    "kB means KiloBytes. The %1 will be replaced with the size of the file (e.g. 23.1 kB)"};
inline constexpr Text kAllFiles{"File dialog", "All Files (*.*)", "File dialog - default filter"};
inline constexpr Text kDesktop{"File dialog", "Desktop"};
inline constexpr Text kDocuments{"File dialog", "My Documents"};

inline constexpr Text kInvalidName{"Error message", "The name of the file '%1' is invalid.",
                                   "%1 represents a file name"};
inline constexpr Text kTooLong{"Error message", "The name of the file '%1' is too long.",
                               "%1 represents a file name"};
inline constexpr Text kOverwriteQuestion{
    "Error message", "The file '%1' already exists. Do you want to overwrite it?",
    "%1 represents a file name"};
inline constexpr Text kNotFound{
    "Error message", "The file '%1' was not found. Verify that the correct file name was given.",
    "%1 represents a file name"};
inline constexpr Text kUnableToSave{
    "Error message", "Unable to save the file to the folder. Select another folder.",
    "Message displayed in file/folder dialog when the user tries to save a file to a folder that "
    "doesn't have write permission"};
inline constexpr Text kNoSuchPath{
    "Error message", "The path '%1' does not exist. Verify that the correct path was given.",
    "%1 represents a path name: e.g. c:/temp/F1"};
inline constexpr Text kDeadShortcut{
    "Error message",
    "The target the shortcut '%1' refers to could not be solved. Select another file.",
    "%1 represents a file name"};
inline constexpr Text kNoNewFolder{"Error message", "Unable to create a new folder.",
                                   "Message displayed in file/folder dialog if the user tried to "
                                   "create a new folder but the operation failed"};
inline constexpr Text kFileRenameFailed{"Error message", "Unable to rename the file.",
                                        "Message displayed in file dialog when the user tries to "
                                        "rename a file and the operation fails"};
inline constexpr Text kFolderRenameFailed{"Error message", "Unable to rename the folder.",
                                          "Message displayed in file/folder dialog when the user "
                                          "tries to rename a folder and the operation fails"};
inline constexpr Text kRecycleOne{
    "Error message", "Are you sure you want to move the selected item to the Recycle Bin?",
    "Message displayed in file/folder dialog when the user wants to delete a folder or a file"};
inline constexpr Text kRecycleSeveral{
    "Error message", "Are you sure you want to move the selected items to the Recycle Bin?",
    "Message displayed in file/folder dialog when the user wants to delete some files and/or "
    "folders"};
inline constexpr Text kDeleteOne{
    "Error message", "Are you sure you want to permanently delete the selected item?",
    "Message displayed in file/folder dialog when the user wants to delete a folder or a file"};
inline constexpr Text kDeleteSeveral{
    "Error message", "Are you sure you want to permanently delete the selected items?",
    "Message displayed in file/folder dialog when the user wants to delete some files and/or "
    "folders"};
inline constexpr Text kFileDeleteFailed{"Error message", "Unable to delete the file '%1'.",
                                        "%1 represents a file name"};
inline constexpr Text kFolderDeleteFailed{"Error message", "Unable to delete the folder '%1'.",
                                          "%1 represents a folder name"};
inline constexpr Text kFolderNotFound{"Error message",
                                      "Folder '%1' not found. Select another folder."};
inline constexpr Text kFolderUnreadable{"Error message", "The folder '%1' could not be read.",
                                        "%1 represents a folder name"};
inline constexpr Text kFileUnreadable{"Error message", "The file '%1' could not be read.",
                                      "%1 represents a file name"};
inline constexpr Text kPhoneLeftDuringRead{
    "Error message",
    "The file '%1' could not be read, because the phone was disconnected. Reconnect the phone "
    "and try again.",
    "%1 represents a file name"};

} // namespace corbane::filetexts
