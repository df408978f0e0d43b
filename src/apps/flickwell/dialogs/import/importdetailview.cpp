#include "flickwell/dialogs/import/importdetailview.h"

#include <QKeyEvent>

namespace flickwell {

void ImportDetailView::keyPressEvent(QKeyEvent* event)
{
    const bool sideways = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (sideways && !(rootIndex().isValid() && model()->hasChildren(rootIndex())))
        event->ignore();
    else
        CDetailView::keyPressEvent(event);
}

} // namespace flickwell
