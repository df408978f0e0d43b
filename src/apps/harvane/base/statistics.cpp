#include "harvane/base/statistics.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"

#include <QDate>
#include <QThreadPool>
#include <QtConcurrent>

namespace harvane {

bool dumpStatistics = false;

QellStatistics::~QellStatistics()
{
    m_watcher.waitForFinished();
}

void QellStatistics::storeValuesAsync(const QString& event, const QString& group,
                                      const QList<pormica_value>& values)
{
    QThreadPool::globalInstance()->start(
        [event, group, values] { storeValues(event, group, values); });
}

void QellStatistics::storeValues(const QString& event, const QString& group,
                                 const QList<pormica_value>& values)
{
    QellSettings* settings = QellUtil::settings();
    if (!settings)
        return;
    const QString permission =
        settings->values(QLatin1String(kPormica), QLatin1String(kEnablePormica));
    if (permission.toInt() != 1)
        return;
    StatisticsStoreValues(event, group, values, dumpStatistics);
}

bool QellStatistics::send()
{
    return StatisticsSend() == 0;
}

void QellStatistics::sendAsync()
{
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this,
            &QellStatistics::onSendStatisticsDone, Qt::UniqueConnection);
    m_watcher.setFuture(QtConcurrent::run(&QellStatistics::send));
}

void QellStatistics::onSendStatisticsDone()
{
    disconnect(&m_watcher, &QFutureWatcher<bool>::finished, this,
               &QellStatistics::onSendStatisticsDone);
    const bool sent = m_watcher.result();
    if (QellSettings* settings = QellUtil::settings(); sent && settings) {
        settings->setValue(QLatin1String(kPormica), QLatin1String(kLastSend),
                           QString::number(QDate::currentDate().toJulianDay()));
    }
}

} // namespace harvane
