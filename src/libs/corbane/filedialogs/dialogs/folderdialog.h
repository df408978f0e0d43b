#pragma once

#include "corbane/filedialogs/dialogs/filefolderbasedialog.h"

class CFolderTreeView;

/// "Browse for folder": the model as a tree.
class CFolderDialog : public CFileFolderBaseDialog
{
    Q_OBJECT

public:
    CFolderDialog(QWidget* parent, CFileFolderModel& model, bool openMode);

    QString selectedPath() const override { return m_selectedPath; }
    StringStringPair selectedDevicePath() const override { return m_selectedDevicePath; }

signals:
    /// The tree view follows these two.
    void collapseIndex(const QModelIndex& index);
    void expandIndex(const QModelIndex& index);

public slots:
    void setCurrentIndex(const QModelIndex& index);

private:
    void buildLayout();
    void connectTreeView();

    void onNewFolder() override;
    void onRefresh() override;
    void onDelete() override;
    void onRename() override;
    void onAccept() override;
    void acceptFolder(const QPersistentModelIndex& folder, bool exists);
    void onInitialPathIndex(const QModelIndex& index) override;
    void updateStateAcceptable() override;
    void onExpand();
    void onCollapse();
    void onRefreshRoot();
    void onExpanded(const QModelIndex& index);
    void onCollapsed(const QModelIndex& index);
    void onActivated(const QModelIndex& index);
    void onContextMenuRequest(const QPoint& pos);

    CFolderTreeView* const m_treeView;
    QPushButton* const m_newFolderButton;
    QPersistentModelIndex m_currentIndex;
    // Kept, since the phone may leave before the caller asks.
    QString m_selectedPath;
    StringStringPair m_selectedDevicePath;
};
