#pragma once

#include <QItemDelegate>

class QValidator;

namespace flickwell {

/// Edits a folder's name in place. Up and Down end the edit, as Return does.
class DirectoryDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    void setInputMask(const QString& mask) { m_inputMask = mask; }
    /// Not owned.
    void setValidator(const QValidator* validator) { m_validator = validator; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    /// The text is set once, so that a change in the model does not undo the typing.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_inputMask;
    const QValidator* m_validator = nullptr;
};

} // namespace flickwell
