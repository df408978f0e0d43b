#pragma once

#include "pormica/pormica.h"

#include <QFutureWatcher>
#include <QObject>

namespace harvane {

/// Set by the launcher's switch that makes the statistics library dump what it keeps.
extern bool dumpStatistics;

/// The launcher's front to the statistics library: events are kept only when the user allowed
/// it, and every call of the library runs on a worker, so that the caller never waits.
class QellStatistics : public QObject
{
    Q_OBJECT

public:
    QellStatistics() = default;
    ~QellStatistics() override;

    /// Keeps the event on a worker; returns at once.
    void storeValuesAsync(const QString& event, const QString& group,
                          const QList<pormica_value>& values);
    /// Keeps the event when the settings' "EnablePormica" reads as 1.
    static void storeValues(const QString& event, const QString& group,
                            const QList<pormica_value>& values);

    /// True when the library sent what it keeps.
    static bool send();
    /// Sends on a worker; a success is remembered as the day of the last send.
    void sendAsync();

signals:
    void sendStatisticsDone(bool success);

public slots:
    void onSendStatisticsDone();

private:
    QFutureWatcher<bool> m_watcher;
};

} // namespace harvane
