#pragma once

#include <QString>
#include <QStringList>

namespace msitest {

/// A product for `wixl` to make into a package: a few files below INSTALLDIR, one registry value
/// and one menu entry.
struct Product
{
    QString productCode = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    QString upgradeCode = QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    QString version = QStringLiteral("7.0.0");
    QString name = QStringLiteral("Test Product");
    QString folder = QStringLiteral("Test");
    /// Files by their path below INSTALLDIR, each with its content.
    QList<std::pair<QString, QByteArray>> files = {
        {"bin/hello", "#!/bin/sh\necho hello\n"},
        {"readme.txt", "Read me.\n"},
    };
    /// Extra elements of the Product, such as a LaunchCondition or a custom action.
    QString extra;
    /// Extra actions of InstallExecuteSequence.
    QString sequence;
    bool embedCabinet = true;
    bool majorUpgrade = true;
    /// The picture of the menu entry, "Menu.png" in the Icon table; none when empty.
    QByteArray icon;
};

/// Makes the package with `wixl` in a folder of its own below the scratch folder; its path.
QString makePackage(const Product& product, const QString& name = QStringLiteral("product"));

/// The files of a package as `msiextract` writes them, by their path below the folder they go to.
QStringList extractedFiles(const QString& package, const QString& folder);

} // namespace msitest
