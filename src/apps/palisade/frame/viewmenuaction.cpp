#include "palisade/frame/viewmenuaction.h"

#include "viewapi/constants.h"

CViewMenuAction::CViewMenuAction(const QString& text, QObject* parent, QUuid viewId)
    : QAction(text, parent)
{
    connect(this, &QAction::triggered, this,
            [this, viewId] { emit viewSelected(viewId, {}, viewapi::kFrameOperation); });
}
