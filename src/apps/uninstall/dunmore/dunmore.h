#pragma once

#include "uninstall/common/waits.h"
#include "uninstall/dunmore/upgradelist.h"

#include <QString>

namespace uninstall {

/// Removes earlier versions of the suite's products: every product related to an upgrade code
/// of the list whose version is not above the code's highest version.
class Dunmore
{
public:
    /// The list that the program carries; it takes no other.
    static const char* builtInList();
    /// The lock that keeps a second Dunmore from running.
    static QString guardName();

    explicit Dunmore(const Waits& waits);

    /// The whole run, traced step by step. Always 0.
    int run(const QString& list);

private:
    void removeRelatedProducts(const UpgradeEntry& entry);
    void removeProduct(const UpgradeEntry& entry, const QString& productCode);
    std::uint32_t configureAbsent(const QString& productCode);

    Waits m_waits;
};

} // namespace uninstall
