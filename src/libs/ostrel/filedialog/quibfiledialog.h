#pragma once

#include "ostrel/filedialog/openfilename.h"
#include "ostrel/filedialog/phonefolders.h"
#include "ostrel/filedialog/phonetransfer.h"

#include "platform/export.h"

namespace ostrel {

/// An open or save dialog as an object: constructed with its settings, run by DoModal, read
/// through the accessors. It is the process's listener from its construction on, and any
/// dialog's destruction removes the listener.
class KAVREL_EXPORT CQuibFileDialog : public CFileDialogListener
{
public:
    /// The longest title that the dialog keeps, without its terminator.
    static constexpr int kTitleLength = 63;
    /// The longest path, with its terminator.
    static constexpr int kPathLength = 260;

    /// `filter` may separate its texts by "|" ("Text (*.txt)|*.txt||").
    CQuibFileDialog(int openFileDialog, const QString& defaultExtension = {},
                    const QString& fileName = {}, std::uint32_t flags = 0,
                    const QString& filter = {}, QWidget* parent = nullptr);
    CQuibFileDialog(const CQuibFileDialog& other);
    CQuibFileDialog& operator=(const CQuibFileDialog& other);
    ~CQuibFileDialog() override;

    int OnFileNameOK(QWidget*, OFNOTIFYW*) override { return 1; }
    void OnFolderChange(QWidget*, OFNOTIFYW*) override {}
    void OnHelp(QWidget*, OFNOTIFYW*) override {}
    unsigned OnShareViolation(QWidget*, OFNOTIFYW*) override { return 0; }
    void OnInitDone(QWidget*, OFNOTIFYW*) override {}
    void OnFileNameChange(QWidget*, OFNOTIFYW*) override {}
    void OnTypeChange(QWidget*, OFNOTIFYW*) override {}
    int OnIncludeItem(QWidget*, OFNOTIFYEXW*) override { return 1; }
    void OnCommand(std::uintptr_t, std::intptr_t) override {}

    /// IDOK when a name was chosen, IDCANCEL otherwise or when the resources are missing.
    virtual int DoModal();

    QString GetPathName() const { return m_path; }
    /// What follows the path's last "/", or the whole path.
    QString GetFileName() const;
    /// What follows the name's last dot; empty without one.
    QString GetFileExt() const;
    QString GetFileNameTitle() const { return m_title; }
    bool GetReadOnlyPref() const;
    void EnablePhoneFolders(std::uint32_t setting);
    bool SetApplicationImage() { return true; }

    static CFD_FOLDER_TYPE GetFolderType(const QString& path) { return CFD_GetFolderType(path); }
    static void UploadFile(const QString& path, QWidget* parent, TransferDone done)
    {
        CFD_UploadFile(path, parent, std::move(done));
    }
    static void DownloadFile(const QString& path, QWidget* parent, TransferDone done)
    {
        CFD_DownloadFile(path, parent, std::move(done));
    }

    /// The record that DoModal hands to the dialog; callers may change it before.
    OPENFILENAMEW m_ofn;

private:
    /// The title of a chosen path: its name without the extension, when that fits.
    static QString titleOf(const QString& path);

    int m_openFileDialog = 0;
    QString m_title;
    QString m_path;
};

} // namespace ostrel
