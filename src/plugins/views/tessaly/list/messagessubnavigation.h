#pragma once

#include "tessaly/list/pacedtimer.h"

#include <QSet>
#include <QWidget>

#include <cstdint>
#include <memory>

class CActionContainer;
class CFolderList;
class CFolderListModel;
class CMessageFolder;
class CMessageManager;
class CPhoneDevice;
class QFrame;
class QLabel;

// Signal and slot arguments that moc must see whole.
Q_MOC_INCLUDE("tessaly/model/folders/messagefolder.h")
Q_MOC_INCLUDE("tessaly/model/folders/messagemanager.h")
Q_MOC_INCLUDE("tessaly/model/phone/phonedevice.h")
Q_MOC_INCLUDE("tessaly/list/folderlist.h")

/// The folder pane that the message view lends to the navigation host: the header "Message
/// Folders" above the folder list. It turns the list's events into the view's folder selection and
/// runs the commands on the user's own folders.
class CMessagesSubnavigation : public QWidget
{
    Q_OBJECT

public:
    CMessagesSubnavigation();
    ~CMessagesSubnavigation() override;

    /// Shows the manager's folders, or none; no folder is current afterwards.
    void SetManager(CMessageManager* manager);
    /// Makes the folder with the id current, or the Inbox when there is none, and gives the list
    /// the focus.
    void SelectFolder(std::uint32_t folderId);
    CMessageFolder* GetCurrentFolder() const { return mp_currentFolder; }
    /// The id of the current folder; the Inbox's without one.
    std::uint32_t GetCurrentFolderId() const;

signals:
    void FolderSelected(CMessageFolder* ap_folder);
    void BeginFolderInserting(CMessageManager* ap_manager, int a_iIndex, bool userFolder);
    void EndFolderInserting(CMessageManager* ap_manager);
    void BeginFolderRemoving(CMessageManager* ap_manager, int a_iIndex, bool userFolder);
    void EndFolderRemoving(CMessageManager* ap_manager);
    void MoveMessagesFromInternalClipboard(CMessageFolder* ap_newMessageFolder);
    void ImportMessages(CMessageFolder* ap_folder, QList<QString> a_FilePathList);
    void DeviceConnectionStatusChanged(CPhoneDevice* ap_phone, bool a_bConnected);
    void StillFocus();

public slots:
    void FolderChanged(CMessageFolder* ap_folder);
    void CurrentPhoneChanged(CPhoneDevice* ap_phone);
    void ResetFolders();
    void ErrorCreatingFolder(std::uint32_t code);

protected slots:
    void ActivateAction_New();
    void ActivateAction_Rename();
    void ActivateAction_Delete();
    void CurrentChanged(QModelIndex a_current, QModelIndex a_previous);
    void ContextMenuRequest(CFolderList* ap_list, CMessageFolder* ap_folder, QPoint a_point);
    void ErrorWithFolderName(QString ar_strName, int a_iError);
    void RefreshRow(CFolderList* ap_list, QModelIndex a_index);
    void RemoveBackgroundColor(CFolderList* ap_list);
    void FolderRenameDone(CMessageFolder* ap_folder);
    void FolderRenameFailed();
    void MousePressed(QModelIndex index);
    void FolderRemovalBegins(CMessageManager* ap_manager, int a_iIndex);
    void FolderRemovalEnds();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildForm();
    void connectList();
    void createActions();
    CActionContainer* makeAction(const char* context, const char* text, const char* tip,
                                 void (CMessagesSubnavigation::*slot)());
    void UpdateActions();
    void showFolder(CMessageFolder* folder, const QModelIndex& index, bool takeFocus);
    bool canDelete() const;
    bool deleteFolderOnPhone(CMessageFolder* folder) const;
    QString title() const;
    QWidget* showNameBox(const QString& text);
    void showFolderChanges();

    QFrame* mp_frame = nullptr;
    QFrame* mp_frameMessages = nullptr;
    QLabel* mp_labelMessages = nullptr;
    CFolderList* mp_listMessages = nullptr;

    CMessageManager* mp_manager = nullptr;
    CPhoneDevice* mp_phone = nullptr;
    /// The list once a folder has been made current or its menu opened; null after a new manager.
    CFolderList* mp_list = nullptr;
    CMessageFolder* mp_currentFolder = nullptr;
    CFolderListModel* mp_folderModel = nullptr;
    CActionContainer* mp_actionNew = nullptr;
    CActionContainer* mp_actionRename = nullptr;
    CActionContainer* mp_actionDelete = nullptr;
    CActionContainer* mp_shortcutDelete = nullptr;
    bool m_focusSuppressed = false;
    /// While a folder leaves, the list's current row moves on by itself; that selects nothing.
    bool m_removingFolder = false;
    /// The folders whose rows show old counts. A load changes them with every message, and the
    /// counts are read anew for each repaint, so the rows are brought up to date now and then.
    QSet<CMessageFolder*> m_changedFolders;
    CPacedTimer m_changePacer;
};
