#pragma once

#include <QAbstractItemDelegate>

namespace harvane {

struct QellApplicationListItem;

/// Draws the grid's items through the launcher's style.
class QellApplicationListDelegate : public QAbstractItemDelegate
{
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace harvane
