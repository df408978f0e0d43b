#pragma once

#include <QMutex>
#include <QString>

namespace harvane {

/// A count of one kind of event in a launcher's run, whose ids are a prefix and the count
/// from 0.
class QellEventCounter
{
public:
    QString nextId(const char* prefix)
    {
        QMutexLocker locker(&m_mutex);
        ++m_count;
        return QLatin1String(prefix) + QString::number(m_count);
    }

private:
    QMutex m_mutex;
    qint32 m_count = -1;
};

} // namespace harvane
