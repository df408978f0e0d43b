#pragma once

#include "flickwell/core/collection/fileitem.h"
#include "flickwell/views/viewhost.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace flickwell {

/// The "Where" cell of a row of My collection. A click acts on the row's video or, when that is
/// selected, on every selected video in the same state.
class StorageBtns : public QFrame
{
    Q_OBJECT

public:
    StorageBtns(IViewHost& host, FileItem* record, bool phoneConnected);

    /// Null once the record is gone.
    QUuid uuid() const { return m_record ? m_record->uuid() : QUuid(); }
    /// Shows the record's present state, and its task's.
    void refresh();
    void setPhoneConnected(bool connected);
    void setSelected(bool selected);
    /// While the record is not idle, only the cancel button is shown.
    void setTransferring(bool idle);
    /// For a record whose task is queued or under way.
    void showCancel();
    /// Whether the Tab key reaches the buttons.
    void setButtonFocus(bool focusable);

    void PcClicked();
    void PhoneClicked();
    void CancelClicked();

private:
    enum class Side { Pc, Phone };

    QToolButton* addButton(const char* name, void (StorageBtns::*clicked)());
    void updatePcButton();
    void updatePhoneButton();
    void updateStorageButton(Side side);
    void updateStorageLabel();
    void updateCancelButton();
    QList<FileItem*> selectionOrOwnRecord() const;
    QList<FileItem*> recordsLikeOwn(Side side) const;
    void copyToPhone(const QList<FileItem*>& records);

    IViewHost& m_host;
    QPointer<FileItem> m_record;
    bool m_phoneConnected;
    QLabel* m_label;
    QToolButton* m_pcButton = nullptr;
    QToolButton* m_phoneButton = nullptr;
    QToolButton* m_cancelButton = nullptr;
};

} // namespace flickwell
