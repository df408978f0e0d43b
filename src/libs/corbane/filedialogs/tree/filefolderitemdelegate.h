#pragma once

#include "platform/export.h"

#include <QItemDelegate>

/// Edits an item's name in place, refusing the characters that a file name cannot have.
class KAVREL_EXPORT CFileFolderItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    /// Null outside the name column.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool refusesKey(int key) const;

    mutable QPersistentModelIndex m_editedIndex;
};
