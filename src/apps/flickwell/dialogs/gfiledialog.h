#pragma once

#include "flickwell/dialogs/foldertreedialog.h"

namespace flickwell {

class CGDirModel;

/// The settings dialog's folder chooser. Folders made or renamed in it stay so even after Cancel.
class CGFileDialog : public FolderTreeDialog
{
    Q_OBJECT

public:
    CGFileDialog(QWidget* parent, const QString& title);

    /// Fills the tree; call it once, before showModal().
    void setStartFolder(const QString& folder, bool writableDrivesOnly);
    int showModal();
    /// After OK the chosen folder, with links resolved and a final "/"; else the start folder.
    QString selectedFolder() const { return m_folder; }

    void accept() override;

protected:
    void newFolderButtonClicked() override;

private:
    void installNameEditor();
    QModelIndex topLevelHolding(const QString& folder) const;
    void browseTo(const QString& folder);
    void viewChanged();

    CGDirModel* m_model = nullptr;
    QString m_folder;
};

} // namespace flickwell
