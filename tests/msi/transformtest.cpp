/*
 * Installs a test package with transforms, which are stored sets of changes to its database, and
 * checks both what reaches the system and what the kept database holds. Each test builds a
 * package, writes a transform beside it or into it, and installs through installWith, which passes
 * the name in TRANSFORMS and collects the error texts. Results are read back through the registry,
 * the menu entries and exports by msiinfo, a tool apart from the code under test. The tests change
 * the real installation state, so an accepted installation has to be removed before the next case
 * starts.
 */
#include "platform/folders.h"
#include "platform/msi/installer.h"
#include "platform/msi/products.h"
#include "platform/registry.h"

#include "support/files.h"
#include "support/process.h"
#include "support/transformfile.h"
#include "support/wixlpackage.h"

#include <QFile>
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
// Both positions count from 0, so changesColumn turns them into the bits 0x2 and 0x8 of a row's
// mask.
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

constexpr std::uint16_t kValidatesProduct = 0x0002;

/// Types of columns as the table of columns holds them: a key of up to 72 characters, a text of
/// any length that may be empty and be translated, and a short number that may be empty.
constexpr int kKey = 0x2948;
// The low byte of a type is its width: 72 for the key, 0 for a text of any length, 2 for a
// two-byte number. msiinfo exports the three types as s72, L0 and I2, where a capital letter marks
// a column that may be empty.
constexpr int kText = 0x1B00;
constexpr int kShort = 0x1102;

/// A row of the table of columns that adds the column `number` of `table`.
msitest::TransformRow column(const QString& table, int number, const QString& name, int type)
{
    // The table of columns has four columns itself, so the mask is 0x0401. `number` counts from 1
    // whereas changesColumn counts from 0: a column added as number 3 is changed with
    // changesColumn(2).
    return {addsRow(4), {table, msitest::ShortNumber{number}, name, msitest::ShortNumber{type}}};
}

/// What a transform made from the product's package says of it.
msitest::TransformSummary made(const msitest::Product& product, std::uint16_t validation,
                               std::uint16_t suppressedErrors)
{
    // The revision text names the package that the transform starts from, the one it leads to, and
    // the upgrade code, parted by semicolons. The first two are the same here because these
    // transforms keep the product code and the version, which are joined with nothing between
    // them.
    const QString made = product.productCode + product.version;
    return {";1033", made + u';' + made + u';' + product.upgradeCode, validation, suppressedErrors};
}

/// Installs with the transforms, keeping the errors that the installation reports.
std::uint32_t installWith(const QString& package, const QString& transforms, QString* errors)
{
    errors->clear();
    const MessageHandler previous = setExternalUi(
        [errors](std::uint32_t type, const QString& message) {
            // The kind of message is the top byte of the type; the lower bits carry flags that
            // would spoil a plain comparison.
            if ((type & 0xFF000000) == kError)
                *errors += message;
            return int(kNoAnswer);
        },
        filterBit(kError));
    const std::uint32_t result = installProduct(package, "TRANSFORMS=" + transforms);
    // The lambda holds the caller's pointer, so it has to be replaced before this function
    // returns.
    setExternalUi(previous, 0);
    return result;
}

} // namespace

