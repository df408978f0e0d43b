#include "harvane/dialogs/folders/phonedirectorydelegate.h"

#include "harvane/dialogs/folders/phonedirectorymodel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace harvane {

QellPhoneDirectoryDelegate::QellPhoneDirectoryDelegate() = default;

QellPhoneDirectoryDelegate::~QellPhoneDirectoryDelegate()
{
    delete validator;
}

QWidget* QellPhoneDirectoryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                  const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    if (validator)
        editor->setValidator(validator);
    editor->setText(index.data(Qt::DisplayRole).toString());
    editor->selectAll();
    editor->installEventFilter(const_cast<QellPhoneDirectoryDelegate*>(this));
    return editor;
}

void QellPhoneDirectoryDelegate::setEditorData(QWidget*, const QModelIndex&) const {}

void QellPhoneDirectoryDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                              const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    auto* folders = qobject_cast<QellPhoneDirectoryModel*>(model);
    if (!line || !folders)
        return;
    if (const QValidator* check = line->validator()) {
        QString text = line->text();
        int position = int(text.size()) - 1;
        if (check->validate(text, position) != QValidator::Acceptable)
            line->undo();
    }
    const QString name = line->text();
    if (folders->requestCreateFolder(index, name))
        folders->setData(index, name, Qt::EditRole);
    else
        folders->removeNewFolder(index);
}

bool QellPhoneDirectoryDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QItemDelegate::eventFilter(object, event);
}

} // namespace harvane
