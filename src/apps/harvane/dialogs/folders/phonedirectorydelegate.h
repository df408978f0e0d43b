#pragma once

#include <QItemDelegate>

class QValidator;

namespace harvane {

/// The name editor of a new phone folder. Up and Down end the editing and keep the name; a name
/// that the validator refuses has the last edit undone first.
class QellPhoneDirectoryDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    QellPhoneDirectoryDelegate();
    ~QellPhoneDirectoryDelegate() override;

    /// Owned by the delegate.
    QValidator* validator = nullptr;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

} // namespace harvane