// One product goes through installation, repair, reinstallation and removal. The steps build on
// one another: the transform file is deleted halfway, so what the later steps apply can only come
// from what the first installation kept.
TEST(MsiTransform, APackageInstallsWithItsTransformAndKeepsTheTransformedDatabase)
{
    msitest::Product product;
    const QString package = msitest::makePackage(product);
    const QByteArray original = support::readFile(package);
    const QString transform = QFileInfo(package).path() + "/1031.mst";
    const msitest::TransformSummary summary = made(product, kValidatesProduct, 0);
    ASSERT_TRUE(msitest::writeTransform(transform, kGerman, summary));
    // msitools read the transform as a file of its kind, with what it says of its package.
    const support::Finished info = support::run("msiinfo", {"suminfo", transform});
    ASSERT_EQ(info.exitCode, 0) << info.errors.toStdString();
    EXPECT_TRUE(info.output.contains("Template: ;1033\n")) << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(summary.revision.toUtf8())) << info.output.toStdString();
    // The validation flags fill the upper half of a 32-bit number and the suppressed errors the
    // lower, so 0x0002 with none suppressed is shown as 131072.
    EXPECT_TRUE(info.output.contains(QByteArray::number(kValidatesProduct << 16)))
        << info.output.toStdString();

    QString errors;
    ASSERT_EQ(installWith(package, "1031.mst", &errors), kSuccess) << errors.toStdString();

    const platform::Registry machine = platform::Registry::machine();
    EXPECT_EQ(machine.string(kUninstall + product.productCode, "DisplayName"),
              "Testprodukt für Ärzte");
    EXPECT_TRUE(QFileInfo::exists(menuEntry("Testprodukt")));
    EXPECT_FALSE(QFileInfo::exists(menuEntry(product.name)));
    QString installed;
    // LocalPackage is the path of the database kept for the product; the exports below read that
    // file and not the source package.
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

    // A repair applies the transform that the installation was given once more, as the product
    // keeps it, though it is gone from the source folder.
    ASSERT_TRUE(QFile::remove(transform));
    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Local, ""), kSuccess);
    EXPECT_EQ(machine.string(kUninstall + product.productCode, "DisplayName"),
              "Testprodukt für Ärzte");
    EXPECT_TRUE(exported(installed, "Property").contains("KAVRELLANGUAGE\t1031\r\n"));
    // So does a reinstallation from the package that names no transform.
    ASSERT_EQ(installProduct(package, "REINSTALL=ALL"), kSuccess);
    EXPECT_EQ(machine.string(kUninstall + product.productCode, "DisplayName"),
              "Testprodukt für Ärzte");
    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kSuccess);
    EXPECT_FALSE(QFileInfo::exists(menuEntry("Testprodukt")));
    // The pattern leaves the ending of the name open, so that it finds a kept database as well as
    // a kept transform.
    EXPECT_EQ(QDir(QFileInfo(installed).path()).entryList({product.productCode + "*"}, QDir::Files),
              QStringList())
        << "the product's kept database or transform stayed";
}

TEST(MsiTransform, ATransformThatThePackageHoldsSetsAStreamAndIsKeptForARepair)
{
    msitest::Product product;
    product.icon = QByteArray("\x89PNG\r\n\x1a\n", 8) + "the picture";
    const QString package = msitest::makePackage(product);
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + "das Bild";
    // The menu entry's picture in the Icon table, whose data is a stream of the transform.
    const QList<msitest::TableRows> tables = {
        {"Icon", {{changesColumn(1), {QString("Menu.png"), msitest::StreamMark{}}}}},
        {"Property",
         {{changesColumn(kPropertyValue), {QString("ProductName"), QString("Testprodukt")}}}},
    };
    // A cell cannot hold the picture itself: StreamMark says only that there is one, and its
    // stream is named by table and key, so Icon and Menu.png give Icon.Menu.png. The validation is
    // 0, so the summary's product and language are not checked.
    ASSERT_TRUE(msitest::embedTransform(package, "1031", tables, made(product, 0, 0),
                                        {{"Icon.Menu.png", picture}}));

    QString errors;
    // The colon picks the transform that the package holds under the name 1031; a plain name would
    // mean a file.
    ASSERT_EQ(installWith(package, ":1031", &errors), kSuccess) << errors.toStdString();
    const platform::Registry machine = platform::Registry::machine();
    EXPECT_EQ(machine.string(kUninstall + product.productCode, "DisplayName"), "Testprodukt");
    const QRegularExpressionMatch icon =
        QRegularExpression("\nIcon=([^\n]+)\n")
            .match(QString::fromUtf8(support::readFile(menuEntry(product.name))));
    ASSERT_TRUE(icon.hasMatch());
    EXPECT_EQ(support::readFile(icon.captured(1)), picture);

    // A repair from a package that no longer holds the transform applies the one kept.
    ASSERT_TRUE(QFile::remove(package));
    // The new package comes from the same product but without the transform, and has to stand in
    // the folder of the first to serve as the product's source. Its own picture is the
    // untransformed one, so a repair that took that picture would fail the comparison.
    const QString plain = msitest::makePackage(product);
    ASSERT_EQ(QFileInfo(plain).path(), QFileInfo(package).path());
    // Without this, the picture left by the installation would satisfy the check even if the
    // repair wrote nothing.
    QFile::remove(icon.captured(1));
    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Local, ""), kSuccess);
    EXPECT_EQ(support::readFile(icon.captured(1)), picture);
    EXPECT_EQ(machine.string(kUninstall + product.productCode, "DisplayName"), "Testprodukt");
    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kSuccess);
}

