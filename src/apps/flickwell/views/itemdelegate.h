#pragma once

#include <QItemDelegate>

class QTreeView;

namespace flickwell {

/// Paints the rows of an FLZorvTreeView with the theme's images.
class ItemDelegate : public QItemDelegate
{
public:
    /// With `grouped`, the top-level rows are group headers.
    ItemDelegate(QTreeView* view, bool grouped);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// Of the column headers and the group headers.
    static int headerPointSize();

protected:
    ItemDelegate(QTreeView* view, bool grouped, Qt::TextElideMode elideMode);

    void drawDecoration(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                        const QPixmap& pixmap) const override;

private:
    bool isGroup(const QModelIndex& index) const { return m_grouped && !index.parent().isValid(); }
    void paintGroup(QPainter* painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;

    QTreeView* const m_view;
    const bool m_grouped;
    const Qt::TextElideMode m_elideMode;
};

/// Paints the folders of the scan results, which keep their beginning and their end.
class ItemDelegateScanResults : public ItemDelegate
{
public:
    explicit ItemDelegateScanResults(QTreeView* view)
        : ItemDelegate(view, /*grouped=*/false, Qt::ElideMiddle)
    {}
};

} // namespace flickwell
