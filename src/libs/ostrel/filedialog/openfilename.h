#pragma once

// The record that a caller of the open and save dialog fills, the notifications that the dialog
// sends while it runs, and the listener that receives them.

#include <QString>

#include <cstdint>

class QWidget;

namespace ostrel {

struct OPENFILENAMEW;

/// What the caller's own hook receives: the dialog window, the message and its two arguments.
/// Its answer becomes the hook's.
using LPOFNHOOKPROC = std::intptr_t (*)(QWidget* dialog, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam);

// The flags of OPENFILENAMEW::Flags that the dialog reads or sets.
inline constexpr std::uint32_t OFN_READONLY = 0x1;
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::uint32_t OFN_SHOWHELP = 0x10;
inline constexpr std::uint32_t OFN_ENABLEHOOK = 0x20;
inline constexpr std::uint32_t OFN_ENABLETEMPLATE = 0x40;
inline constexpr std::uint32_t OFN_ENABLETEMPLATEHANDLE = 0x80;
inline constexpr std::uint32_t OFN_NOVALIDATE = 0x100;
inline constexpr std::uint32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;
/// The listener is asked about each item of a shown folder.
inline constexpr std::uint32_t OFN_ENABLEINCLUDENOTIFY = 0x400000;
inline constexpr std::uint32_t OFN_EXPLORER = 0x80000;
inline constexpr std::uint32_t OFN_ENABLESIZING = 0x800000;

/// The caller's description of a dialog, changed in place by the run. Texts that the caller
/// lists are separated by terminators: a filter is description, pattern, description, pattern,
/// and an empty text at its end ("Text (*.txt)\0*.txt\0\0").
struct OPENFILENAMEW
{
    std::uint32_t lStructSize = sizeof(OPENFILENAMEW);
    QWidget* hwndOwner = nullptr;
    QString lpstrFilter;
    /// From 1 for the first pair of the filter.
    std::uint32_t nFilterIndex = 1;
    /// The initial name, and the chosen path when the dialog ends; with multiple selection the
    /// folder and the names, each after a terminator.
    QString lpstrFile;
    /// The longest path that the caller takes, in characters with the terminator.
    std::int32_t nMaxFile = 260;
    /// The chosen name without its folder.
    QString lpstrFileTitle;
    QString lpstrInitialDir;
    /// The dialog's caption; empty for the library's own.
    QString lpstrTitle;
    std::uint32_t Flags = 0;
    /// Without its dot.
    QString lpstrDefExt;
    LPOFNHOOKPROC lpfnHook = nullptr;
    /// The name of a layout of the caller's own; empty for the library's.
    QString lpTemplateName;
};

// The messages of the dialog's hooks.
inline constexpr std::uint32_t WM_DESTROY = 0x2;
inline constexpr std::uint32_t WM_NOTIFY = 0x4E;
inline constexpr std::uint32_t WM_INITDIALOG = 0x110;
/// Posted by the hook to itself to bring the OK button up to date.
inline constexpr std::uint32_t WM_CFD_REFRESHOK = 0x8001;

// The phone view's messages, with their arguments in the view's interface.
inline constexpr std::uint32_t WM_CFD_FOLDERCHANGED = 0x8032;
inline constexpr std::uint32_t WM_CFD_SETFILTER = 0x8033;
inline constexpr std::uint32_t WM_CFD_QUERYITEM = 0x8034;
inline constexpr int IDC_CFD_NEWFOLDER = 2036;

// The notifications of a running dialog.
inline constexpr int CDN_INITDONE = -601;
inline constexpr int CDN_SELCHANGE = -602;
inline constexpr int CDN_FOLDERCHANGE = -603;
inline constexpr int CDN_SHAREVIOLATION = -604;
inline constexpr int CDN_HELP = -605;
inline constexpr int CDN_FILEOK = -606;
inline constexpr int CDN_TYPECHANGE = -607;
inline constexpr int CDN_INCLUDEITEM = -608;

/// A notification and the record of the dialog that sends it.
struct OFNOTIFYW
{
    int code = 0;
    OPENFILENAMEW* lpOFN = nullptr;
    /// The file that a share violation concerns.
    QString pszFile;
};

/// A notification about one item of the shown folder.
struct OFNOTIFYEXW
{
    int code = 0;
    OPENFILENAMEW* lpOFN = nullptr;
    /// The folder and the item's name.
    QString psf;
    QString pidl;
};

// The controls of the dialog window, by the identifiers that callers and the hook use.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int kHelpButton = 1038;
inline constexpr int kReadOnlyCheck = 1040;
inline constexpr int kTypeLabel = 1089;
inline constexpr int kNameLabel = 1090;
inline constexpr int kLookInLabel = 1091;
inline constexpr int kStandardControls = 1119;
inline constexpr int kViewHost = 1121;
inline constexpr int kTypeBox = 1136;
inline constexpr int kLookInBox = 1137;
inline constexpr int kNameBox = 1148;
inline constexpr int kNameEdit = 1152;
inline constexpr int kToolbarPlace = 1184;

// The toolbar's commands.
inline constexpr int kUpCommand = 0xA001;
inline constexpr int kNewFolderCommand = 0xA002;
inline constexpr int kViewMenuCommand = 0xA00A;
inline constexpr int kBackCommand = 0xA00B;

/// Receives what a running dialog notifies.
class CFileDialogListener
{
public:
    virtual ~CFileDialogListener() = default;

    /// 0 refuses the chosen name; the dialog stays open.
    virtual int OnFileNameOK(QWidget* dialog, OFNOTIFYW* notify) = 0;
    virtual void OnFolderChange(QWidget* dialog, OFNOTIFYW* notify) = 0;
    virtual void OnHelp(QWidget* dialog, OFNOTIFYW* notify) = 0;
    /// 0 leaves the violation to the dialog; any other value is the answer.
    virtual unsigned OnShareViolation(QWidget* dialog, OFNOTIFYW* notify) = 0;
    virtual void OnInitDone(QWidget* dialog, OFNOTIFYW* notify) = 0;
    /// The selection changed.
    virtual void OnFileNameChange(QWidget* dialog, OFNOTIFYW* notify) = 0;
    virtual void OnTypeChange(QWidget* dialog, OFNOTIFYW* notify) = 0;
    /// 0 hides the item.
    virtual int OnIncludeItem(QWidget* dialog, OFNOTIFYEXW* notify) = 0;
    virtual void OnCommand(std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

} // namespace ostrel