// Refusals are tried one after another on the same package. None may leave the product installed,
// so no removal is needed between the cases.
TEST(MsiTransform, ATransformThatCannotBeAppliedIsRefusedAndChangesNothing)
{
    msitest::Product product;
    const QString package = msitest::makePackage(product);
    const QString folder = QFileInfo(package).path();
    const QByteArray original = support::readFile(package);
    support::writeFile(folder + "/text.mst", "not a compound file");
    // The masks decide several of these cases. changesColumn(4) is 0x10, a fifth column, where
    // Property has two; addsRow(2) with a single cell promises a value that the stream ends
    // before; ShortNumber{-1} is stored as 0xFFFF ^ 0x8000 = 0x7FFF, the string number 32767. A
    // name with a backquote is no plain name, as that sign ends a quoted name in the database's
    // queries.
    const struct
    {
        const char* name;
        // The last case puts a valid change first, to show that a transform is refused as a whole
        // and not just from its first bad row on.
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
        {"a table whose name is no plain name",
         {{"_Tables", {{addsRow(1), {QString("Note`; DROP TABLE `File")}}}}},
         "it names a table \"Note`; DROP TABLE `File\", which is no plain name"},
        {"a column whose name is no plain name",
         {{"_Columns", {column("Property", 3, "A` LONG, `B", kText)}}},
         "it names a column \"A` LONG, `B\" of the table Property, which is no plain name"},
        {"an added table that the package holds",
         {{"_Tables", {{addsRow(1), {QString("Property")}}}}},
         "it adds the table Property, which the package holds"},
        {"a removed table that the package lacks",
         {{"_Tables", {{kRemovesRow, {QString("NoSuch")}}}}},
         "it removes the table NoSuch, which the package lacks"},
        {"a column of a table that the package lacks",
         {{"_Columns", {column("NoSuch", 1, "Key", kKey)}}},
         "it adds a column to the table NoSuch, which the package lacks"},
        {"a column that takes the place of one the table has",
         {{"_Columns", {column("Property", 2, "Other", kText)}}},
         "it changes the column 2 of the table Property"},
        {"an added column after a gap",
         {{"_Columns", {column("Property", 4, "Later", kText)}}},
         "the columns added to the table Property do not follow its own"},
        {"a new table without a key",
         {{"_Tables", {{addsRow(1), {QString("Note")}}}},
          {"_Columns", {column("Note", 1, "Text", kText)}}},
         "the new table Note has no key"},
        {"a column type that no table can have",
         {{"_Columns", {column("Property", 3, "Odd", 0x0103)}}},
         "the column Odd of the table Property has a type that cannot be made"},
        {"an added row that the table holds",
         {{"Property", {{addsRow(2), {QString("ProductName"), QString("X")}}}}},
         "it adds a row that the table Property holds"},
        {"a changed row that the table lacks",
         {{"Property", {{changesColumn(kPropertyValue), {QString("NOSUCH"), QString("X")}}}}},
         "it changes a row that the table Property lacks"},
        {"a removed row that the table lacks",
         {{"Property", {{kRemovesRow, {QString("NOSUCH")}}}}},
         "it removes a row that the table Property lacks"},
        {"a stream that the transform lacks",
         {{"Icon", {{addsRow(2), {QString("Other.png"), msitest::StreamMark{}}}}}},
         "a row names the stream Icon.Other.png, which the transform lacks"},
        {"a good change before a bad one",
         {{"Property",
           {{changesColumn(kPropertyValue), {QString("ProductName"), QString("Changed")}},
            {kRemovesRow, {QString("NOSUCH")}}}}},
         "it removes a row that the table Property lacks"},
    };
    for (const auto& test : cases) {
        // Each case overwrites bad.mst. If writing failed, the file of the case before would be
        // tried, hence the ASSERT.
        ASSERT_TRUE(msitest::writeTransform(folder + "/bad.mst", test.tables)) << test.name;
        QString errors;
        EXPECT_EQ(installWith(package, "bad.mst", &errors), kTransformFailure) << test.name;
        EXPECT_TRUE(errors.contains(test.reason)) << test.name << ": " << errors.toStdString();
        EXPECT_EQ(queryProductState(product.productCode), InstallState::Unknown) << test.name;
    }
    // Here the transform cannot even be read: one file does not exist, one is plain text, and the
    // package holds no transform under the name embedded.
    for (const char* transform :
         {"TRANSFORMS=missing.mst", "TRANSFORMS=text.mst", "TRANSFORMS=:embedded"}) {
        EXPECT_EQ(installProduct(package, transform), kTransformFailure) << transform;
        EXPECT_EQ(queryProductState(product.productCode), InstallState::Unknown) << transform;
    }
    EXPECT_EQ(support::readFile(package), original);
    EXPECT_FALSE(QFileInfo::exists(menuEntry(product.name)));
}

