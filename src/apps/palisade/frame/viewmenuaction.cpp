#include "palisade/frame/viewmenuaction.h"

#include "viewapi/constants.h"

CViewMenuAction::CViewMenuAction(QObject* parent, QUuid viewId)
    : QAction(parent)
    , m_viewId(viewId)
{
    connectTrigger();
}

CViewMenuAction::CViewMenuAction(const QString& text, QObject* parent, QUuid viewId)
    : QAction(text, parent)
    , m_viewId(viewId)
{
    connectTrigger();
}

CViewMenuAction::CViewMenuAction(const QIcon& icon, const QString& text, QObject* parent,
                                 QUuid viewId)
    : QAction(icon, text, parent)
    , m_viewId(viewId)
{
    connectTrigger();
}

void CViewMenuAction::connectTrigger()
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
