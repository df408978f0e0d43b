#pragma once

// The properties of one object of the store, by property identifier, with the value's own type.
// Texts are kept wide whatever type they were set with; binaries as bytes.

#include "mapi/api/tags.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>

namespace mapistore {

using mapi::ULONG;

/// 100-nanosecond intervals since 1601, as FILETIME holds them.
struct FileTime
{
    std::int64_t ticks = 0;
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

using Value = std::variant<std::int16_t, std::int32_t, bool, double, FileTime, QString, QByteArray,
                           std::int64_t, QList<std::int32_t>, QStringList, QList<QByteArray>>;

/// A value and the property type it is stored under (texts always under PT_UNICODE).
struct Property
{
    ULONG type = mapi::PT_NULL;
    Value value;
    friend bool operator==(const Property&, const Property&) = default;
};

/// The value that a property type holds; none for a type the store does not keep.
bool isStoredType(ULONG type);
/// PT_STRING8 becomes PT_UNICODE, PT_MV_STRING8 PT_MV_UNICODE; others stay.
ULONG storedType(ULONG type);

/// How a property of a dump's form reads under the store's own key.
enum class PropertyReading {
    Read,
    /// The key names no property of a type that the store keeps.
    UnknownKey,
    /// The key does; the value does not fit its type.
    UnfitValue,
};

class PropertyBag
{
public:
    bool contains(ULONG id) const { return m_properties.count(id) != 0; }
    const Property* find(ULONG id) const;
    void set(ULONG id, Property property);
    void remove(ULONG id);
    /// A property whose stored value does not fit its type, as a damaged item holds one: it
    /// answers that its data is corrupt and keeps its stored form until it is set again.
    bool isDamaged(ULONG id) const;
    const std::map<ULONG, Property>& all() const { return m_properties; }
    bool isEmpty() const { return m_properties.empty(); }

    // Shorthands for the store's own properties.
    void setText(ULONG tag, const QString& text);
    void setLong(ULONG tag, std::int32_t number);
    void setBoolean(ULONG tag, bool flag);
    void setBinary(ULONG tag, const QByteArray& bytes);
    void setTime(ULONG tag, FileTime time);
    QString text(ULONG tag) const;
    std::optional<std::int32_t> number(ULONG tag) const;
    QByteArray binary(ULONG tag) const;
    std::optional<FileTime> time(ULONG tag) const;

    /// Keys are the four hexadecimal digits of the identifier and of the type ("0037001F").
    QJsonObject toJson() const;
    /// None when a key does not name a property the store keeps; a value that does not fit its
    /// type makes its property damaged.
    static std::optional<PropertyBag> fromJson(const QJsonObject& object);
    /// How one property of `fromJson`'s form reads, for a caller that refuses a damaged one.
    static PropertyReading readingOf(const QString& key, const QJsonValue& value);

    friend bool operator==(const PropertyBag&, const PropertyBag&) = default;

private:
    std::map<ULONG, Property> m_properties;
    /// The damaged properties' stored forms, by key.
    std::map<ULONG, std::pair<QString, QJsonValue>> m_damaged;
};

/// The time now, as FileTime.
FileTime currentFileTime();
FileTime fileTimeOfUnixMilliseconds(std::int64_t milliseconds);
/// "2026-12-29T14:00:00.0000000Z", and back from that form or one whose fraction of a second
/// has fewer digits or none, as "2026-12-29T14:00:00Z" (none for another form).
QString formatFileTime(FileTime time);
std::optional<FileTime> parseFileTime(const QString& text);

} // namespace mapistore