// A transform's summary says which package it fits. The validation flags choose which of those
// statements are checked, and the suppressed errors choose which conflicts in the rows are passed
// over.
TEST(MsiTransform, ATransformAppliesOnlyToThePackagesItNamesAndLetsPassTheConflictsItNames)
{
    msitest::Product product;
    product.icon = QByteArray("\x89PNG\r\n\x1a\n", 8) + "the picture";
    const QString package = msitest::makePackage(product);
    const QString folder = QFileInfo(package).path();
    const msitest::TransformRow rename = {changesColumn(kPropertyValue),
                                          {QString("ProductName"), QString("Renamed")}};
    // The base stands for both packages in the revision text, and the platform before the
    // semicolon is left empty. A case made here departs from the package only through the
    // arguments it passes.
    auto summary = [&product](QString language, QString base, std::uint16_t validation,
                              std::uint16_t suppressed = 0) {
        msitest::TransformSummary made = {
            ";" + language, base + ";" + base + ";" + product.upgradeCode, validation, suppressed};
        return made;
    };
    const QString same = product.productCode + product.version;
    const QString other = "{99999999-2222-3333-4444-555555555555}" + product.version;
    // The package is 7.0.0, so 6.2.0 is an older base, while 7.3.0 differs only from the second
    // number on: with Major 7 matches 7, with Minor 7.3 does not match 7.0.
    const QString older = product.productCode + "6.2.0";
    const QString laterMinor = product.productCode + "7.3.0";
    // Major and Minor say how many numbers of the version are compared, Less and Greater how the
    // package has to stand to the base; with neither of these, the two must be equal. Minor |
    // Greater asks for 7.0 > 6.2 and holds, Minor | Less asks for 7.0 < 6.2 and fails.
    enum : std::uint16_t {
        Language = 0x1,
        Product = 0x2,
        Platform = 0x4,
        Major = 0x8,
        Minor = 0x10,
        Less = 0x40,
        Greater = 0x400,
        UpgradeCode = 0x800,
    };
    const struct
    {
        const char* name;
        msitest::TransformSummary summary;
        // A conflicting row comes before `rename`, so an accepted case shows that the rest still
        // applies after a conflict is passed over. The suppressed bits are 0x1 for an added row
        // that exists, 0x2 for a removed row that is missing and 0x10 for a changed row that is
        // missing; 0x1 | 0x2 therefore does not cover the last.
        QList<msitest::TransformRow> rows;
        const char* refusal; ///< none where it installs
    } cases[] = {
        {"another product",
         summary("1033", other, Product),
         {rename},
         "it is made for the product {99999999-2222-3333-4444-555555555555}"},
        {"another product, not checked", summary("1033", other, Language), {rename}, nullptr},
        {"another language",
         summary("1031", same, Language),
         {rename},
         "it is made for the language 1031, the package is in 1033"},
        {"a package of any language", summary("", same, Language), {rename}, nullptr},
        {"another platform",
         {"Arm64;1033", same + ";" + same + ";" + product.upgradeCode, Platform, 0},
         {rename},
         "it is made for the platform Arm64"},
        {"its own platform",
         {"Intel;1033", same + ";" + same + ";" + product.upgradeCode, Platform, 0},
         {rename},
         nullptr},
        {"another upgrade code",
         {";1033", same + ";" + same + ";{00000000-0000-0000-0000-000000000000}", UpgradeCode, 0},
         {rename},
         "it is made for the upgrade code {00000000-0000-0000-0000-000000000000}"},
        {"a major version that matches", summary("1033", laterMinor, Major), {rename}, nullptr},
        {"a minor version that differs",
         summary("1033", laterMinor, Minor),
         {rename},
         "it is made for the version 7.3.0, the package has 7.0.0"},
        {"a package newer than it was made for",
         summary("1033", older, Minor | Greater),
         {rename},
         nullptr},
        {"a package not older than it was made for",
         summary("1033", older, Minor | Less),
         {rename},
         "it is made for the version 6.2.0"},
        {"an added row that the table holds, let pass",
         summary("1033", same, 0, 0x1),
         {{addsRow(2), {QString("ProductName"), QString("Added")}}, rename},
         nullptr},
        {"a removed row that the table lacks, let pass",
         summary("1033", same, 0, 0x2),
         {{kRemovesRow, {QString("NOSUCH")}}, rename},
         nullptr},
        {"a changed row that the table lacks, let pass",
         summary("1033", same, 0, 0x10),
         {{changesColumn(kPropertyValue), {QString("NOSUCH"), QString("X")}}, rename},
         nullptr},
        {"a changed row that the table lacks, another one let pass",
         summary("1033", same, 0, 0x1 | 0x2),
         {{changesColumn(kPropertyValue), {QString("NOSUCH"), QString("X")}}, rename},
         "it changes a row that the table Property lacks"},
    };
    const platform::Registry machine = platform::Registry::machine();
    for (const auto& test : cases) {
        ASSERT_TRUE(
            msitest::writeTransform(folder + "/case.mst", {{"Property", test.rows}}, test.summary))
            << test.name;
        QString errors;
        const std::uint32_t result = installWith(package, "case.mst", &errors);
        if (test.refusal) {
            EXPECT_EQ(result, kTransformFailure) << test.name;
            EXPECT_TRUE(errors.contains(test.refusal)) << test.name << ": " << errors.toStdString();
            EXPECT_EQ(queryProductState(product.productCode), InstallState::Unknown) << test.name;
            continue;
        }
        ASSERT_EQ(result, kSuccess) << test.name << ": " << errors.toStdString();
        EXPECT_EQ(machine.string(kUninstall + product.productCode, "DisplayName"), "Renamed")
            << test.name;
        QString installed;
        ASSERT_EQ(productInfo(product.productCode, "LocalPackage", &installed), kSuccess);
        // A change that is passed over must not turn into a new row.
        EXPECT_FALSE(exported(installed, "Property").contains("NOSUCH")) << test.name;
        // The product has to be gone before the next case, which may expect to find it unknown.
        ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kSuccess);
    }
}

