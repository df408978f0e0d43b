#pragma once

#include "corbane/views/thumbnailview.h"

namespace flickwell {

/// The import dialog's pictures: plain framed cells of one size.
class ImportThumbnailView : public CThumbnailView
{
    Q_OBJECT

public:
    ImportThumbnailView();

protected:
    QSize fitThumbSize(const QSize& asked) const override { return asked; }
    void drawIndex(QPainter* painter, const QModelIndex& index,
                   const QStyleOptionViewItem& option) override;
    void drawSelectionRectangle(QPainter* painter, const QStyleOptionViewItem& option) override;
    /// Only the arrow keys move.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    /// Selects no range with Shift, and writes no pending edit: that waits for Return.
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace flickwell
