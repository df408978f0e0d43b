/*
 * Keeps an object's properties as typed values and turns them into JSON and back. Writing goes
 * from toJson through keyOf and jsonOf; reading goes from fromJson through storedKey and
 * valueOfJson. A value that does not fit its key's type is set aside in its stored form, and
 * toJson writes it out again untouched. The typed getters check a property's type before they take
 * its value. The conversions of moments at the end serve the time properties and count in UTC.
 */
#include "propertybag.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace mapistore {

namespace {

/// Ticks between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000;
constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kTicksPerSecond = 10000000;

QString keyOf(ULONG id, ULONG type)
{
    return u"%1%2"_qs.arg(id, 4, 16, QChar(u'0')).arg(type, 4, 16, QChar(u'0')).toUpper();
}

// The upper four digits are the identifier and the lower four the type: "0037001F" gives 0x0037
// and 0x001F. The length is checked as well because toUInt would also take a shorter text such as
// "37001F".
std::optional<std::pair<ULONG, ULONG>> parseKey(const QString& key)
{
    bool ok = false;
    const ULONG tag = key.toUInt(&ok, 16);
    if (!ok || key.size() != 8)
        return std::nullopt;
    return std::pair{mapi::PROP_ID(tag), mapi::PROP_TYPE(tag)};
}

QJsonValue jsonOfBytes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> bytesOfJson(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    // Without the abort option the decoder would skip characters outside the alphabet and return
    // bytes that nobody stored. Empty text still decodes to empty bytes, which the optional tells
    // apart from a failure.
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// The type chooses which alternative is taken from the variant, so the two must agree: std::get
// throws std::bad_variant_access when a property was set with a value of another type. A type
// without a case here becomes JSON null.
QJsonValue jsonOf(const Property& property)
{
    using namespace mapi;
    switch (property.type) {
    case PT_I2:
        return std::get<std::int16_t>(property.value);
    case PT_LONG:
        return std::get<std::int32_t>(property.value);
    case PT_BOOLEAN:
        return std::get<bool>(property.value);
    case PT_DOUBLE:
        return std::get<double>(property.value);
    case PT_SYSTIME:
        return formatFileTime(std::get<FileTime>(property.value));
    case PT_UNICODE:
        return std::get<QString>(property.value);
    case PT_BINARY:
        return jsonOfBytes(std::get<QByteArray>(property.value));
    // Written as text, since a reader that holds JSON numbers as doubles loses digits beyond 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    case PT_I8:
        return QString::number(std::get<std::int64_t>(property.value));
    case PT_MV_LONG: {
        QJsonArray array;
        for (std::int32_t number : std::get<QList<std::int32_t>>(property.value))
            array.append(number);
        return array;
    }
    case PT_MV_UNICODE:
        return QJsonArray::fromStringList(std::get<QStringList>(property.value));
    case PT_MV_BINARY: {
        QJsonArray array;
        for (const QByteArray& bytes : std::get<QList<QByteArray>>(property.value))
            array.append(jsonOfBytes(bytes));
        return array;
    }
    }
    return {};
}

// Takes whole numbers only. For PT_LONG both the signed and the unsigned spelling of 32 bits are
// accepted: 4294967295 and -1 both give -1. PT_I2 has no unsigned spelling, so 65535 gives none.
std::optional<Value> integerOfJson(const QJsonValue& json, ULONG type)
{
    if (!json.isDouble())
        return std::nullopt;
    const double number = json.toDouble();
    // The range test is negated as a whole so that NaN, which fails every comparison, is refused
    // too.
    if (!(number >= -2147483648.0 && number <= 4294967295.0) || number != std::floor(number))
        return std::nullopt;
    if (type == mapi::PT_I2 && number >= -32768 && number <= 32767)
        return Value(std::int16_t(number));
    // The detour through 64 bits and then unsigned 32 bits is needed because converting a double
    // outside the range of int32 directly is undefined.
    if (type == mapi::PT_LONG)
        return Value(std::int32_t(std::uint32_t(std::int64_t(number))));
    return std::nullopt;
}

// One element that does not fit refuses the whole list, while an empty array gives an empty list
// of the asked type. A type other than the two named in the loop is read as binaries, so callers
// must pass a list type.
std::optional<Value> listOfJson(const QJsonValue& json, ULONG type)
{
    if (!json.isArray())
        return std::nullopt;
    const QJsonArray array = json.toArray();
    QList<std::int32_t> numbers;
    QStringList texts;
    QList<QByteArray> binaries;
    for (const QJsonValue& element : array) {
        if (type == mapi::PT_MV_LONG) {
            std::optional<Value> number = integerOfJson(element, mapi::PT_LONG);
            if (!number)
                return std::nullopt;
            numbers.append(std::get<std::int32_t>(*number));
        } else if (type == mapi::PT_MV_UNICODE) {
            if (!element.isString())
                return std::nullopt;
            texts.append(element.toString());
        } else {
            std::optional<QByteArray> bytes = bytesOfJson(element);
            if (!bytes)
                return std::nullopt;
            binaries.append(*bytes);
        }
    }
    if (type == mapi::PT_MV_LONG)
        return Value(numbers);
    if (type == mapi::PT_MV_UNICODE)
        return Value(texts);
    return Value(binaries);
}

std::optional<Value> valueOfJson(const QJsonValue& json, ULONG type)
{
    using namespace mapi;
    switch (type) {
    case PT_I2:
    case PT_LONG:
        return integerOfJson(json, type);
    case PT_BOOLEAN:
        return json.isBool() ? std::optional<Value>(json.toBool()) : std::nullopt;
    case PT_DOUBLE:
        return json.isDouble() ? std::optional<Value>(json.toDouble()) : std::nullopt;
    case PT_SYSTIME: {
        // A JSON value that is not a string turns into empty text here, which matches no moment
        // and so gives none.
        std::optional<FileTime> time = parseFileTime(json.toString());
        return time ? std::optional<Value>(*time) : std::nullopt;
    }
    case PT_UNICODE:
        return json.isString() ? std::optional<Value>(json.toString()) : std::nullopt;
    case PT_BINARY: {
        std::optional<QByteArray> bytes = bytesOfJson(json);
        return bytes ? std::optional<Value>(*bytes) : std::nullopt;
    }
    case PT_I8: {
        bool ok = false;
        // Only text is read, as jsonOf writes it; a JSON number gives none, and so do digits that
        // overflow 64 bits.
        const qlonglong number = json.toString().toLongLong(&ok);
        return ok ? std::optional<Value>(std::int64_t(number)) : std::nullopt;
    }
    case PT_MV_LONG:
    case PT_MV_UNICODE:
    case PT_MV_BINARY:
        return listOfJson(json, type);
    }
    return std::nullopt;
}

} // namespace

// Asks after the narrow text types are mapped to the wide ones, so PT_STRING8 counts as kept. The
// list must match the cases of jsonOf and valueOfJson: a type added only here would be written as
// null and read back as damaged.
bool isStoredType(ULONG type)
{
    using namespace mapi;
    switch (storedType(type)) {
    case PT_I2:
    case PT_LONG:
    case PT_BOOLEAN:
    case PT_DOUBLE:
    case PT_SYSTIME:
    case PT_UNICODE:
    case PT_BINARY:
    case PT_I8:
    case PT_MV_LONG:
    case PT_MV_UNICODE:
    case PT_MV_BINARY:
        return true;
    }
    return false;
}

ULONG storedType(ULONG type)
{
    if (type == mapi::PT_STRING8)
        return mapi::PT_UNICODE;
    if (type == mapi::PT_MV_STRING8)
        return mapi::PT_MV_UNICODE;
    return type;
}

// The pointer leads into the map: it stays valid while other properties come and go, but not after
// this one is removed. A damaged property is not found here, so null alone does not mean that the
// object has no such property.
const Property* PropertyBag::find(ULONG id) const
{
    const auto found = m_properties.find(id);
    return found == m_properties.end() ? nullptr : &found->second;
}

void PropertyBag::set(ULONG id, Property property)
{
    // The damaged form has to go, or toJson would write it after the new value, under the same key
    // or as a second type of the same identifier.
    m_damaged.erase(id);
    m_properties[id] = std::move(property);
}

void PropertyBag::remove(ULONG id)
{
    m_damaged.erase(id);
    m_properties.erase(id);
}

bool PropertyBag::isDamaged(ULONG id) const
{
    return m_damaged.count(id) != 0;
}

// Of the tag only the identifier counts. The type is fixed by the setter, so a tag that names
// another type is still stored as wide text; the other setters work alike.
void PropertyBag::setText(ULONG tag, const QString& text)
{
    set(mapi::PROP_ID(tag), {mapi::PT_UNICODE, text});
}

void PropertyBag::setLong(ULONG tag, std::int32_t number)
{
    set(mapi::PROP_ID(tag), {mapi::PT_LONG, number});
}

void PropertyBag::setBoolean(ULONG tag, bool flag)
{
    set(mapi::PROP_ID(tag), {mapi::PT_BOOLEAN, flag});
}

void PropertyBag::setBinary(ULONG tag, const QByteArray& bytes)
{
    set(mapi::PROP_ID(tag), {mapi::PT_BINARY, bytes});
}

void PropertyBag::setTime(ULONG tag, FileTime time)
{
    set(mapi::PROP_ID(tag), {mapi::PT_SYSTIME, time});
}

// Empty text stands for a missing property, one of another type and one that is really empty; use
// find to tell them apart.
QString PropertyBag::text(ULONG tag) const
{
    const Property* property = find(mapi::PROP_ID(tag));
    return property && property->type == mapi::PT_UNICODE ? std::get<QString>(property->value)
                                                          : QString();
}

std::optional<std::int32_t> PropertyBag::number(ULONG tag) const
{
    const Property* property = find(mapi::PROP_ID(tag));
    if (!property || property->type != mapi::PT_LONG)
        return std::nullopt;
    return std::get<std::int32_t>(property->value);
}

QByteArray PropertyBag::binary(ULONG tag) const
{
    const Property* property = find(mapi::PROP_ID(tag));
    return property && property->type == mapi::PT_BINARY ? std::get<QByteArray>(property->value)
                                                         : QByteArray();
}

std::optional<FileTime> PropertyBag::time(ULONG tag) const
{
    const Property* property = find(mapi::PROP_ID(tag));
    if (!property || property->type != mapi::PT_SYSTIME)
        return std::nullopt;
    return std::get<FileTime>(property->value);
}

QJsonObject PropertyBag::toJson() const
{
    QJsonObject object;
    for (const auto& [id, property] : m_properties)
        object.insert(keyOf(id, property.type), jsonOf(property));
    // The key is written as it was read, not rebuilt with keyOf, since no typed value exists for
    // it.
    for (const auto& [id, stored] : m_damaged)
        object.insert(stored.first, stored.second);
    return object;
}

namespace {

/// The identifier and type of a key that names a property of a type that the store keeps.
std::optional<std::pair<ULONG, ULONG>> storedKey(const QString& text)
{
    const auto key = parseKey(text);
    // The second test refuses the narrow text types, which isStoredType lets through: "0037001E"
    // is no key of the store, "0037001F" is.
    if (!key || !isStoredType(key->second) || storedType(key->second) != key->second)
        return std::nullopt;
    return key;
}

} // namespace

// Makes the same two checks as fromJson, so a property that is Read here comes out of fromJson
// undamaged.
PropertyReading PropertyBag::readingOf(const QString& key, const QJsonValue& value)
{
    const auto stored = storedKey(key);
    if (!stored)
        return PropertyReading::UnknownKey;
    return valueOfJson(value, stored->second) ? PropertyReading::Read : PropertyReading::UnfitValue;
}

std::optional<PropertyBag> PropertyBag::fromJson(const QJsonObject& object)
{
    PropertyBag bag;
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const auto key = storedKey(entry.key());
        if (!key)
            return std::nullopt;
        std::optional<Value> value = valueOfJson(entry.value(), key->second);
        if (value)
            bag.set(key->first, {key->second, std::move(*value)});
        else
            bag.m_damaged[key->first] = {entry.key(), entry.value()};
    }
    return bag;
}

