#include "ostrel/filedialog/filedialogstate.h"

#include "ostrel/filedialog/filedialogwindow.h"
#include "ostrel/filedialog/phonefolders.h"

#include "platform/resources/systemversion.h"

namespace ostrel {

namespace {

bool isWindows2000(const platform::SystemVersion& version)
{
    return version.platformId == platform::SystemVersion::WindowsNt && version.majorVersion == 5
           && version.minorVersion == 0;
}

bool isVistaRun(const platform::SystemVersion& version)
{
    return version.platformId == platform::SystemVersion::WindowsNt && version.majorVersion == 6
           && version.minorVersion == 0;
}

/// Takes the overwrite prompt and the existence check out of the flags, since the dialog's own
/// versions of them know the phone's folders.
void takeOverChecks(OPENFILENAMEW& record, FileDialogState& state)
{
    state.multipleSelection = false;
    state.fileMustExist = false;
    state.overwritePrompt = false;
    if (state.saveMode) {
        state.overwritePrompt = record.Flags & OFN_OVERWRITEPROMPT;
        record.Flags &= ~OFN_OVERWRITEPROMPT;
    } else {
        state.multipleSelection = record.Flags & OFN_ALLOWMULTISELECT;
        state.fileMustExist = record.Flags & OFN_FILEMUSTEXIST;
        record.Flags &= ~OFN_FILEMUSTEXIST;
    }
}

/// A folder in the mirror or in the data layer opens where the phone namespace shows it.
QString initialFolderOf(const QString& folder, std::uint32_t phoneFolderSetting)
{
    const QString phones = QString::fromUtf16(kPhoneShellPrefix);
    if (IsMirrorPath(folder))
        return (phoneFolderSetting & 1) ? MirrorPathToShellPath(folder) : phones;
    const QString root = DataLayerRoot();
    if (!root.isEmpty() && IsWithinFolder(folder, root))
        return phones + QString(folder.mid(root.size())).replace(u'/', u'\\');
    return folder;
}

} // namespace

FileDialogState& fileDialogState()
{
    static FileDialogState state;
    return state;
}

void prepareFileDialogRecord(OPENFILENAMEW& record, bool save)
{
    FileDialogState& state = fileDialogState();
    state.saveMode = save;
    const platform::SystemVersion version = platform::systemVersion();
    state.windows2000 = state.windows2000 || isWindows2000(version);

    if (record.lpstrDefExt.startsWith(u'.'))
        record.lpstrDefExt.remove(0, 1);
    takeOverChecks(record, state);

    state.initialFolder = initialFolderOf(record.lpstrInitialDir, state.phoneFolderSetting);
    record.lpstrInitialDir = state.initialFolder;
    const qsizetype slash = record.lpstrFile.lastIndexOf(u'/');
    if (!record.lpstrInitialDir.isEmpty() && slash >= 0)
        record.lpstrFile = record.lpstrFile.mid(slash + 1);

    state.callerHook = (record.Flags & OFN_ENABLEHOOK) ? record.lpfnHook : nullptr;
    record.Flags |= OFN_ENABLESIZING | OFN_EXPLORER | OFN_ENABLEHOOK;

    if (isVistaRun(version)) {
        const qsizetype dot = record.lpstrFile.lastIndexOf(u'.');
        if (dot >= 0)
            record.lpstrFile.truncate(dot);
        record.Flags |= OFN_NOVALIDATE;
    }
}

bool RunFileDialog(OPENFILENAMEW& record, bool save)
{
    prepareFileDialogRecord(record, save);
    CFileDialogWindow window(record, save);
    return window.exec() == CFileDialogWindow::Accepted;
}

} // namespace ostrel

using namespace ostrel;

namespace {

bool runPrepared(OPENFILENAMEW* record, bool save)
{
    FileDialogState& state = fileDialogState();
    state.lastError = 0;
    if (!record)
        return false;
    if (!LoadFileDialogResources()) {
        state.lastError = CDERR_LOADRESFAILURE;
        return false;
    }
    return RunFileDialog(*record, save);
}

} // namespace

bool CFD_GetOpenFileName(OPENFILENAMEW* record)
{
    return runPrepared(record, false);
}

bool CFD_GetSaveFileName(OPENFILENAMEW* record)
{
    return runPrepared(record, true);
}

std::uint32_t CommDlgExtendedError()
{
    return fileDialogState().lastError;
}

void CFD_SetListener(CFileDialogListener* listener)
{
    fileDialogState().listener = listener;
}

void CFD_EnablePhoneFolders(std::uint32_t setting)
{
    fileDialogState().phoneFolderSetting = setting;
}

int CFD_SetApplicationImage()
{
    return 1;
}
