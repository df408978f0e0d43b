#pragma once

// Between the layer's records and Qt's types.

#include "phone/api/files.h"
#include "phone/api/items.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace phone {

/// Valid while `text` is unchanged; a temporary lasts to the end of the call that it is passed to.
inline const char16_t* wide(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

/// Null gives an empty text. Every unit is kept, also one that looks like a byte-order mark.
inline QString fromWide(const char16_t* text)
{
    return QStringView(text).toString();
}

inline const std::uint8_t* bytesOf(QByteArrayView bytes)
{
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

inline QByteArray fromBytes(const std::uint8_t* data, std::size_t length)
{
    return data ? QByteArray(reinterpret_cast<const char*>(data), qsizetype(length)) : QByteArray();
}

inline QByteArray uidOf(const CA_ITEM_ID& id)
{
    return fromBytes(id.uid, id.uidLength);
}

/// An id that points into `uid`; with an empty one, the id of an item that is to be added.
inline CA_ITEM_ID itemId(QByteArrayView uid, std::uint32_t folderId = 0)
{
    return {.folderId = folderId,
            .uidLength = std::uint32_t(uid.size()),
            .uid = uid.isEmpty() ? nullptr : bytesOf(uid)};
}

/// The date and time as they stand, with no change of zone; an invalid one gives an empty record.
inline CA_DATE_RECORD toDateRecord(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    const QDate date = moment.date();
    const QTime time = moment.time();
    return {.year = std::uint16_t(date.year()),
            .month = std::uint8_t(date.month()),
            .day = std::uint8_t(date.day()),
            .hour = std::uint8_t(time.hour()),
            .minute = std::uint8_t(time.minute()),
            .second = std::uint8_t(time.second())};
}

/// The record read as a time of `zone`; an empty one gives an invalid value.
inline QDateTime fromDateRecord(const CA_DATE_RECORD& record, Qt::TimeSpec zone = Qt::UTC)
{
    if (record.isEmpty())
        return {};
    return {QDate(record.year, record.month, record.day),
            QTime(record.hour, record.minute, record.second), zone};
}

inline constexpr std::int64_t kFileTimeTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kMillisecondsFrom1601To1970 = 11'644'473'600'000;

/// As local time; 0 gives an invalid value.
inline QDateTime fromFileTime(FileTime time)
{
    if (time == 0)
        return {};
    const auto milliseconds = std::int64_t(time / kFileTimeTicksPerMillisecond);
    return QDateTime::fromMSecsSinceEpoch(milliseconds - kMillisecondsFrom1601To1970);
}

inline FileTime toFileTime(const QDateTime& moment)
{
    if (!moment.isValid())
        return 0;
    return FileTime(moment.toMSecsSinceEpoch() + kMillisecondsFrom1601To1970)
           * kFileTimeTicksPerMillisecond;
}

} // namespace phone
