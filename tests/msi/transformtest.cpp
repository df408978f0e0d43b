#include "transformfile.h"

#include "support/wixlpackage.h"

#include "platform/folders.h"
#include "platform/msi/installer.h"
#include "platform/msi/products.h"
#include "platform/registry.h"

#include "support/files.h"
#include "support/process.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace platform::msi;
using msitest::addsRow;
using msitest::changesColumn;
using msitest::kRemovesRow;
using msitest::LongNumber;

namespace {

const QString kUninstall = R"(Software\Microsoft\Windows\CurrentVersion\Uninstall\)";
/// The column of the Property table's value, and of the File table's size.
constexpr int kPropertyValue = 1;
constexpr int kFileSize = 3;

/// A table of a database, as msitools' msiinfo exports it.
QString exported(const QString& database, const QString& table)
{
    const support::Finished result = support::run("msiinfo", {"export", database, table});
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    return QString::fromUtf8(result.output);
}

QString menuEntry(const QString& name)
{
    return platform::knownFolder(platform::Folder::DesktopData) + "/applications/" + name
           + ".desktop";
}

/// A language transform: another product name and menu entry, a property more, one less, and a
/// file's size.
const QList<msitest::TableRows> kGerman = {
    {"Property",
     {{changesColumn(kPropertyValue), {QString("ProductName"), QString("Testprodukt für Ärzte")}},
      {addsRow(2), {QString("KAVRELLANGUAGE"), QString("1031")}},
      {kRemovesRow, {QString("Manufacturer")}}}},
    {"Shortcut", {{changesColumn(2), {QString("Start"), QString("Testprodukt")}}}},
    {"File", {{changesColumn(kFileSize), {QString("File1"), LongNumber{123456}}}}},
};

/// Installs with the transforms, keeping the errors that the installation reports.
std::uint32_t installWith(const QString& package, const QString& transforms, QString* errors)
{
    errors->clear();
    const MessageHandler previous = setExternalUi(
        [errors](std::uint32_t type, const QString& message) {
            if ((type & 0xFF000000) == kError)
                *errors += message;
            return int(kNoAnswer);
        },
        filterBit(kError));
    const std::uint32_t result = installProduct(package, "TRANSFORMS=" + transforms);
    setExternalUi(previous, 0);
    return result;
}

} // namespace

TEST(MsiTransform, APackageInstallsWithItsTransformAndKeepsTheTransformedDatabase)
{
    msitest::Product product;
    const QString package = msitest::makePackage(product);
    const QByteArray original = support::readFile(package);
    ASSERT_TRUE(msitest::writeTransform(QFileInfo(package).path() + "/1031.mst", kGerman));

    QString errors;
    ASSERT_EQ(installWith(package, "1031.mst", &errors), kSuccess) << errors.toStdString();

    const platform::Registry machine = platform::Registry::machine();
    EXPECT_EQ(machine.string(kUninstall + product.productCode, "DisplayName"),
              "Testprodukt für Ärzte");
    EXPECT_TRUE(QFileInfo::exists(menuEntry("Testprodukt")));
    EXPECT_FALSE(QFileInfo::exists(menuEntry(product.name)));
    QString installed;
    ASSERT_EQ(productInfo(product.productCode, "LocalPackage", &installed), kSuccess);
    const QString properties = exported(installed, "Property");
    EXPECT_TRUE(properties.contains("ProductName\tTestprodukt für Ärzte\r\n"))
        << properties.toStdString();
    EXPECT_TRUE(properties.contains("KAVRELLANGUAGE\t1031\r\n")) << properties.toStdString();
    EXPECT_FALSE(properties.contains("Manufacturer\t")) << properties.toStdString();
    EXPECT_TRUE(
        exported(installed, "File").contains(QRegularExpression("File1\t[^\n]*\t123456\t")));
    EXPECT_TRUE(exported(installed, "Shortcut").contains("\tTestprodukt\t"));
    EXPECT_EQ(support::readFile(package), original) << "the package itself changed";

    // A repair applies the transform that the installation was given once more.
    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Local, ""), kSuccess);
    EXPECT_EQ(machine.string(kUninstall + product.productCode, "DisplayName"),
              "Testprodukt für Ärzte");
    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kSuccess);
    EXPECT_FALSE(QFileInfo::exists(menuEntry("Testprodukt")));
}

TEST(MsiTransform, ATransformThatCannotBeAppliedIsRefusedAndChangesNothing)
{
    msitest::Product product;
    const QString package = msitest::makePackage(product);
    const QString folder = QFileInfo(package).path();
    const QByteArray original = support::readFile(package);
    support::writeFile(folder + "/text.mst", "not a compound file");
    const struct
    {
        const char* name;
        QList<msitest::TableRows> tables;
        const char* reason;
    } cases[] = {
        {"a table that the package lacks",
         {{"Font", {{addsRow(2), {QString("a.ttf"), QString("A")}}}}},
         "names the table Font, which the package lacks"},
        {"a column that the table lacks",
         {{"Property", {{changesColumn(4), {QString("ProductName"), QString("X")}}}}},
         "a row names a column that the table lacks in the table Property"},
        {"a row with more columns than the table",
         {{"Property", {{addsRow(3), {QString("A"), QString("B"), QString("C")}}}}},
         "a row has more columns than the table"},
        // Two bytes that refer to string 32767 where the value's reference would be.
        {"a string that the transform lacks",
         {{"Property", {{addsRow(2), {QString("A"), msitest::ShortNumber{-1}}}}}},
         "a row names a string that the transform lacks"},
        {"a row that is cut short",
         {{"Property", {{addsRow(2), {QString("A")}}}}},
         "a row is cut short in the table Property"},
        {"a new table",
         {{"_Tables", {{addsRow(1), {QString("Extra")}}}}},
         "it adds tables or columns"},
        {"an added row that the table holds",
         {{"Property", {{addsRow(2), {QString("ProductName"), QString("X")}}}}},
         "it adds a row that the table Property holds"},
        {"a changed row that the table lacks",
         {{"Property", {{changesColumn(kPropertyValue), {QString("NOSUCH"), QString("X")}}}}},
         "it changes a row that the table Property lacks"},
        {"a removed row that the table lacks",
         {{"Property", {{kRemovesRow, {QString("NOSUCH")}}}}},
         "it removes a row that the table Property lacks"},
        {"a good change before a bad one",
         {{"Property",
           {{changesColumn(kPropertyValue), {QString("ProductName"), QString("Changed")}},
            {kRemovesRow, {QString("NOSUCH")}}}}},
         "it removes a row that the table Property lacks"},
    };
    for (const auto& test : cases) {
        ASSERT_TRUE(msitest::writeTransform(folder + "/bad.mst", test.tables)) << test.name;
        QString errors;
        EXPECT_EQ(installWith(package, "bad.mst", &errors), kTransformFailure) << test.name;
        EXPECT_TRUE(errors.contains(test.reason)) << test.name << ": " << errors.toStdString();
        EXPECT_EQ(queryProductState(product.productCode), InstallState::Unknown) << test.name;
    }
    for (const char* transform :
         {"TRANSFORMS=missing.mst", "TRANSFORMS=text.mst", "TRANSFORMS=:embedded"}) {
        EXPECT_EQ(installProduct(package, transform), kTransformFailure) << transform;
        EXPECT_EQ(queryProductState(product.productCode), InstallState::Unknown) << transform;
    }
    EXPECT_EQ(support::readFile(package), original);
    EXPECT_FALSE(QFileInfo::exists(menuEntry(product.name)));
}