FileTime currentFileTime()
{
    return fileTimeOfUnixMilliseconds(QDateTime::currentMSecsSinceEpoch());
}

// One second after the start of 1970, 1000, gives 116444736000000000 + 10000000 =
// 116444736010000000.
FileTime fileTimeOfUnixMilliseconds(std::int64_t milliseconds)
{
    return {kUnixEpochTicks + milliseconds * kTicksPerMillisecond};
}

QString formatFileTime(FileTime time)
{
    const std::int64_t sinceEpoch = time.ticks - kUnixEpochTicks;
    std::int64_t seconds = sinceEpoch / kTicksPerSecond;
    std::int64_t fraction = sinceEpoch % kTicksPerSecond;
    // Division rounds towards zero, so a moment before 1970 leaves a negative fraction. One tick
    // before 1970 gives 0 seconds and -1, corrected to -1 second and 9999999:
    // "1969-12-31T23:59:59.9999999Z".
    if (fraction < 0) {
        fraction += kTicksPerSecond;
        --seconds;
    }
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return moment.toString(u"yyyy-MM-ddTHH:mm:ss"_qs)
           + u".%1Z"_qs.arg(fraction, 7, 10, QChar(u'0'));
}

std::optional<FileTime> parseFileTime(const QString& text)
{
    // "yyyy-MM-ddTHH:mm:ss.fffffffZ", or with fewer digits of a second or none, as a person or
    // another program writes a moment in UTC: "yyyy-MM-ddTHH:mm:ssZ".
    static const QRegularExpression kMoment(
        u"^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2}:\\d{2})(?:\\.(\\d{1,7}))?Z$"_qs);
    const QRegularExpressionMatch match = kMoment.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Read in UTC from the start: read on the PC's clock, a time in the hour that it skips as
    // its summer time begins would be none.
    const QDate day = QDate::fromString(match.captured(1), u"yyyy-MM-dd"_qs);
    const QTime time = QTime::fromString(match.captured(2), u"HH:mm:ss"_qs);
    const QDateTime moment(day, time, QTimeZone::utc());
    // The pattern checks only the shape; a day that does not exist, such as 2026-02-30, is caught
    // here.
    if (!moment.isValid())
        return std::nullopt;
    // Filling up on the right turns the digits into ticks: "5" becomes 5000000, half a second, and
    // a missing fraction becomes 0.
    const std::int64_t fraction = match.captured(3).leftJustified(7, u'0').toLongLong();
    return FileTime{kUnixEpochTicks + moment.toSecsSinceEpoch() * kTicksPerSecond + fraction};
}

} // namespace mapistore
