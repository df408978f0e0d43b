#pragma once

#include "tessaly/list/pacedtimer.h"

#include <QAbstractItemModel>
#include <QList>

class AMessage;
class CMessageFolder;

// Signal and slot arguments that moc must see whole.
Q_MOC_INCLUDE("tessaly/model/messages/amessage.h")
Q_MOC_INCLUDE("tessaly/model/folders/messagefolder.h")

/// The messages of one folder, one row each in the folder's own order, in seven columns. The model
/// only reads the folder; sorting, grouping and filtering are the list's filter model's. The
/// manager announces every single-row insertion and removal, and every change of a folder's order,
/// for all its folders, to the slots. A new order is one layout change, whose persistent indexes
/// follow their messages.
///
/// Messages added to the folder one after another are shown together, in the next turn of the
/// event loop and at most every `kShowIntervalMs`: a load adds them in thousands, to the end of the
/// folder or, while it reads the folder anew, in its middle, and the views lay out all their rows
/// again for each insertion they hear of. Until then they are not among the rows.
/// Changed messages are announced together in the same way, since a new read of the contacts
/// changes every message at once.
class CMessagesModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column {
        ColumnFrom = 0,
        ColumnTo = 1,
        ColumnCc = 2,
        ColumnMessage = 3,
        ColumnDate = 4,
        ColumnType = 5,
        ColumnSize = 6,
        ColumnCount = 7
    };
    /// The format that marks drag data as messages of this list.
    static inline const QString kMessageItemFormat =
        QStringLiteral("quilvra_internal/message_item");

    /// The shortest time between two insertions of added messages.
    static constexpr int kShowIntervalMs = 150;

    explicit CMessagesModel(QObject* parent);

    /// Null shows nothing. Resets every view.
    void SetFolder(CMessageFolder* folder);
    CMessageFolder* GetFolder() const { return mp_folder; }
    /// The columns of a folder without a stored layout, by the folder's kind; empty without one.
    QList<QVariant> GetDefaultColumns() const;
    /// A width for each column.
    QList<QVariant> GetDefaultColumnWidths() const;
    /// Inserts the rows of the messages added since the last insertion now.
    void ShowAddedMessages();
    /// Announces the rows of the messages changed since the last announcement now.
    void ShowChangedMessages();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    /// Writes each message to a temporary file and carries the files' URLs.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    /// A message's row never has rows below it, so that a tree that expands all its rows keeps no
    /// note for each message.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

signals:
    void SetInternalClipboardData(QList<AMessage*> ar_listMsg) const;
    void ActivateAction_Delete();

public slots:
    void MessageChanged(AMessage* ap_msg);
    void BeginMessageInserting(CMessageFolder* ap_folder, int a_iIndex);
    void EndMessageInserting(CMessageFolder* ap_folder);
    void BeginMessageRemoving(CMessageFolder* ap_folder, int a_iIndex);
    void EndMessageRemoving(CMessageFolder* ap_folder);
    void BeginMessageReordering(CMessageFolder* ap_folder);
    void EndMessageReordering(CMessageFolder* ap_folder);

private:
    /// Fetches the message some rows further into the caches.
    void readAhead(int row) const;
    QVariant displayData(const AMessage& message, int column) const;
    QVariant toolTipData(const AMessage& message, int column) const;
    QVariant sortData(const AMessage& message, int column) const;
    QVariant decorationData(const AMessage& message, int column) const;
    QVariant fontData(const AMessage& message, int column) const;

    /// The folder's index of a row.
    int folderIndexOf(int row) const { return row < m_addedAt ? row : row + m_addedRows; }
    /// The row of a folder's index; -1 for one that is not shown yet, or outside the folder.
    int rowOf(int folderIndex) const;
    /// Whether removing the message at `index` starts a bulk removal.
    bool startsBulkRemoval(int index);
    void endBulkRemoval();
    void forgetChanges();

    CMessageFolder* mp_folder = nullptr;
    /// The folder's messages from `m_addedAt` on, `m_addedRows` of them, which the views do not
    /// know of yet. Every other message is a row, in the folder's order.
    int m_addedAt = 0;
    int m_addedRows = 0;
    /// Whether the insertion under way adds to those.
    bool m_adding = false;
    /// The persistent indexes while the folder's messages are put in another order.
    QModelIndexList m_reorderedIndexes;
    CPacedTimer m_showPacer;
    /// The rows between these two hold every changed message not announced yet; empty when the
    /// first is past the last.
    int m_firstChangedRow = 0;
    int m_lastChangedRow = -1;
    CPacedTimer m_changePacer;
    /// A reload empties a folder from its front, one message at a time, or from behind the
    /// messages that it keeps; announced row by row to the filter model, that costs in the square
    /// of the rows. Such a run is one reset instead, which ends once the run is over.
    bool m_bulkRemoval = false;
    /// Removals from a large folder in this turn of the event loop that were not its first row.
    int m_removalsInTurn = 0;
};
