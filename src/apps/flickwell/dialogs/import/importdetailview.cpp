/*
 * Passes Left and Right on when the table has no use for them, and keeps the table informed of its
 * rename editor, which the delegate reports on creating it and clears when closeEditor is emitted.
 */
#include "flickwell/dialogs/import/importdetailview.h"

#include <QKeyEvent>

namespace flickwell {

void ImportDetailView::keyPressEvent(QKeyEvent* event)
{
    const bool sideways = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    // An ignored key event is offered to the parent widget next, which is how the dialog gets it.
    if (sideways && !(rootIndex().isValid() && model()->hasChildren(rootIndex())))
        event->ignore();
    else
        CDetailView::keyPressEvent(event);
}

ImportDetailDelegate::ImportDetailDelegate(ImportDetailView* view)
    : CItemDetailDelegate(view)
{
    connect(this, &QAbstractItemDelegate::closeEditor, this,
            &ImportDetailDelegate::onSetEditorToNull);
}

QWidget* ImportDetailDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    ImportDetailView* const table = view();
    if (!table)
        return nullptr;
    QWidget* const editor = CItemDetailDelegate::createEditor(parent, option, index);
    table->setOpenEditor(editor);
    return editor;
}

void ImportDetailDelegate::onSetEditorToNull()
{
    if (ImportDetailView* const table = view())
        table->setOpenEditor(nullptr);
}

ImportDetailView* ImportDetailDelegate::view() const
{
    // The parent is the view given to the constructor. With any other parent the cast yields null,
    // which both callers check for.
    return qobject_cast<ImportDetailView*>(parent());
}

} // namespace flickwell
