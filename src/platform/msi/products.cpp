/*
 * Keeps the record of installed products in the machine's registry and answers questions about
 * them. A product has a key of its own with its full record, an entry in the system's list of
 * programs and, where it has an upgrade code, a value under that code which leads back to it.
 * Changes pass through the registry writer, which has the journal keep the old state before it
 * touches anything, while the queries read the registry afresh on each call. Properties set on a
 * product handle live in memory alone and never reach the registry.
 */
#include "platform/msi/products.h"

#include "platform/msi/journal.h"
#include "platform/msi/productdatabase.h"

#include "platform/folders.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cstring>

namespace platform::msi {
namespace {

const QString kProducts =
    QStringLiteral(R"(Software\Microsoft\Windows\CurrentVersion\Installer\Products)");
const QString kUpgradeCodes =
    QStringLiteral(R"(Software\Microsoft\Windows\CurrentVersion\Installer\UpgradeCodes)");
const QString kUninstall = QStringLiteral(R"(Software\Microsoft\Windows\CurrentVersion\Uninstall)");
// A number that grows with each newly recorded product and so gives the order of installation. It
// counts from 1; 0 stands for a product that has none.
const QString kOrderValue = QStringLiteral("Order");

// Lists are stored as one text with an entry on each line, so no entry may hold a line break
// itself.
const QChar kListSeparator = u'\n';

QString listText(const QStringList& list)
{
    return list.join(kListSeparator);
}

// An empty text has to be caught here, since splitting it would give a list with one empty entry
// instead of an empty list.
QStringList textList(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    return text->split(kListSeparator);
}

/// The properties that productInfo() answers, with the value of the record that holds each.
struct InfoProperty
{
    const char* name;
    // A pointer to the member, so that one loop in productInfo() can serve every property without
    // a branch for each.
    QString ProductRecord::*field;
};

// Some fields answer to two names: "VersionString" and "ProductVersion" both give the version.
constexpr InfoProperty kInfoProperties[] = {
    {"VersionString", &ProductRecord::version},
    {"ProductVersion", &ProductRecord::version},
    {"InstalledProductName", &ProductRecord::name},
    {"ProductName", &ProductRecord::name},
    {"Publisher", &ProductRecord::publisher},
    {"Language", &ProductRecord::language},
    {"InstallSource", &ProductRecord::installSource},
    {"InstallLocation", &ProductRecord::installLocation},
    {"LocalPackage", &ProductRecord::localPackage},
    {"PackageName", &ProductRecord::packageName},
    {"InstallDate", &ProductRecord::installDate},
    {"UpgradeCode", &ProductRecord::upgradeCode},
};

/// The product codes of an upgrade code in the order they were installed.
QStringList productsOf(const QString& upgradeCode)
{
    const Registry machine = Registry::machine();
    const QString key = upgradeKey(upgradeCode);
    QList<std::pair<std::uint32_t, QString>> ordered;
    // The names of the values are packed codes, and their data are the codes in braces, as
    // writeProduct() leaves them. A value that gives no text is skipped.
    for (const QString& packed : machine.valueNames(key)) {
        const std::optional<QString> code = machine.string(key, packed);
        if (!code)
            continue;
        // A product without an order gets 0 and so comes before all that have one.
        const std::uint32_t order = machine.number(productKey(*code), kOrderValue).value_or(0);
        ordered.append({order, *code});
    }
    // Pairs compare by order first and by code second, so products with equal orders still come
    // out in a fixed sequence.
    std::ranges::sort(ordered);
    QStringList codes;
    for (const auto& [order, code] : ordered)
        codes.append(code);
    return codes;
}

} // namespace

QString normalizedCode(const QString& code)
{
    // The braces are optional in the input, but are added only when the first character is not
    // already one.
    const QUuid uuid(code.startsWith(u'{') ? code : u'{' + code + u'}');
    if (uuid.isNull())
        return {};
    return uuid.toString(QUuid::WithBraces).toUpper();
}

// Turns a GUID into its 32 digits without punctuation, with the first three groups reversed whole
// and the remaining bytes each reversed by themselves. {12345678-ABCD-EF01-2345-6789ABCDEF01}
// becomes 87654321DCBA10FE32547698BADCFE10. Empty for a text that is no GUID.
QString packedCode(const QString& guid)
{
    const QString code = normalizedCode(guid);
    if (code.isEmpty())
        return {};
    // Skips the opening brace and takes the 36 characters between the braces; without the four
    // dashes, 32 digits remain.
    const QString digits = code.mid(1, 36).remove(u'-');
    QString packed;
    auto reversed = [&digits](int from, int count) {
        QString part = digits.mid(from, count);
        std::reverse(part.begin(), part.end());
        return part;
    };
    packed += reversed(0, 8) + reversed(8, 4) + reversed(12, 4);
    // Two digits make one byte, so 16 to 31 are the last eight bytes, and each pair is swapped:
    // "23" becomes "32".
    for (int byte = 16; byte < 32; byte += 2)
        packed += reversed(byte, 2);
    return packed;
}

// For a text that is no GUID this is the path of the common parent key with a trailing backslash,
// so the code has to be checked before the key is used.
QString productKey(const QString& productCode)
{
    return kProducts + u'\\' + normalizedCode(productCode);
}

QString uninstallKey(const QString& productCode)
{
    return kUninstall + u'\\' + normalizedCode(productCode);
}

// Unlike the product and uninstall keys, this one is named by the packed form of the code.
QString upgradeKey(const QString& upgradeCode)
{
    return kUpgradeCodes + u'\\' + packedCode(upgradeCode);
}

QString packageCacheFolder()
{
    return knownFolder(Folder::CommonAppData) + QStringLiteral("/Installer/Packages");
}

QString productIconFolder(const QString& productCode)
{
    return knownFolder(Folder::CommonAppData) + QStringLiteral("/Installer/")
           + normalizedCode(productCode);
}

std::optional<ProductRecord> readProduct(const QString& productCode)
{
    const QString code = normalizedCode(productCode);
    const Registry machine = Registry::machine();
    const QString key = productKey(code);
    // The empty code is ruled out before the registry is asked, as its key would not name a
    // product.
    if (code.isEmpty() || !machine.hasKey(key))
        return std::nullopt;

    ProductRecord record;
    record.productCode = code;
    // A value that is missing reads as empty, so a record that lacks some of them can still be
    // read.
    auto text = [&](const char* name) { return machine.string(key, name).value_or(QString()); };
    record.upgradeCode = text("UpgradeCode");
    record.version = text("VersionString");
    record.name = text("ProductName");
    record.publisher = text("Publisher");
    record.language = text("Language");
    record.installSource = text("InstallSource");
    record.packageName = text("PackageName");
    record.installLocation = text("InstallLocation");
    record.localPackage = text("LocalPackage");
    record.transforms = textList(machine.string(key, "Transforms"));
    record.installDate = text("InstallDate");
    record.properties = text("Properties");
    record.files = textList(machine.string(key, "Files"));
    record.folders = textList(machine.string(key, "Folders"));
    record.values = textList(machine.string(key, "Values"));
    record.keys = textList(machine.string(key, "Keys"));
    record.components = textList(machine.string(key, "Components"));
    return record;
}

// Writes the record, the uninstall entry and the link from the upgrade code, and stops at the
// first failure. What was written until then stays; the writer's journal holds what is needed to
// undo it.
bool writeProduct(const ProductRecord& record, RegistryWriter& writer)
{
    const Registry machine = Registry::machine();
    const QString key = productKey(record.productCode);
    // A product written again keeps its place among the products of its upgrade code.
    std::uint32_t order = machine.number(key, kOrderValue).value_or(0);
    // No order yet means a new product. It gets one more than the highest order of all products,
    // not only of those that share its upgrade code: with 1 and 4 taken it gets 5, and the very
    // first gets 1.
    if (order == 0) {
        order = 1;
        for (const QString& code : machine.subkeys(kProducts))
            order = std::max(order,
                             machine.number(kProducts + u'\\' + code, kOrderValue).value_or(0) + 1);
    }

    // The names must match those that readProduct() asks for. The order is passed as an unsigned
    // 32-bit number, because it is read back as a number and not as a text.
    const QList<std::pair<QString, QVariant>> values = {
        {"ProductCode", record.productCode},
        {"UpgradeCode", record.upgradeCode},
        {"VersionString", record.version},
        {"ProductName", record.name},
        {"Publisher", record.publisher},
        {"Language", record.language},
        {"InstallSource", record.installSource},
        {"PackageName", record.packageName},
        {"InstallLocation", record.installLocation},
        {"LocalPackage", record.localPackage},
        {"Transforms", listText(record.transforms)},
        {"InstallDate", record.installDate},
        {"Properties", record.properties},
        {"Files", listText(record.files)},
        {"Folders", listText(record.folders)},
        {"Values", listText(record.values)},
        {"Keys", listText(record.keys)},
        {"Components", listText(record.components)},
        {kOrderValue, QVariant::fromValue(order)},
    };
    for (const auto& [name, value] : values) {
        if (!writer.setValue(machine, key, name, value))
            return false;
    }

    const QString uninstall = uninstallKey(record.productCode);
    // The entry that Windows programs look for in the list of installed software; its command
    // names the product by code, as in "MsiExec.exe /X{...}".
    const QList<std::pair<QString, QVariant>> entry = {
        {"DisplayName", record.name},
        {"DisplayVersion", record.version},
        {"Publisher", record.publisher},
        {"InstallSource", record.installSource},
        {"InstallLocation", record.installLocation},
        {"UninstallString", QStringLiteral("MsiExec.exe /X") + record.productCode},
        {"WindowsInstaller", QVariant::fromValue(std::uint32_t(1))},
    };
    for (const auto& [name, value] : entry) {
        if (!writer.setValue(machine, uninstall, name, value))
            return false;
    }
    // Without an upgrade code there is no key to link from, and the product is complete as it is.
    if (record.upgradeCode.isEmpty())
        return true;
    return writer.setValue(machine, upgradeKey(record.upgradeCode), packedCode(record.productCode),
                           record.productCode);
}

bool removeProduct(const ProductRecord& record, RegistryWriter& writer)
{
    const Registry machine = Registry::machine();
    // The uninstall entry is touched only once the product's own key is gone, so a product whose
    // record remains keeps its entry too.
    bool removed = writer.removeKeyWithValues(machine, productKey(record.productCode))
                   && writer.removeKeyWithValues(machine, uninstallKey(record.productCode));
    if (!record.upgradeCode.isEmpty()) {
        const QString key = upgradeKey(record.upgradeCode);
        // The call stands before `&& removed` so that it runs even when the steps above failed.
        removed = writer.removeValue(machine, key, packedCode(record.productCode)) && removed;
        // The result is ignored on purpose: the key stays, and rightly so, while other products of
        // the same upgrade code are listed in it.
        writer.removeEmptyKey(machine, key);
    }
    return removed;
}

bool RegistryWriter::setValue(const Registry& registry, const QString& key, const QString& name,
                              const QVariant& value)
{
    // The order is the rule of this class: the key's absence is kept first, then the value's old
    // state, and only then comes the write. If the journal cannot keep a step, the registry is not
    // touched.
    return m_journal.willCreateKey(registry, key) && m_journal.willChangeValue(registry, key, name)
           && registry.setValue(key, name, value);
}

bool RegistryWriter::createKey(const Registry& registry, const QString& key)
{
    return m_journal.willCreateKey(registry, key) && registry.createKey(key);
}

bool RegistryWriter::removeValue(const Registry& registry, const QString& key, const QString& name)
{
    // Nothing to remove counts as success and leaves no step in the journal.
    if (!registry.value(key, name).isValid())
        return true;
    return m_journal.willChangeValue(registry, key, name) && registry.removeValue(key, name);
}

bool RegistryWriter::removeEmptyKey(const Registry& registry, const QString& key)
{
    if (!registry.hasKey(key))
        return true;
    // A key still in use is refused before the journal hears of it, so no removal is noted that
    // does not happen.
    if (!registry.valueNames(key).isEmpty() || !registry.subkeys(key).isEmpty())
        return false;
    return m_journal.willRemoveKey(registry, key) && registry.removeKey(key);
}

bool RegistryWriter::removeKeyWithValues(const Registry& registry, const QString& key)
{
    if (!registry.hasKey(key))
        return true;
    // Each value goes through removeValue() and so gets a journal step of its own; the journal
    // keeps a key only as an empty one. If the key has subkeys, its values are removed but the key
    // stays, and the result is false.
    for (const QString& name : registry.valueNames(key)) {
        if (!removeValue(registry, key, name))
            return false;
    }
    return removeEmptyKey(registry, key);
}

// Meant to be called with an index rising from 0 until it returns kNoMoreItems: with two products,
// 0 and 1 succeed and 2 ends the run. The list is built anew on each call, so a product added or
// removed in between can shift the positions.
std::uint32_t enumRelatedProducts(const QString& upgradeCode, std::uint32_t index,
                                  QString* productCode)
{
    if (normalizedCode(upgradeCode).isEmpty())
        return kInvalidParameter;
    const QStringList codes = productsOf(upgradeCode);
    if (index >= std::uint32_t(codes.size()))
        return kNoMoreItems;
    if (productCode)
        *productCode = codes[index];
    return kSuccess;
}

// The whole list at once. A malformed code gives an empty list, just like a code without products.
QStringList relatedProducts(const QString& upgradeCode)
{
    if (normalizedCode(upgradeCode).isEmpty())
        return {};
    return productsOf(upgradeCode);
}

std::uint32_t productInfo(const QString& productCode, const QString& property, QString* value)
{
    const std::optional<ProductRecord> record = readProduct(productCode);
    if (!record)
        return kUnknownProduct;
    for (const InfoProperty& info : kInfoProperties) {
        // Names are compared with regard to case. A known property whose field is empty still
        // succeeds, with an empty value.
        if (property == QLatin1String(info.name)) {
            if (value)
                *value = (*record).*info.field;
            return kSuccess;
        }
    }
    return kUnknownProperty;
}

// The form for C callers, with sizes counted in UTF-8 bytes. A null `buffer` asks for the size
// alone, while a buffer without a size is refused, as its room would be unknown.
std::uint32_t productInfo(const char* productCode, const char* property, char* buffer,
                          std::uint32_t* size)
{
    if (!productCode || !property || (buffer && !size))
        return kInvalidParameter;
    QString value;
    const std::uint32_t result =
        productInfo(QString::fromUtf8(productCode), QString::fromUtf8(property), &value);
    if (result != kSuccess)
        return result;
    const QByteArray text = value.toUtf8();
    // The room is read before `size` is overwritten with the length of the text, which never
    // counts the closing zero.
    const std::uint32_t capacity = size ? *size : 0;
    if (size)
        *size = std::uint32_t(text.size());
    if (!buffer)
        return kSuccess;
    // The closing zero needs a byte too, so equal sizes are not enough: "1.2.3" has 5 bytes and
    // needs a room of 6. The caller adds one to the returned size before it tries again.
    if (capacity <= std::uint32_t(text.size())) {
        // The buffer is left as an empty text and not as a part of the value; with no room at all,
        // not even the zero is written.
        if (capacity > 0)
            buffer[0] = '\0';
        return kMoreData;
    }
    // The extra byte is the closing zero that QByteArray keeps after its data.
    std::memcpy(buffer, text.constData(), text.size() + 1);
    return kSuccess;
}

InstallState queryProductState(const QString& productCode)
{
    if (normalizedCode(productCode).isEmpty())
        return InstallState::InvalidArgument;
    return readProduct(productCode) ? InstallState::Local : InstallState::Unknown;
}

InstallState componentPath(const QString& productCode, const QString& componentCode, QString* path)
{
    const std::optional<ProductRecord> record = readProduct(productCode);
    const QString component = normalizedCode(componentCode);
    if (!record || component.isEmpty())
        return InstallState::Unknown;
    for (const QString& line : record->components) {
        const qsizetype tab = line.indexOf(u'\t');
        // A line without a tab, or with nothing before it, is passed over. Both codes are
        // normalized, so case and braces make no difference.
        if (tab > 0 && normalizedCode(line.left(tab)) == component) {
            if (path)
                *path = line.mid(tab + 1);
            return InstallState::Local;
        }
    }
    return InstallState::Unknown;
}

ProductHandle::ProductHandle(QString productCode)
    : m_productCode(std::move(productCode))
{}

// Hands out a handle only for a product that has a record. On failure `handle` keeps what it held;
// on success its earlier object is deleted.
std::uint32_t ProductHandle::open(const QString& productCode,
                                  std::unique_ptr<ProductHandle>* handle)
{
    if (!handle)
        return kInvalidParameter;
    const std::optional<ProductRecord> record = readProduct(productCode);
    if (!record)
        return kUnknownProduct;
    // Takes the code from the record, which is in canonical form however the caller wrote it.
    handle->reset(new ProductHandle(record->productCode));
    return kSuccess;
}

std::uint32_t ProductHandle::setProperty(const QString& name, const QString& value)
{
    if (name.isEmpty())
        return kInvalidParameter;
    // A name that is already set keeps its place and gets the new value, so each name appears
    // once. An empty value is stored like any other.
    for (auto& property : m_properties) {
        if (property.first == name) {
            property.second = value;
            return kSuccess;
        }
    }
    m_properties.append({name, value});
    return kSuccess;
}

QString ProductHandle::property(const QString& name) const
{
    for (const auto& property : m_properties) {
        if (property.first == name)
            return property.second;
    }
    // A property that was never set reads the same as one set to an empty text.
    return {};
}

} // namespace platform::msi
