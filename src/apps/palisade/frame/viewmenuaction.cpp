#include "palisade/frame/viewmenuaction.h"

#include "viewapi/constants.h"

CViewMenuAction::CViewMenuAction(const QString& text, QObject* parent, QUuid viewId)
    : QAction(text, parent)
    , m_viewId(viewId)
{
    connect(this, &QAction::triggered, this, qOverload<bool>(&CViewMenuAction::wasTriggered));
}

void CViewMenuAction::wasTriggered(bool)
{
    emit viewSelected(m_viewId, {}, viewapi::kFrameOperation);
}

void CViewMenuAction::wasTriggered()
{
    wasTriggered(false);
}
