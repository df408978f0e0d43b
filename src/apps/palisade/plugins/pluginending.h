#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>

#include <chrono>

class IPluginInitialize;

/// The plug-ins' end of their background work, once the main window has closed: each is asked to
/// begin it (`IPluginInitialize::beginEnd`) and `ended` follows, once, when every one that asked
/// for time has told its end, or when `kGrace` has passed, so that a plug-in that never tells it
/// keeps neither the window's deletion nor the process waiting.
class CPluginEnding : public QObject
{
    Q_OBJECT

public:
    /// Longer than a plug-in's own grace for its threads.
    static constexpr std::chrono::milliseconds kGrace{5000};

    struct Plugin
    {
        QObject* object;
        IPluginInitialize* plugin;
    };

    /// Asks each plug-in to begin its end, in the order given. Only the first call counts.
    void begin(const QList<Plugin>& plugins);

signals:
    /// Never from within `begin`.
    void ended();

private slots:
    /// A plug-in's signal `ended()`, which may come from within its `beginEnd`.
    void onEnded();

private:
    void endWhenNoneIsLeft();
    void end();

    enum class State { Idle, Asking, Waiting, Ended };
    State m_state = State::Idle;
    /// Those that asked for time and have not told their end yet.
    QSet<QObject*> m_waitingFor;
    QTimer m_grace;
};
