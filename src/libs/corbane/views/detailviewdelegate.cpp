/*
 * Adds a fixed height to the base delegate's size hint, and lets an edit reach the model only from
 * one class of editor into one class of model.
 */
#include "corbane/views/detailviewdelegate.h"

#include "corbane/views/viewsupport.h"

#include <QLineEdit>

namespace {

constexpr int kExtraRowHeight = 5;

} // namespace

QSize CDetailViewDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    return QItemDelegate::sizeHint(option, index) + QSize(0, kExtraRowHeight);
}

void CDetailViewDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const
{
    // The cast gives null for any other editor, and the edit is then dropped silently.
    const auto* const lineEdit = qobject_cast<const QLineEdit*>(editor);
    if (lineEdit && corbane::asFilterModel(model))
        model->setData(index, lineEdit->text(), Qt::EditRole);
}
