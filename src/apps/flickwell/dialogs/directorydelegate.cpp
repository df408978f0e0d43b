#include "flickwell/dialogs/directorydelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace flickwell {

QWidget* DirectoryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setInputMask(m_inputMask);
    editor->setValidator(m_validator);
    editor->setText(index.data().toString());
    editor->selectAll();
    return editor;
}

void DirectoryDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const
{
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

bool DirectoryDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            return true;
        }
    }
    return QItemDelegate::eventFilter(watched, event);
}

} // namespace flickwell
