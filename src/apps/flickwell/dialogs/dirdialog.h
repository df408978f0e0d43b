#pragma once

#include "flickwell/dialogs/foldertreedialog.h"

class QFileSystemModel;

namespace flickwell {

/// The first-run wizard's folder chooser.
class CDirDialog : public FolderTreeDialog
{
    Q_OBJECT

public:
    CDirDialog(const QString& title, const QString& initialPath, QWidget* parent = nullptr);

    /// Empty when no folder is selected.
    QString selectedPath() const;

protected:
    void newFolderButtonClicked() override;

private:
    void followRename(const QString& folder, const QString& oldName, const QString& newName);
    void reselectNewFolder(const QString& listedFolder);
    void forgetNewFolderOnChoice(const QModelIndex& current);

    QFileSystemModel* m_model;
    /// The folder made here, under its latest name.
    QString m_newFolder;
};

/// Runs the chooser. Empty when the user cancels.
QString browseForFolder(const QString& caption, const QString& initialPath);

} // namespace flickwell
