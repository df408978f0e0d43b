#pragma once

#include "ostrel/filedialog/filedialoghook.h"
#include "ostrel/filedialog/includeproxymodel.h"
#include "ostrel/filedialog/openfilename.h"

#include "corbane/filedialogs/phone/phonefilefoldermodel.h"
#include "corbane/filedialogs/tree/filefilter.h"
#include "corbane/filedialogs/tree/filefolderproxymodel.h"
#include "corbane/filedialogs/tree/navigation.h"
#include "platform/export.h"

#include <QDialog>
#include <QHash>
#include <QPersistentModelIndex>

class CFileFolderListView;
class CTreeComboBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace ostrel {

/// The open or save dialog: look-in box, toolbar, the list of the shown folder, name, type and
/// the buttons, on the file tree with its phones. A folder on a phone is shown through its
/// mirror folder, which is the folder that the dialog reports and the caller receives paths in.
/// Its controls are found by their identifiers, and its hook does the rest.
class KAVREL_EXPORT CFileDialogWindow : public QDialog
{
    Q_OBJECT

public:
    CFileDialogWindow(OPENFILENAMEW& record, bool save);
    ~CFileDialogWindow() override;

    /// Null when the window has no such control.
    QWidget* control(int id) const;
    QString controlText(int id) const;
    void setControlText(int id, const QString& text);

    /// The typed name, as the name field holds it.
    QString spec() const;
    /// The folder shown, a mirror folder for one on a phone; empty at the top and on a phone
    /// itself, which have no folder of the PC.
    QString folderPath() const;
    /// The typed name within the shown folder, or the typed path.
    QString filePath() const;
    /// Whether the shown folder is a phone's.
    bool showsPhoneFolder() const;
    /// Whether OK or a move waits for the file tree, such as for the listing of a folder.
    bool isWaiting() const { return m_model.isOperating(); }

    /// The names of the selected items of the list.
    QStringList selectedNames() const;

    // The phone view's messages, answered while a folder of a phone is shown.
    /// 0 no such item among the rows of the shown folder, 1 a file, 2 a folder.
    int queryItem(const QString& name);
    /// Whether new items may be made in the shown folder.
    bool queryCanAdd() const;
    void setViewFilter(const QString& pattern);
    void createNewFolder();
    void folderChangedInView(std::uint32_t flags, std::uint32_t setting);

    /// Shows the folder, a folder on the PC or the mirror of one on a phone, once the folders on
    /// the way are listed; `done` gets false when the tree has no such folder.
    void showFolder(const QString& path, std::function<void(bool)> done);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void buildLayout();
    void connectControls();
    void fillTypes();
    void registerControl(int id, QWidget* widget);

    void setShownFolder(const QModelIndex& folder);
    void onInitialPath(const QModelIndex& index);
    void onListActivated(const QModelIndex& proxyIndex);
    void onSelectionChanged();
    void onTypeChanged(int index);
    void onOk();
    void onBack();
    void onUp();
    void openTypedFolderOrAccept();
    void openTypedFolderOrAccept(const corbane::TypedText& typed);
    void showTarget(const QModelIndex& folder);
    void acceptName();
    /// What the OK button would read before the language module's texts replace it.
    QString systemOkText(bool folderSelected) const;
    QString mirrorFolderOf(const QModelIndex& folder) const;

    OPENFILENAMEW& m_record;
    const bool m_save;
    CPhoneFileFolderModel m_model;
    CIncludeProxyModel m_listProxy;
    CFileFolderProxyModel m_comboProxy;
    QList<FileFilterEntry> m_types;
    QList<QString> m_patterns;
    corbane::FolderHistory m_history;
    QPersistentModelIndex m_folder;
    QHash<int, QWidget*> m_controls;
    CFileDialogHook m_hook;
    bool m_initDone = false;

    QLabel* m_lookInLabel = nullptr;
    CTreeComboBox* m_lookIn = nullptr;
    QToolBar* m_toolbar = nullptr;
    QWidget* m_viewHost = nullptr;
    CFileFolderListView* m_list = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_type = nullptr;
    QCheckBox* m_readOnly = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace ostrel
