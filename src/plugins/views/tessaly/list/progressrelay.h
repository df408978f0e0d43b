#pragma once

#include "tessaly/list/pacedtimer.h"

#include <QObject>
#include <QString>

#include <optional>

/// Passes the steps of a folder load on to the frame at a rate that a person can follow. A load
/// reports a step for every message it reads, tens of thousands of them, and the frame repaints
/// its progress bar for each one it gets. A step that repeats the last one passed on is dropped;
/// the others go out in the next turn of the event loop, at most one every `kIntervalMs`, and
/// each gives way to a later one that comes meanwhile.
class CProgressRelay : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 100;

    explicit CProgressRelay(QObject* parent = nullptr);

    /// A new run: any step may follow.
    void Begin();
    void Step(qint32 current, qint32 total, const QString& label);
    /// The run is over: a step that still waits is dropped.
    void End();

signals:
    void stepRelayed(qint32 current, qint32 total, QString label);

private:
    struct Progress
    {
        qint32 current = 0;
        qint32 total = 0;
        QString label;
        bool operator==(const Progress&) const = default;
    };

    void relayWaiting();

    std::optional<Progress> m_last;
    std::optional<Progress> m_waiting;
    CPacedTimer m_pacer;
};
