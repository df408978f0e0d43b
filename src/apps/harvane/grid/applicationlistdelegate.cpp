/*
 * Paints one grid entry by turning the model's item into a style option and handing it to the
 * application style, which does the drawing and also decides the size. The delegate keeps no state
 * of its own.
 */
#include "harvane/grid/applicationlistdelegate.h"

#include "harvane/grid/applicationlistmodel.h"
#include "styleapi/qell.h"

#include <QApplication>
#include <QPainter>

namespace harvane {

namespace {

qell::QStyleOptionApplicationListViewItem optionFor(const QStyleOptionViewItem& view,
                                                    const QellApplicationListItem& item)
{
    qell::QStyleOptionApplicationListViewItem option;
    static_cast<QStyleOptionViewItem&>(option) = view;
    // The assignment above copies the view option's own type as well, so the type must be set
    // after it for the style to recognise the extended option.
    option.type = qell::QStyleOptionApplicationListViewItem::Type;
    option.program = item.program;
    option.arguments = item.arguments;
    option.description = item.description;
    option.title = item.title;
    option.column = item.column;
    option.row = item.row;
    option.icon = item.toolkitIcon();
    option.centeredIcon = item.centeredToolkitIcon();
    option.updateAvailable = item.overlayMark;
    option.downloadable = item.disabledMark;
    return option;
}

} // namespace

void QellApplicationListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // Group indexes and indexes of another model lead to no item, and nothing is drawn for them.
    const auto* model = qobject_cast<const QellApplicationListModel*>(index.model());
    const QellApplicationListItem* item = model ? model->itemFromIndex(index) : nullptr;
    if (!item)
        return;
    painter->save();
    const auto itemOption = optionFor(option, *item);
    QApplication::style()->drawControl(qell::CE_ApplicationListItem, &itemOption, painter, nullptr);
    painter->restore();
}

QSize QellApplicationListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The index is not looked at, so items share one size, in keeping with the view's uniform item
    // sizes.
    return QApplication::style()->sizeFromContents(qell::CT_ApplicationListItem, nullptr,
                                                   QSize(1, 1), nullptr);
}

} // namespace harvane