// The transform changes the structure of the database through rows of _Tables and _Columns, the
// system tables that list its tables and columns. The second half tries conflicts over whole
// tables.
TEST(MsiTransform, ATransformAddsATableWithItsRowsRemovesOneAndAddsAColumn)
{
    msitest::Product product;
    const QString package = msitest::makePackage(product);
    const QString transform = QFileInfo(package).path() + "/notes.mst";
    // A row's bytes carry no types, so the rows of KavrelNote can be read only with the three
    // columns that _Columns adds. Its second row is addsRow(2) and leaves out Count, which stays
    // empty. The change to Property sets bit 2, the new third column, and leaves Value alone.
    const QList<msitest::TableRows> tables = {
        {"_Tables",
         {{addsRow(1), {QString("KavrelNote")}}, {kRemovesRow, {QString("LaunchCondition")}}}},
        {"_Columns",
         {column("KavrelNote", 1, "Note", kKey), column("KavrelNote", 2, "Text", kText),
          column("KavrelNote", 3, "Count", kShort), column("Property", 3, "Comment", kText)}},
        {"KavrelNote",
         {{addsRow(3), {QString("first"), QString("Erste Notiz"), msitest::ShortNumber{7}}},
          {addsRow(2), {QString("second"), QString("Zweite")}}}},
        {"Property",
         {{changesColumn(2), {QString("ProductName"), QString("Der Name")}},
          {addsRow(3), {QString("KAVRELNOTE"), QString("1"), QString("neu")}}}},
    };
    ASSERT_TRUE(msitest::writeTransform(transform, tables, made(product, kValidatesProduct, 0)));
    const support::Finished info = support::run("msiinfo", {"suminfo", transform});
    ASSERT_EQ(info.exitCode, 0) << info.errors.toStdString();

    QString errors;
    ASSERT_EQ(installWith(package, "notes.mst", &errors), kSuccess) << errors.toStdString();
    QString installed;
    ASSERT_EQ(productInfo(product.productCode, "LocalPackage", &installed), kSuccess);
    // An export starts with three lines: the column names, their types, and the table's name with
    // its key. The row without a count ends in an empty field after its tab.
    EXPECT_EQ(exported(installed, "KavrelNote"),
              "Note\tText\tCount\r\ns72\tL0\tI2\r\nKavrelNote\tNote\r\n"
              "first\tErste Notiz\t7\r\nsecond\tZweite\t\r\n");
    const QString properties = exported(installed, "Property");
    EXPECT_TRUE(properties.startsWith("Property\tValue\tComment\r\ns72\tl0\tL0\r\n"))
        << properties.toStdString();
    EXPECT_TRUE(properties.contains(QRegularExpression("\nProductName\t[^\t]*\tDer Name\r\n")));
    EXPECT_TRUE(properties.contains("KAVRELNOTE\t1\tneu\r\n")) << properties.toStdString();
    const support::Finished listed = support::run("msiinfo", {"tables", installed});
    EXPECT_FALSE(listed.output.contains("LaunchCondition")) << listed.output.toStdString();
    EXPECT_TRUE(listed.output.contains("KavrelNote")) << listed.output.toStdString();
    ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kSuccess);

    // A table added that the package holds, or removed that it lacks, passes where the
    // transform lets it: the table stays as the package has it.
    const struct
    {
        const char* name;
        msitest::TransformRow row;
        std::uint16_t suppressed;
    } conflicts[] = {
        {"an added table that the package holds", {addsRow(1), {QString("Property")}}, 0x0004},
        {"a removed table that the package lacks", {kRemovesRow, {QString("NoSuch")}}, 0x0008},
    };
    for (const auto& test : conflicts) {
        // This overwrites notes.mst from the first half. The change of ProductName shows that the
        // rest of the transform applies after the conflict is passed over.
        ASSERT_TRUE(msitest::writeTransform(
            transform,
            {{"_Tables", {test.row}},
             {"Property",
              {{changesColumn(kPropertyValue), {QString("ProductName"), QString("Renamed")}}}}},
            made(product, 0, test.suppressed)))
            << test.name;
        ASSERT_EQ(installWith(package, "notes.mst", &errors), kSuccess)
            << test.name << ": " << errors.toStdString();
        ASSERT_EQ(productInfo(product.productCode, "LocalPackage", &installed), kSuccess);
        // The header line has to end after Value: the package's own two columns are still there,
        // without the Comment column of the first half.
        EXPECT_TRUE(exported(installed, "Property").startsWith("Property\tValue\r\n")) << test.name;
        EXPECT_EQ(
            platform::Registry::machine().string(kUninstall + product.productCode, "DisplayName"),
            "Renamed")
            << test.name;
        ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kSuccess);
    }
}

