#include "support/wixlpackage.h"

#include "platform/msi/packagedatabase.h"

#include <gtest/gtest.h>

using namespace platform::msi;
using msitest::makePackage;
using msitest::Product;

TEST(MsiPackage, ReadsTheTablesAndTheCabinetOfAPackage)
{
    const Product product;
    const auto package = PackageDatabase::open(makePackage(product));
    ASSERT_TRUE(package);
    EXPECT_EQ(package->property("ProductCode"), product.productCode);
    EXPECT_EQ(package->files.size(), product.files.size());
    EXPECT_EQ(package->registry.size(), 2);
    ASSERT_EQ(package->media.size(), 1);
    EXPECT_TRUE(package->stream(package->media.first().cabinet.mid(1)));
}

TEST(MsiPackage, ADamagedPackageIsRefused)
{
    for (const char* name : {
             // Its column list gives the Registry table's second column the number 18.
             "columnoutofrange.msi",
             // One link of a sector chain in its compound file leads to the wrong sector.
             "brokenchain.msi",
         }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PackageDatabase::open(QStringLiteral(MSI_TEST_DATA "/") + name));
    }
}
