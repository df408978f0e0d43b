#pragma once

#include "corbane/filedialogs/tree/filefilter.h"
#include "corbane/filedialogs/tree/inputgate.h"
#include "corbane/filedialogs/tree/navigation.h"
#include "flickwell/dialogs/dialog.h"
#include "flickwell/dialogs/import/importform.h"

class CFileFolderProxyModel;

namespace flickwell {

/// Lets the user pick videos on the PC, and make, rename and delete items on the way. Indexes are
/// the file model's, never a proxy's.
class CImportDialog : public CDialog
{
    Q_OBJECT

public:
    explicit CImportDialog(QWidget* owner = nullptr);
    ~CImportDialog() override;

    /// Empty unless the dialog was accepted.
    QStringList selectedFilePaths() const { return m_selectedPaths; }
    QStringList selectedFileNames() const;
    bool transferToDevice() const;

    /// An invalid name empties the field.
    void setFileName(const QString& name);
    /// Such as "mp4 file (*.mp4);mpeg file (*.mpeg *.mpg)".
    void setFileFilter(const QString& filter);
    void setDefaultSettings(bool thumbnails, int sortColumn, bool ascending);

    /// Invalid for the top level.
    QModelIndex currentRootIndex() const;

public slots:
    void setRootIndex(const QModelIndex& index);
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void connectModels();
    void connectButtons();
    void connectFields();
    void readViewSettings();
    void onFileFilterChanged(int index);
    /// A partly checked box leaves the choice as it was.
    void checkboxStateChanged(int state);
    void updateControls();
    /// Import is possible while something is selected or typed.
    void updateAcceptState();
    static void inform(const QString& message);
    static void informAbout(const QString& name, const QString& message);

    // importdialog_navigation.cpp
    QModelIndexList selectedModelIndexes() const;
    void resolveShortcut(const QModelIndex& index, std::function<void(const QModelIndex&)> done);
    void showFolder(const QModelIndex& folder);
    void onInitialPathIndex(const QModelIndex& index);
    void onBack();
    void onUp();
    void onSelectionChanged();
    void onListViewActivated(const QModelIndex& index);
    void onFileNameTextChanged();
    void onFileNameEnterPressed();
    void onAccept();
    void acceptFiles(const QModelIndexList& files);
    void acceptInOrder(QList<QPersistentModelIndex> files);
    /// False, after a message, for a file that cannot be imported.
    bool addSelectedItem(const QModelIndex& target);
    bool isFileNameLengthValid(const QString& path);
    /// A typed name that names nothing is told of once.
    bool handleNotFoundName(const QString& name);
    void handleTypedName(const QString& text);
    void handleTypedName(const QString& text, const corbane::TypedText& typed);

    // importdialog_operations.cpp
    void onContextMenuRequest(const QPoint& pos, const QModelIndex& index);
    void showItemMenu(const QPoint& pos);
    void showBackgroundMenu(const QPoint& pos);
    bool canRenameSelection() const;
    bool canDeleteSelection() const;
    void onNewFolder();
    void onRename();
    void onItemRenamed(bool succeeded, bool file);
    void onDelete(Qt::KeyboardModifiers modifiers);
    void onRefresh();

    ImportForm m_form;
    CFileFolderModel* m_model;
    CFileFolderProxyModel* m_treeProxy;
    CFileFolderProxyModel* m_listProxy;
    QList<FileFilterEntry> m_filters;
    corbane::FolderHistory m_history;
    corbane::InputGate m_inputGate;
    QStringList m_selectedPaths;
    /// The name field holds the user's own text, not the names of the selection.
    bool m_nameTyped = false;
    bool m_transferToDevice = true;
    bool m_notFoundShown = false;
};

} // namespace flickwell