// The strings of a transform have a code page of their own. The package is given 1250, and the
// transforms come in the same page, in another one and in none.
TEST(MsiTransform,
     ATransformOfAnotherCodePageIsRefusedUnlessItLetsThatPassAndThePackageHoldsItsText)
{
    msitest::Product product;
    const QString package = msitest::makePackage(product);
    const QString folder = QFileInfo(package).path();
    // The package's strings are made to be of the Central European code page.
    support::writeFile(folder + "/_ForceCodepage.idt", "\r\n\r\n1250\t_ForceCodepage\r\n");
    // msibuild imports the file like a table. Its two empty lines stand where column names and
    // types would be, and the third line carries the code page.
    const support::Finished forced =
        support::run("msibuild", {package, "-i", folder + "/_ForceCodepage.idt"});
    ASSERT_EQ(forced.exitCode, 0) << forced.errors.toStdString();
    constexpr std::uint16_t kLetsOtherCodePage = 0x0020;
    const struct
    {
        const char* name;
        int codePage;
        std::uint16_t suppressed;
        // Łódź can be written in 1250. Æ exists in 1252 but not in 1250, so Æsir is refused even
        // where the difference of code pages is let pass; Renamed is plain ASCII and the same in
        // both.
        const char* productName;
        const char* refusal; ///< none where it installs
    } cases[] = {
        {"the package's code page", 1250, 0, "Łódź", nullptr},
        {"another code page", 1252, 0, "Renamed",
         "its strings are in the code page 1252, the package's in 1250"},
        {"another code page, let pass", 1252, kLetsOtherCodePage, "Renamed", nullptr},
        {"another code page, let pass, with a letter the package's lacks", 1252, kLetsOtherCodePage,
         "Æsir", "its string \"Æsir\" cannot be written in the package's code page 1250"},
        {"strings of no code page", 0, 0, "Renamed", nullptr},
    };
    const platform::Registry machine = platform::Registry::machine();
    for (const auto& test : cases) {
        msitest::TransformSummary summary = made(product, 0, test.suppressed);
        // The validation is 0, so the code page and the text alone decide the case. A code page of
        // 0 ties the strings to no page, and the package accepts them without a suppressed error.
        summary.codePage = test.codePage;
        ASSERT_TRUE(msitest::writeTransform(
            folder + "/case.mst",
            {{"Property",
              {{changesColumn(kPropertyValue),
                {QString("ProductName"), QString::fromUtf8(test.productName)}}}}},
            summary))
            << test.name;
        QString errors;
        const std::uint32_t result = installWith(package, "case.mst", &errors);
        if (test.refusal) {
            EXPECT_EQ(result, kTransformFailure) << test.name;
            EXPECT_TRUE(errors.contains(QString::fromUtf8(test.refusal)))
                << test.name << ": " << errors.toStdString();
            EXPECT_EQ(queryProductState(product.productCode), InstallState::Unknown) << test.name;
            continue;
        }
        ASSERT_EQ(result, kSuccess) << test.name << ": " << errors.toStdString();
        // The name has passed through the package's database on its way to the registry, so
        // equality shows that no letter was lost.
        EXPECT_EQ(machine.string(kUninstall + product.productCode, "DisplayName"),
                  QString::fromUtf8(test.productName))
            << test.name;
        ASSERT_EQ(configureProduct(product.productCode, 0, InstallState::Absent, ""), kSuccess);
    }
}
