#pragma once

#include "platform/export.h"

#include <QItemDelegate>

/// The detail view's cells: slightly taller than usual, and edited as text.
class KAVREL_EXPORT CDetailViewDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// Writes only a line edit's text, and only to a filter model.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
