#pragma once

#include "platform/export.h"

#include <QItemDelegate>
#include <QPersistentModelIndex>

#include <functional>

class QValidator;

/// The delegate of the lists of folders and groups: it paints the current row and the rows that a
/// drag may be dropped on with the theme's highlight, and edits names in place with a validator of
/// the list's choosing.
///
/// A row is a drop target while its `Qt::UserRole` answers true.
class KAVREL_EXPORT CFolderListDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    /// Makes the validator of a name editor, as the editor's child.
    using ValidatorFactory = std::function<QValidator*(QObject* editor)>;

    /// `list` is the view that the delegate paints for, and its parent.
    CFolderListDelegate(QAbstractItemView* list, ValidatorFactory makeValidator);

    void SetCurrentIndex(const QModelIndex& index) { m_current = index; }
    /// Whether the list has the keyboard focus, which the current row shows.
    void SetFocused(bool focused) { m_focused = focused; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    /// A line edit in bold, with the theme's selection colours, the validator and a context menu
    /// without the entry for Unicode control characters.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private slots:
    void onContextMenuEvent(QPoint pos);

private:
    void drawHighlight(QPainter* painter, const QStyleOptionViewItem& option,
                       QStyle::State states) const;

    QAbstractItemView* mp_list;
    ValidatorFactory m_makeValidator;
    QPersistentModelIndex m_current;
    bool m_focused = false;
};
