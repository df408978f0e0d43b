#pragma once

#include "platform/msi/results.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace platform::msi {

/// The state of a product or component, by the numbers that callers compare with.
enum class InstallState : int {
    InvalidArgument = -2,
    Unknown = -1,
    Advertised = 1,
    Absent = 2,
    Local = 3,
    Default = 5,
};

/// The product database: what the layer installed on this machine, kept in the machine registry.
/// Codes are GUIDs in braces, compared without regard to case. Readers may rely on these keys:
///
///     Software\Microsoft\Windows\CurrentVersion\Installer\Products\{product}  the record
///     Software\Microsoft\Windows\CurrentVersion\Installer\UpgradeCodes\<packed upgrade code>
///         one empty value per product, named by its packed product code
///     Software\Microsoft\Windows\CurrentVersion\Uninstall\{product}  DisplayName,
///         DisplayVersion, Publisher, InstallSource, InstallLocation, UninstallString
///
/// A packed code is the GUID's 32 digits with the first three groups reversed and the digits of
/// each following byte swapped: {12345678-9ABC-DEF0-1234-56789ABCDEF0} is
/// 87654321CBA90FED21436587A9CBED0F.
QString packedCode(const QString& guid);

/// The product code at `index` among those installed under `upgradeCode`, in the order they were
/// installed: kSuccess, kNoMoreItems past the last, kInvalidParameter for a code that is no GUID.
std::uint32_t enumRelatedProducts(const QString& upgradeCode, std::uint32_t index,
                                  QString* productCode);

/// Every product installed under `upgradeCode`.
QStringList relatedProducts(const QString& upgradeCode);

/// A property of an installed product: "VersionString", "InstalledProductName", "ProductName",
/// "InstallSource", "InstallLocation", "LocalPackage", "PackageName", "Publisher", "InstallDate",
/// "ProductVersion", "UpgradeCode". kUnknownProduct, kUnknownProperty or kSuccess.
std::uint32_t productInfo(const QString& productCode, const QString& property, QString* value);

/// The same in UTF-8 into the caller's buffer of `*size` bytes with its terminator. The length of
/// the value without the terminator is stored in `*size`; kMoreData when the buffer is too small.
std::uint32_t productInfo(const char* productCode, const char* property, char* buffer,
                          std::uint32_t* size);

/// Local when the product is installed, else Unknown.
InstallState queryProductState(const QString& productCode);

/// Local with the path of a component's key file when the product installed it.
InstallState componentPath(const QString& productCode, const QString& componentCode, QString* path);

/// An installed product opened for its properties. Setting one changes only this handle.
class ProductHandle
{
public:
    /// kSuccess with the handle, or kUnknownProduct.
    static std::uint32_t open(const QString& productCode, std::unique_ptr<ProductHandle>* handle);

    QString productCode() const { return m_productCode; }
    std::uint32_t setProperty(const QString& name, const QString& value);
    QString property(const QString& name) const;

private:
    explicit ProductHandle(QString productCode);

    QString m_productCode;
    QList<std::pair<QString, QString>> m_properties;
};

} // namespace platform::msi
