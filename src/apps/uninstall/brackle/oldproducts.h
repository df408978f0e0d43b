#pragma once

#include "uninstall/common/responsefile.h"

#include <QString>

#include <optional>
#include <vector>

namespace uninstall {

/// An entry of the machine's Uninstall key that Brackle removes.
struct OldProduct
{
    /// The key's name from its first "{" on; empty when it has none.
    QString productCode;
    QString uninstallString;
};

/// Whether an Uninstall entry with these values is an older generation of the suite or one of
/// the maker's earlier products.
bool isOldProduct(const QString& displayName, const QString& displayVersion);

/// Whether `displayVersion` lies below 6.70: the number before the first "." decides, and
/// within 6 the rest is compared as text ("6.8" is not below, "10.0" is not either).
bool isBelowSuiteVersion(const QString& displayVersion);

/// The product code of the Uninstall entry named `keyName`.
QString productCodeOf(const QString& keyName);

/// The entries of the machine's Uninstall key that are old products, in key order.
std::vector<OldProduct> findOldProducts();

/// The dialogs that the uninstaller of `productCode` shows, when it is of a known group.
std::optional<std::vector<Dialog>> responseDialogsFor(const QString& productCode);

} // namespace uninstall
