#pragma once

// Glimmet's own chooser of a PC folder: the folders of one folder at a time, the places above it,
// and the making, renaming and deleting of folders.

#include "glimmet/panels/panelloader.h"
#include "ostrel/frame/windowbackground.h"

#include <QDialog>
#include <QFileInfo>

#include <memory>
#include <vector>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace ostrel {
class CZeltCommonButtonCtrl;
}

namespace glimmet {

class CFolderEdit;

class CBrowseFolderDlg : public QDialog
{
public:
    // The kinds of place in the location box.
    static constexpr int kDesktop = 0;
    static constexpr int kDocuments = 5;
    static constexpr int kComputer = 17;
    static constexpr int kDrive = 0xFFFF;
    static constexpr int kPathStep = 0xFFFE;

    CBrowseFolderDlg(const QString& initialFolder, QWidget* parent = nullptr);
    ~CBrowseFolderDlg() override;

    /// After OK, the chosen folder.
    const QString& Folder() const { return m_strCurrentFolder; }
    QString PathText() const;
    /// The names the list shows, in its order.
    QStringList ListedNames() const;

    void OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    /// As a double click on the entry of that name.
    void Open(const QString& name);
    void Select(const QString& name);
    /// As the end of editing the selected folder's name; false when nothing was renamed.
    bool FinishRename(const QString& newName);
    /// Orders by a column as a click on its header does.
    void SortBy(int column);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Entry
    {
        QString name;
        QDateTime changed;
    };

    void OnInitDialog();
    void SkinFrame();
    void SkinButton(int id, std::uint32_t icon, std::uint32_t disabledIcon, std::uint32_t caption);
    std::vector<Entry> Enumerate() const;
    void FillList();
    void ShowEntries(const std::vector<Entry>& entries);
    void FillLocations();
    void OnLocationChosen(int index);
    void OnSelectionChanged();
    void Up();
    void NewFolder();
    void StartRename();
    void DeleteFolder();
    void ReportError(int error);
    QString SelectedName() const;
    QString ChildPath(const QString& name) const;

    QString m_strCurrentFolder;
    int m_nLocationTag = kDrive;
    int m_nSortColumn = -1;
    bool m_bSortDescending = false;
    bool m_bLocationsFilled = false;
    int m_nFixedLocations = 0;
    QString m_renaming;

    CPanelLoader m_controls;
    ostrel::CZeltWindowBackgroundCtrl m_frameCtrl;
    std::vector<std::unique_ptr<ostrel::CZeltCommonButtonCtrl>> m_buttons;
    QTreeWidget* m_list = nullptr;
    CFolderEdit* m_path = nullptr;
    QComboBox* m_locations = nullptr;
};

} // namespace glimmet
