#pragma once

#include <QAbstractItemDelegate>
#include <QListView>
#include <QPersistentModelIndex>

class CFolderListDelegate;
class CFolderListModel;
class CMessageFolder;
class CPhoneDevice;

// Signal and slot arguments that moc must see whole.
Q_MOC_INCLUDE("tessaly/model/folders/messagefolder.h")

/// The list of the phone's message folders. It works with its current index, never a selection;
/// it takes messages dragged from the message list and message files dragged from the PC, and
/// leaves what to do with them to the pane.
class CFolderList : public QListView
{
    Q_OBJECT

public:
    static constexpr int kMaxHeight = 300;

    explicit CFolderList(QWidget* parent);
    ~CFolderList() override;

    /// Drops need a phone.
    void SetPhone(CPhoneDevice* phone) { mp_phone = phone; }
    void SetCurrentRow(int row);
    void EditRow(int row);
    /// Asks the parent to lay itself out again when there are folders.
    void UpdateParentGeometry();
    void setModel(QAbstractItemModel* model) override;

signals:
    void CurrentChanged(QModelIndex a_current, QModelIndex a_previous);
    void ContextMenuRequest(CFolderList* ap_list, CMessageFolder* ap_folder, QPoint a_point);
    void RefreshRow(CFolderList* ap_list, QModelIndex a_index);
    void RemoveBackgroundColor(CFolderList* ap_list);
    void MoveMessagesFromInternalClipboard(CMessageFolder* ap_newMessageFolder);
    void ImportMessages(CMessageFolder* ap_folder, QList<QString> a_FilePathList);
    void MousePressed(QModelIndex index);
    void StillFocus();

public slots:
    /// The folder whose name was refused; the editor opens on it again once the refusal has been
    /// read (`EditRefusedName`).
    void InvalidFolder(QModelIndex index) { m_refusedName = index; }
    /// Opens the editor again on the folder whose name was refused, when it is still current.
    void EditRefusedName();

protected slots:
    void currentChanged(const QModelIndex& a_current, const QModelIndex& a_previous) override;
    void onCalculateHeight(const QModelIndex&, const QModelIndex&) { UpdateParentGeometry(); }
    void onCalculateHeight(const QModelIndex&) { UpdateParentGeometry(); }
    void onCalculateHeight() { UpdateParentGeometry(); }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override { QListView::keyPressEvent(event); }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class DropChoice { Move, Copy, Cancel };

    CFolderListModel* folderModel() const;
    CMessageFolder* folderAt(const QModelIndex& index) const;
    bool isDropTarget(const CMessageFolder* folder) const;
    DropChoice askDropChoice(const QPoint& position, bool offerMove);
    bool dropMessages(QDropEvent* event, CMessageFolder* folder);
    bool dropFiles(QDropEvent* event, CMessageFolder* folder);

    CFolderListDelegate* mp_delegate;
    CPhoneDevice* mp_phone = nullptr;
    QPersistentModelIndex m_refusedName;
};
