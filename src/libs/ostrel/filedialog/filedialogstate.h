#pragma once

// What the open and save dialog keeps for the process: one dialog runs at a time.

#include "ostrel/filedialog/openfilename.h"
#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace ostrel {

struct FileDialogState
{
    /// Not owned; null for none.
    CFileDialogListener* listener = nullptr;
    /// Bit 0: a dialog opened on a mirror folder starts in that folder of the phone, not at the
    /// phones' root. The whole value goes to the phone view at each change of folder.
    std::uint32_t phoneFolderSetting = 0;

    // Of the dialog being run.
    bool saveMode = false;
    bool overwritePrompt = false;
    bool fileMustExist = false;
    bool multipleSelection = false;
    /// Set once on a system of version 5.0; never cleared.
    bool windows2000 = false;
    /// A process of another width than the system's, which this platform does not run.
    bool wow64 = false;
    LPOFNHOOKPROC callerHook = nullptr;
    /// The initial folder that a run chose, kept beyond the call.
    QString initialFolder;
    /// Why the last run showed no dialog; 0 when it showed one.
    std::uint32_t lastError = 0;

    /// Whether the data layer's root has been read; until then every dialog looks again.
    bool dataLayerRead = false;
    QString dataLayerRoot;
};

/// The last run's dialog could not be shown: the library's resources are missing.
inline constexpr std::uint32_t CDERR_LOADRESFAILURE = 0x7;

KAVREL_EXPORT FileDialogState& fileDialogState();

/// A default extension without its dot, the dialog's own checks taken out of the flags, and the
/// initial folder moved into the phone namespace where it lies on a phone: all that a run does
/// to the caller's record before the window shows.
KAVREL_EXPORT void prepareFileDialogRecord(OPENFILENAMEW& record, bool save);

/// Prepares the record and shows the window; true when a name was chosen, which the record
/// then holds.
KAVREL_EXPORT bool RunFileDialog(OPENFILENAMEW& record, bool save);

} // namespace ostrel

/// The open dialog; false when the user cancels or the resources are missing.
KAVREL_EXPORT bool CFD_GetOpenFileName(ostrel::OPENFILENAMEW* record);
/// The save dialog; as above.
KAVREL_EXPORT bool CFD_GetSaveFileName(ostrel::OPENFILENAMEW* record);
/// Why the last open or save dialog did not show: 0 when it did (a name was chosen or the user
/// cancelled), else a CDERR_ code.
KAVREL_EXPORT std::uint32_t CommDlgExtendedError();
/// Null removes the listener. Not owned.
KAVREL_EXPORT void CFD_SetListener(ostrel::CFileDialogListener* listener);
KAVREL_EXPORT void CFD_EnablePhoneFolders(std::uint32_t setting);
/// Does nothing: the dialog shows no picture of the caller's.
KAVREL_EXPORT int CFD_SetApplicationImage();
