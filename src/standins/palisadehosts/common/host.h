#pragma once

#include "viewapi/constants.h"
#include "viewapi/controlhosting.h"
#include "viewapi/dragdropregistering.h"
#include "viewapi/pluginwithoutlifecycle.h"

#include <QFrame>
#include <QMap>
#include <QPointer>

class QDropEvent;

namespace hosts {

/// What both hosts are: a widget of the left column that keeps the views' controls and lets their
/// drop handlers filter what is dragged onto it.
class Host : public QFrame,
             public viewapi::PluginWithoutLifeCycle,
             public IControlHosting,
             public IDragDropRegistering
{
    Q_OBJECT
    Q_INTERFACES(IPluginInitialize IControlHosting IDragDropRegistering)

public:
    QWidget* getPluginWidget() override { return this; }
    qint32 getPluginCategory(QString&) override { return viewapi::pluginCategory(m_kind); }

    qint32 hostControl(QWidget* control, QUuid ownerId, qint32 kind) override;
    QObject* releaseControl(qint32 handle) override;

    bool registerHandler(QObject* handler, QUuid ownerId) override;
    void unregisterHandler(QUuid ownerId) override;

signals:
    void viewSelected(QUuid viewID, QStringList targetItems, qint32 opCode);

public slots:
    void onViewSelected(QUuid viewID, QStringList targetItems, qint32 opCode);

protected:
    Host(QUuid id, viewapi::PluginKind kind);

    QUuid currentView() const { return m_currentView; }
    QList<QUuid> dropOwners() const { return m_dropHandlers.keys(); }

    virtual void placeControl(QWidget* control, QUuid ownerId) = 0;
    /// The views whose handlers are asked, in this order, about a drag at that point.
    virtual QList<QUuid> dropCandidates(QPoint position) const = 0;
    virtual void currentViewChanged() {}

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool offer(QDropEvent& event);

    viewapi::PluginKind m_kind;
    QUuid m_currentView;
    /// A handle is an index.
    QList<QPointer<QWidget>> m_controls;
    QMap<QUuid, QPointer<QObject>> m_dropHandlers;
};

} // namespace hosts
