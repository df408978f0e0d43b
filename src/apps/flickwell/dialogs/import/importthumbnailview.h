#pragma once

#include "corbane/views/thumbnailview.h"

namespace flickwell {

/// The import dialog's pictures: plain framed cells of one size.
class ImportThumbnailView : public CThumbnailView
{
    Q_OBJECT

public:
    ImportThumbnailView();

protected slots:
    /// Keeps a pending rename: it waits for Return or Escape wherever the selection goes.
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

protected:
    /// The cells keep their size however narrow the dialog is.
    void resizeEvent(QResizeEvent*) override { updateScrollBar(); }
    void drawIndex(QPainter* painter, const QModelIndex& index,
                   const QStyleOptionViewItem& option) override;
    void drawSelectionRectangle(QPainter* painter, const QStyleOptionViewItem& option) override;
    /// Only the arrow keys move.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    /// Selects no range with Shift, and writes no pending edit: that waits for Return.
    void mousePressEvent(QMouseEvent* event) override;
    /// An open or pending rename gives way to the new one.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

} // namespace flickwell
