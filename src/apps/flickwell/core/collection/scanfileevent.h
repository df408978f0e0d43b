#pragma once

#include <QEvent>
#include <QString>
#include <QUuid>

namespace flickwell {

/// What the scan and duration threads tell their parent.
class QScanFileEvent : public QEvent
{
public:
    static constexpr Type ScanCompleted = Type(User);
    /// With the file's path and its duration.
    static constexpr Type VideoFound = Type(User + 1);
    /// With the file's name, its duration and its record's uuid; the last has the value kEnd.
    static constexpr Type DurationRead = Type(User + 2);
    static constexpr int kEnd = -1;

    QScanFileEvent(Type type, QString text = {}, int value = 0, QUuid uuid = {})
        : QEvent(type)
        , m_text(std::move(text))
        , m_value(value)
        , m_uuid(uuid)
    {}

    const QString& text() const { return m_text; }
    /// In seconds.
    int value() const { return m_value; }
    QUuid uuid() const { return m_uuid; }

private:
    QString m_text;
    int m_value;
    QUuid m_uuid;
};

} // namespace flickwell
