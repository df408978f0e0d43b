#pragma once

#include "flickwell/dialogs/dialog.h"

class QTreeView;

namespace flickwell {

/// The form that both folder choosers share: a tree above Help, New folder, OK and Cancel.
class FolderTreeDialog : public CDialog
{
    Q_OBJECT

public slots:
    void helpButtonClicked();

protected:
    FolderTreeDialog(const QString& title, QWidget* parent);

    QTreeView* treeView() const { return m_treeView; }
    /// Makes a folder in the current one and opens its name for editing.
    virtual void newFolderButtonClicked() = 0;

private:
    QLayout* createButtons();

    QTreeView* m_treeView;
};

} // namespace flickwell
