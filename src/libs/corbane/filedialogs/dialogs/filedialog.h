#pragma once

#include "corbane/filedialogs/dialogs/filefolderbasedialog.h"
#include "corbane/filedialogs/tree/filefilter.h"
#include "corbane/filedialogs/tree/filefolderproxymodel.h"
#include "corbane/filedialogs/tree/navigation.h"
#include "corbane/views/modelindexadapter.h"

class CFileFolderListView;
class CLineEdit;
class CTreeComboBox;
class QComboBox;

/// "Open" and "Save As". Every index here is the model's; only the two views see proxy indexes.
class CFileDialog : public CFileFolderBaseDialog
{
    Q_OBJECT

public:
    CFileDialog(QWidget* parent, QString settingsKey, CFileFolderModel& model, bool openMode);
    ~CFileDialog() override;

    void setConfirmOverwrite(bool confirm) { m_confirmOverwrite = confirm; }
    void setFileMustExist(bool mustExist) { m_fileMustExist = mustExist; }
    void setMultiSelection(bool multi);

    void setFileName(const QString& name) override;
    void setFileFilter(const QString& filter) override;
    void setDefaultSettings(bool detailView, int sortColumn, bool ascending,
                            const QList<int>* columns) override;
    void restoreSettings() override;
    QStringList selectedFileNames() const override;
    QStringList selectedFilePaths() const override;
    /// The chosen phone file, which an open dialog has read before it closed.
    bool downLoad(QByteArray& data) override;
    void upload(const QByteArray& data, std::function<void(bool)> done) override;

signals:
    /// There is no folder to go back to.
    void itemsHistoryEmpty(bool bEmpty);
    /// Another item has become current; told only of a valid one.
    void currentItemIsFile(bool bIsFile);
    /// The text that the file name field is to show for the selection.
    void currentSelectedFileNames(const QString& names);
    void currentRootIndexChanged(const QModelIndex& index);
    /// The top level is shown.
    void currentRootIndexIsModelRoot(bool bIsModelRoot);

public slots:
    /// Makes an item of any column current, or with the invalid index none.
    void setCurrentIndex(const QModelIndex& index);
    /// Shows a folder, or with the invalid index the top level.
    void setRootIndex(const QModelIndex& index);

private:
    // filedialoglayout.cpp
    void buildLayout();
    QFrame* makeTopFrame();
    void connectActions();
    void connectViews();

    // filedialog.cpp
    /// Where the list's layout is kept: apart from a list that the owner keeps under the same key.
    QString layoutKey() const;
    QModelIndexList selectedItems() const;
    void selectItem(const QModelIndex& index);
    /// Tells the user when the target is missing, and then `done` gets nothing.
    void followShortcut(const QModelIndex& index, std::function<void(const QModelIndex&)> done);
    void showFolder(const QModelIndex& folder);
    void updateStateAcceptable() override;
    void onFileNameTextChanged();
    void onInitialPathIndex(const QModelIndex& index) override;
    void onBack();
    void onUp();
    void onRefresh() override;
    void onThumbnailView();
    void onFileFilterChanged(int index);
    void onSelectionChanged();
    void onContextMenuRequest(const QPoint& pos, const QModelIndex& index);

    // filedialogaccept.cpp: the accept functions that answer a bool tell whether they have chosen a
    // file; the others close the dialog themselves once they have, which may be after a check.
    void onFileNameEnterPressed();
    void onListViewActivated(const QModelIndex& index);
    void onAccept() override;
    void acceptSelection(const QModelIndexList& selection);
    /// Takes them in order, in an open dialog each shortcut as its target.
    void acceptFiles(QList<QPersistentModelIndex> files);
    bool acceptItem(const QModelIndex& item);
    void acceptTypedText(const QString& text);
    void acceptTypedText(const QString& text, const corbane::TypedText& typed);
    bool acceptNewName(const QModelIndex& folder, const QString& name);
    bool acceptForSaving(const QPersistentModelIndex& folder, QString name, QString path);
    bool confirmOverwrite(const QPersistentModelIndex& folder, const QString& name);
    /// Tells the user once of those that are gone, and drops them; answers whether there were any.
    bool dropVanishedFiles(const QList<QPersistentModelIndex>& files, const QList<bool>& exist);
    void applyWildcard(const corbane::TypedText& typed);
    /// With `report` these tell the user what is wrong.
    bool checkFileName(const QString& name, bool report);
    bool checkPathLength(const QString& path, bool report);
    void addDefaultSuffix(QString& name, QString& path) const;
    void choose(const QModelIndex& folder, const QString& name, const QString& path);
    /// Closes the dialog once all is chosen; an open dialog first reads the chosen phone file,
    /// which the caller gets from downLoad, and stays open if that fails.
    void finishAccept();
    void onChosenFileRead(std::optional<QByteArray> contents);

    // filedialogoperations.cpp
    void onNewFolder() override;
    void onRename() override;
    void onDelete() override;
    void onOpen();
    bool canDelete() const;
    /// Opens a copy of the file on the phone in its program.
    void openCopy(const QString& phoneFileName);
    /// Empty on failure.
    QString copyToTempFile(const QString& phoneFileName, const QByteArray& data);

    const QString m_settingsKey;
    QList<FileFilterEntry> m_filters;
    bool m_confirmOverwrite = false;
    bool m_fileMustExist = false;
    /// The field's text is the user's or the caller's, and not a copy of the selection.
    bool m_fileNameTyped = false;
    QPersistentModelIndex m_rootIndex;
    QPersistentModelIndex m_currentIndex;
    corbane::FolderHistory m_history;
    QStringList m_tempFiles;

    QStringList m_selectedFileNames;
    QStringList m_selectedFilePaths;
    /// That of the first chosen file.
    QPersistentModelIndex m_selectedFolder;
    /// Of the first chosen file, when it is on a phone.
    std::optional<QByteArray> m_chosenFileContents;

    CFileFolderProxyModel m_listProxy;
    CModelIndexAdapter m_listAdapter{&m_listProxy};
    CFileFolderProxyModel m_comboProxy;
    CModelIndexAdapter m_comboAdapter{&m_comboProxy};

    QAction* const m_openAction;
    QAction* const m_backAction;
    QAction* const m_upAction;
    QAction* const m_detailsAction;
    QAction* const m_thumbnailsAction;
    CTreeComboBox* const m_folderCombo;
    CFileFolderListView* const m_listView;
    CLineEdit* const m_fileNameEdit;
    QComboBox* const m_fileTypeCombo;
};
