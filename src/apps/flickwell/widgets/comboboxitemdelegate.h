#pragma once

#include <QItemDelegate>
#include <QPointer>
#include <QStyle>

namespace flickwell {

/// Paints the rows of a list of phones as entries of a menu in a given style, each with the same
/// icon. Without a style it paints nothing.
class ComboBoxItemDelegate : public QItemDelegate
{
public:
    void setStyle(QStyle* style) { m_style = style; }
    /// Not owned; it must outlive the delegate's painting.
    void setIcon(const QIcon* icon) { m_icon = icon; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const QIcon* m_icon = nullptr;
    QPointer<QStyle> m_style;
};

} // namespace flickwell
