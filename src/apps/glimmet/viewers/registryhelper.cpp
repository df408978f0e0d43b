/*
 * Wraps the platform's registry for reading and writing single values and for searching subkeys.
 * The reads check kind and size first and touch the caller's output only on success, so a default
 * set beforehand survives a failed read. FindSubKey builds on ReadString and therefore shares its
 * length limit.
 */
#include "glimmet/viewers/registryhelper.h"

#include <QtEndian>

namespace glimmet {

namespace {

QString keyPath(const QString& key, const QString& manufacturer)
{
    // Each "%ws" in the key is replaced; without a manufacturer the key stays as it is.
    QString path = key;
    if (!manufacturer.isEmpty())
        path.replace(u"%ws"_qs, manufacturer);
    return path;
}

/// The bytes of a stored value, as the store keeps each kind; none for a kind it does not know.
std::optional<QByteArray> storedBytes(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        // The text "ab" gives (2 + 1) * 2 = 6 bytes.
        const QString text = value.toString();
        // The terminator is part of a stored text.
        return QByteArray(reinterpret_cast<const char*>(text.utf16()),
                          (text.size() + 1) * qsizetype(sizeof(char16_t)));
    }
    case QMetaType::UInt: {
        QByteArray bytes(sizeof(std::uint32_t), Qt::Uninitialized);
        qToLittleEndian(value.toUInt(), bytes.data());
        return bytes;
    }
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        return std::nullopt;
    }
}

bool holdsMatches(const QString& text, const CRegistry::SubKeySearch& search)
{
    const QString lower = text.toLower();
    return lower.contains(search.firstMatch.toLower())
           && (search.secondMatch.isEmpty() || lower.contains(search.secondMatch.toLower()));
}

} // namespace

bool CRegistry::ReadString(const platform::Registry& part, const QString& key, const QString& name,
                           QString& text, const QString& manufacturer)
{
    const std::optional<QString> value = part.string(keyPath(key, manufacturer), name);
    // A text of 129 code units still passes, one of 130 counts as missing.
    if (!value || value->size() > kMaximumLength)
        return false;
    text = *value;
    return true;
}

bool CRegistry::ReadValue(const platform::Registry& part, const QString& key, const QString& name,
                          QByteArray& bytes, const QString& manufacturer)
{
    const std::optional<QByteArray> stored =
        storedBytes(part.value(keyPath(key, manufacturer), name));
    // The limit includes a text's terminator: 129 code units give (129 + 1) * 2 = 260 bytes and
    // just fit.
    if (!stored || stored->size() > kMaximumBytes)
        return false;
    bytes = *stored;
    return true;
}

bool CRegistry::WriteDWord(const platform::Registry& part, const QString& key, const QString& name,
                           std::uint32_t value)
{
    // The key is tested first, so nothing is written when it is missing.
    return part.hasKey(key) && part.setNumber(key, name, value);
}

bool CRegistry::FindSubKey(const platform::Registry& part, const QString& key,
                           const SubKeySearch& search, QString& value, QString& secondValue,
                           const QString& manufacturer)
{
    const QString path = keyPath(key, manufacturer);
    for (const QString& subkey : part.subkeys(path)) {
        QString place = path + u'\\' + subkey;
        if (!search.subKeyName.isEmpty())
            place += u'\\' + search.subKeyName;
        if (!part.hasKey(place))
            continue;
        QString found;
        // The manufacturer is already in the path here, so it is not passed on. A value that
        // cannot be read passes the subkey over like one that does not match.
        if (!ReadString(part, place, search.valueName, found) || !holdsMatches(found, search))
            continue;
        value = found;
        // The second value is optional: if it cannot be read, the caller's text stays and the
        // search still succeeds.
        if (!search.secondValueName.isEmpty())
            ReadString(part, place, search.secondValueName, secondValue);
        return true;
    }
    return false;
}

} // namespace glimmet
