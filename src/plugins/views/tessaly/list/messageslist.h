#pragma once

#include "corbane/views/commonlistview.h"
#include "tessaly/list/pacedtimer.h"

#include <QItemSelection>
#include <QList>
#include <QSet>

class AMessage;
class CFilterModel;
class CMessageFolder;
class CPhoneDevice;

// Signal and slot arguments that moc must see whole.
Q_MOC_INCLUDE("tessaly/model/messages/amessage.h")
Q_MOC_INCLUDE("tessaly/model/folders/messagefolder.h")
Q_MOC_INCLUDE("tessaly/model/phone/phonedevice.h")

/// The message list: the messages model through a filter model of its own, grouped and sorted.
/// It keeps the selected messages and turns what the user does in it into signals; the view decides
/// what they do. Files dropped on it are offered for import into its folder.
class CMessagesList : public CCommonListView
{
    Q_OBJECT

public:
    explicit CMessagesList(QWidget* parent);
    ~CMessagesList() override;

    /// Called once, with the messages model.
    void SetSourceModel(QAbstractItemModel* model);
    void SortBy(int column, Qt::SortOrder order);
    /// Shows the messages added meanwhile, and runs a sort that waits, at once: a load has ended.
    void Settle();

    bool isValidDrop(const QMimeData& data) override;
    bool checkDropPosition(QPoint position, const QMimeData& data, int place) override;
    bool handleDrop(QDropEvent* event) override;

signals:
    void MessageSelectionChanged(QList<AMessage*> a_listMessages);
    void MessageContextMenuRequested(QPoint a_point, AMessage* ap_msg);
    void MessageDoubleClicked(AMessage* ap_msg);
    void DeleteTempClipboardFiles();
    void ImportMessages(CMessageFolder* ap_folder, QList<QString> a_FilePathList);

public slots:
    void SetFolder(CMessageFolder* ap_folder) { mp_folder = ap_folder; }
    const CMessageFolder* GetFolder() const { return mp_folder; }
    void CurrentPhoneChanged(CPhoneDevice* ap_phone) { mp_phone = ap_phone; }
    /// Sorts the list again by its sort column and order. Requests that come in quick succession,
    /// as while a folder loads, are put together.
    void ReSort();
    void onFiltered();

protected slots:
    void ModelAboutToBeReset();
    void ModelReset();
    void Activated(QModelIndex ar_index);
    void ContextMenu(QPoint a_point, QModelIndex a_index);
    void SelectionChanged(QItemSelection ar_selected, QItemSelection ar_deselected);

private:
    AMessage* messageAt(const QModelIndex& filterIndex) const;
    bool confirmRightButtonDrop(const QDropEvent& event);
    void sortAgain();
    void showAddedMessages();
    void noteChange() { m_changedSinceSort = true; }

    QList<AMessage*> m_selectedMessages;
    /// The same messages, to find them at once.
    QSet<AMessage*> m_selectedSet;
    /// Runs the sort that `ReSort` put off, a few times as long after the last one as that took.
    CPacedTimer m_resortPacer;
    bool m_sourceResetting = false;
    /// Whether rows came, went or changed since the last sort; if not, sorting again changes
    /// nothing.
    bool m_changedSinceSort = true;
    CFilterModel* mp_filterModel;
    CMessageFolder* mp_folder = nullptr;
    CPhoneDevice* mp_phone = nullptr;
};
