/*
 * Turns the bytes of a transform's summary information into a TransformSummary, and tests a
 * package against one. readTransformSummary has readPropertySet gather the number and text
 * properties by id, then splits platform, revision and flags into the base package's identity and
 * two sets of bits. unmetCondition lets the validation bits choose which parts of that identity to
 * compare, and answers with the first mismatch. Numbers are read through littleEndian, which
 * checks bounds, so a truncated stream gives no value instead of a read past its end.
 */
#include "platform/msi/transformsummary.h"

#include "platform/codepage.h"

#include <QHash>
#include <QStringList>

#include <variant>

namespace platform::msi {
namespace {

/// The properties of summary information that a transform uses.
constexpr std::uint32_t kCodePage = 1;
constexpr std::uint32_t kPlatformAndLanguage = 7;
constexpr std::uint32_t kRevision = 9;
constexpr std::uint32_t kFlags = 16;

/// The types of property values that they take.
constexpr std::uint32_t kShortNumber = 2;
constexpr std::uint32_t kLongNumber = 3;
constexpr std::uint32_t kText = 30;

constexpr qsizetype kHeaderSize = 28;
constexpr qsizetype kSectionListEntry = 20;
constexpr std::uint16_t kByteOrderMark = 0xFFFE;

/// The length of a product code in braces.
constexpr qsizetype kCodeLength = 38;

using PropertyValue = std::variant<std::int32_t, QByteArray>;

// The unsigned number in the `size` bytes from `offset`, lowest byte first, or none when they do
// not all lie in `bytes`. It is built from the last byte down: the bytes 1A 02 give 0x02, then
// 0x021A.
std::optional<std::uint32_t> littleEndian(const QByteArray& bytes, qsizetype offset, qsizetype size)
{
    if (offset < 0 || size > bytes.size() - offset)
        return std::nullopt;
    std::uint32_t value = 0;
    for (qsizetype index = size - 1; index >= 0; --index)
        value = (value << 8) | std::uint8_t(bytes[offset + index]);
    return value;
}

// The value at `offset`, a type of four bytes followed by its data; none for a type other than the
// three above or for data cut short.
std::optional<PropertyValue> propertyValue(const QByteArray& bytes, qsizetype offset)
{
    const std::optional<std::uint32_t> type = littleEndian(bytes, offset, 4);
    if (!type)
        return std::nullopt;
    if (*type == kShortNumber) {
        // The sign of the 16 bits is kept, so a stored 0xFDE9 comes out as -535.
        if (const auto value = littleEndian(bytes, offset + 4, 2))
            return PropertyValue(std::int32_t(std::int16_t(*value)));
    } else if (*type == kLongNumber) {
        if (const auto value = littleEndian(bytes, offset + 4, 4))
            return PropertyValue(std::int32_t(*value));
    } else if (*type == kText) {
        const std::optional<std::uint32_t> length = littleEndian(bytes, offset + 4, 4);
        // The length was read, so the stream reaches at least offset + 8 and the subtraction
        // cannot go below 0.
        if (length && *length <= std::uint32_t(bytes.size() - offset - 8)) {
            QByteArray text = bytes.mid(offset + 8, qsizetype(*length));
            if (const qsizetype end = text.indexOf('\0'); end >= 0)
                text.truncate(end);
            return PropertyValue(text);
        }
    }
    return std::nullopt;
}

/// The properties of the first section, by their ids; none when the set cannot be read.
std::optional<QHash<std::uint32_t, PropertyValue>> readPropertySet(const QByteArray& bytes)
{
    const std::optional<std::uint32_t> order = littleEndian(bytes, 0, 2);
    const std::optional<std::uint32_t> sections = littleEndian(bytes, 24, 4);
    // An order that could not be read fails here too, as an empty optional differs from any value.
    if (order != kByteOrderMark || !sections || *sections == 0)
        return std::nullopt;
    const std::optional<std::uint32_t> start = littleEndian(bytes, kHeaderSize + 16, 4);
    if (!start || *start < kHeaderSize + kSectionListEntry)
        return std::nullopt;
    const qsizetype section = qsizetype(*start);
    const std::optional<std::uint32_t> count = littleEndian(bytes, section + 4, 4);
    // An entry of the list takes 8 bytes, so a larger count cannot fit and is refused before the
    // loop: 80 bytes allow at most 10.
    if (!count || *count > std::uint32_t(bytes.size()) / 8)
        return std::nullopt;
    QHash<std::uint32_t, PropertyValue> properties;
    for (std::uint32_t index = 0; index < *count; ++index) {
        const qsizetype entry = section + 8 + 8 * qsizetype(index);
        const std::optional<std::uint32_t> id = littleEndian(bytes, entry, 4);
        const std::optional<std::uint32_t> offset = littleEndian(bytes, entry + 4, 4);
        if (!id || !offset)
            return std::nullopt;
        // A value that cannot be read is skipped and the others are kept, while an entry cut short
        // above fails the whole set. Of readable values with the same id, the last stays.
        if (const auto value = propertyValue(bytes, section + qsizetype(*offset)))
            properties.insert(*id, *value);
    }
    return properties;
}

/// A version's first `parts` numbers.
QList<int> versionParts(const QString& version, int parts)
{
    // A part that is missing or no number counts as 0, so the list has `parts` numbers: "10.2" for
    // 3 parts gives 10, 2, 0.
    QList<int> numbers;
    const QStringList pieces = version.split(u'.');
    for (int index = 0; index < parts; ++index)
        numbers.append(index < pieces.size() ? pieces[index].trimmed().toInt() : 0);
    return numbers;
}

/// How many parts of the version the transform compares; 0 for none.
int comparedParts(std::uint16_t validation)
{
    // The finest comparison is looked for first, so it wins when several bits are set.
    if (validation & TransformSummary::UpdateVersion)
        return 3;
    if (validation & TransformSummary::MinorVersion)
        return 2;
    if (validation & TransformSummary::MajorVersion)
        return 1;
    return 0;
}

/// Whether the package's version stands to the transform's as the transform asks; the versions
/// are to be equal when it names no comparison.
bool versionHolds(std::uint16_t validation, const QList<int>& package, const QList<int>& base)
{
    // Lists compare number by number, so 1.9 is less than 1.10. When several bits are set, the
    // first tested here decides.
    if (validation & TransformSummary::VersionLess)
        return package < base;
    if (validation & TransformSummary::VersionLessOrEqual)
        return package <= base;
    if (validation & TransformSummary::VersionGreaterOrEqual)
        return package >= base;
    if (validation & TransformSummary::VersionGreater)
        return package > base;
    return package == base;
}

// An empty name in the transform fits any package; case does not matter.
bool sameName(const QString& transform, const QString& package)
{
    return transform.isEmpty() || transform.compare(package, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<TransformSummary> readTransformSummary(const QByteArray& stream)
{
    const std::optional<QHash<std::uint32_t, PropertyValue>> properties = readPropertySet(stream);
    if (!properties)
        return std::nullopt;
    const PropertyValue codePage = properties->value(kCodePage, std::int32_t(kSystemCodePage));
    // The cast undoes the sign of a short number: -535 becomes 65001 again. A code page stored as
    // text falls back to the system's.
    const QByteArray charset =
        charsetOfCodePage(std::holds_alternative<std::int32_t>(codePage)
                              ? int(std::uint16_t(std::get<std::int32_t>(codePage)))
                              : kSystemCodePage);
    // A missing property reads as empty text, but one that holds a number gives none, which makes
    // the whole summary unreadable.
    auto text = [&](std::uint32_t id) -> std::optional<QString> {
        const PropertyValue value = properties->value(id, QByteArray());
        if (!std::holds_alternative<QByteArray>(value))
            return std::nullopt;
        return decodeText(std::get<QByteArray>(value), charset);
    };
    const std::optional<QString> platformAndLanguage = text(kPlatformAndLanguage);
    const std::optional<QString> revision = text(kRevision);
    if (!platformAndLanguage || !revision)
        return std::nullopt;

    TransformSummary summary;
    // "Intel;1033" gives the platform "Intel" and the language "1033"; without a semicolon the
    // language is empty.
    summary.base.platform = platformAndLanguage->section(u';', 0, 0).trimmed();
    summary.base.language = platformAndLanguage->section(u';', 1).trimmed();
    // The product code and version of the package that the transform was made from, those of the
    // package that it makes, and the upgrade code.
    const QStringList parts = revision->split(u';');
    // Missing parts come out as empty strings here, not as a failure.
    summary.base.productCode = parts.value(0).left(kCodeLength).toUpper();
    summary.base.version = parts.value(0).mid(kCodeLength);
    summary.base.upgradeCode = parts.value(2).toUpper();
    const PropertyValue flags = properties->value(kFlags, std::int32_t(0));
    if (const std::int32_t* number = std::get_if<std::int32_t>(&flags)) {
        // The high half holds the conditions, the low half the conflicts let pass: 0x00090001 asks
        // for Language and MajorVersion and suppresses AddExistingRow. Without a number both stay
        // 0, and no condition is checked.
        summary.validation = std::uint16_t(std::uint32_t(*number) >> 16);
        summary.suppressed = std::uint16_t(std::uint32_t(*number) & 0xFFFF);
    }
    return summary;
}

QString unmetCondition(const TransformSummary& summary, const PackageIdentity& package)
{
    const std::uint16_t validation = summary.validation;
    // A base language that is empty or 0 fits any package.
    if ((validation & TransformSummary::Language) && summary.base.language.toInt() != 0
        && summary.base.language.toInt() != package.language.toInt())
        return QStringLiteral("it is made for the language %1, the package is in %2")
            .arg(summary.base.language, package.language);
    if ((validation & TransformSummary::Product)
        && summary.base.productCode.compare(package.productCode, Qt::CaseInsensitive) != 0)
        return QStringLiteral("it is made for the product %1, the package is %2")
            .arg(summary.base.productCode, package.productCode);
    if ((validation & TransformSummary::Platform)
        && !sameName(summary.base.platform, package.platform))
        return QStringLiteral("it is made for the platform %1, the package for %2")
            .arg(summary.base.platform, package.platform);
    if ((validation & TransformSummary::UpgradeCode)
        && summary.base.upgradeCode.compare(package.upgradeCode, Qt::CaseInsensitive) != 0)
        return QStringLiteral("it is made for the upgrade code %1, the package has %2")
            .arg(summary.base.upgradeCode, package.upgradeCode);
    // Without a bit for the parts to compare, the version is not looked at, even if a comparison
    // bit is set. With MinorVersion and VersionGreaterOrEqual, a package 1.2.3 meets a base of
    // 1.2.7, as both are cut to 1, 2.
    if (const int parts = comparedParts(validation);
        parts > 0
        && !versionHolds(validation, versionParts(package.version, parts),
                         versionParts(summary.base.version, parts)))
        return QStringLiteral("it is made for the version %1, the package has %2")
            .arg(summary.base.version, package.version);
    return {};
}

} // namespace platform::msi
