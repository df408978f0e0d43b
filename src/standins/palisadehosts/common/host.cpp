#include "palisadehosts/common/host.h"

#include <QDropEvent>
#include <QMimeData>

namespace hosts {
namespace {

/// Never as a move, after which the source would delete its files.
void acceptAsCopy(QDropEvent& event)
{
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

} // namespace

Host::Host(QUuid id, viewapi::PluginKind kind)
    : PluginWithoutLifeCycle(id)
    , m_kind(kind)
{
    setAcceptDrops(true);
}

qint32 Host::hostControl(QWidget* control, QUuid ownerId, qint32 /*kind*/)
{
    placeControl(control, ownerId);
    m_controls.append(control);
    return qint32(m_controls.size() - 1);
}

QObject* Host::releaseControl(qint32 handle)
{
    QWidget* control = m_controls.value(handle);
    if (control) {
        m_controls[handle].clear();
        control->setParent(nullptr);
    }
    return control;
}

bool Host::registerHandler(QObject* handler, QUuid ownerId)
{
    if (handler)
        m_dropHandlers.insert(ownerId, handler);
    return handler != nullptr;
}

void Host::unregisterHandler(QUuid ownerId)
{
    m_dropHandlers.remove(ownerId);
}

void Host::onViewSelected(QUuid viewID, QStringList /*targetItems*/, qint32 /*opCode*/)
{
    m_currentView = viewID;
    currentViewChanged();
}

// Who takes the drag depends on the point, so it is decided with each move.
void Host::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(event->mimeData()->hasUrls());
}

// A handler says whether it wants the data only when a drag enters.
void Host::dragMoveEvent(QDragMoveEvent* event)
{
    QDragEnterEvent enter(event->position().toPoint(), event->possibleActions(), event->mimeData(),
                          event->buttons(), event->modifiers());
    if (offer(enter))
        acceptAsCopy(*event);
    else
        event->ignore();
}

void Host::dropEvent(QDropEvent* event)
{
    event->setAccepted(offer(*event));
}

// A handler takes an event by filtering it out, and may leave accepting it to the host.
bool Host::offer(QDropEvent& event)
{
    for (const QUuid& owner : dropCandidates(event.position().toPoint())) {
        QObject* handler = m_dropHandlers.value(owner);
        acceptAsCopy(event);
        if (handler && handler->eventFilter(this, &event) && event.isAccepted())
            return true;
    }
    return false;
}

} // namespace hosts
