#include "palisade/plugins/pluginending.h"

#include "palisade/plugins/connectbyname.h"
#include "viewapi/plugininitialize.h"

using palisade::connectByName;

void CPluginEnding::begin(const QList<Plugin>& plugins)
{
    if (m_state != State::Idle)
        return;
    m_state = State::Asking;
    for (const Plugin& plugin : plugins) {
        // Listening before asking: a plug-in may tell its end from within the call. One that asks
        // for time but has no `ended()` to tell its end with is not waited for.
        const bool listening = connectByName(plugin.object, "ended()", this, "onEnded()");
        if (listening)
            m_waitingFor.insert(plugin.object);
        if (!plugin.plugin->beginEnd())
            m_waitingFor.remove(plugin.object);
    }
    m_state = State::Waiting;
    m_grace.setSingleShot(true);
    // A coarse timer may fire a twentieth early.
    m_grace.setTimerType(Qt::PreciseTimer);
    connect(&m_grace, &QTimer::timeout, this, &CPluginEnding::end);
    m_grace.start(kGrace);
    // Not from within this call, whose caller may still be working on the plug-ins.
    QMetaObject::invokeMethod(this, &CPluginEnding::endWhenNoneIsLeft, Qt::QueuedConnection);
}

void CPluginEnding::onEnded()
{
    m_waitingFor.remove(sender());
    if (m_state == State::Waiting)
        endWhenNoneIsLeft();
}

void CPluginEnding::endWhenNoneIsLeft()
{
    if (m_waitingFor.isEmpty())
        end();
}

void CPluginEnding::end()
{
    if (m_state == State::Ended)
        return;
    m_state = State::Ended;
    m_grace.stop();
    m_waitingFor.clear();
    emit ended();
}
