#pragma once

#include "installer/pages/installerpage.h"

#include <memory>

namespace installer {

class CEditBox;

/// The destination folder: typed or picked, and checked before the wizard moves on.
class CStartPage : public CInstallerPage
{
    Q_OBJECT

public:
    CStartPage();
    ~CStartPage() override;

    void CreatePage(CInstallerWnd* owner, int mode) override;
    void SetDefaultFocus() override;
    void RunHiddenAction() override;
    void OnButtonFocus(CImageButton& button, bool focused) override;
    /// Whether the folder may be used; the refusals are shown over `owner` when `showMessages`
    /// is set (an empty path and too little space are shown always). A folder that passes
    /// becomes the installation folder when `keep` is set.
    bool ValidateFolder(QWidget* owner, const QString& path, bool showMessages, bool keep = true);
    CEditBox* FolderEdit() const { return m_folderEdit.get(); }

protected:
    void CreateControls() override;
    void CreateAccessibility() override;
    void Paint(QPainter& painter) override;
    bool OnCommand(int id) override;

private:
    /// Why a folder cannot be used, in the words that say so.
    struct Refusal
    {
        bool refused = false;
        QString text;
        /// Said even where the other refusals are not: an empty path and too little space.
        bool alwaysShown = false;
    };

    Refusal RefusalOf(const QString& path);
    /// The width of the folder field, laid out across the page.
    int FolderEditWidth() const;
    void Browse();
    void GoOn();

    std::unique_ptr<CEditBox> m_folderEdit;
    std::unique_ptr<CImageButton> m_browseButton;
    QString m_folder;
    QString m_spoken;
    bool m_returnFocusToBrowse = false;
    std::uint32_t m_requiredSpace = 0;
    bool m_requiredKnown = false;
};

} // namespace installer
