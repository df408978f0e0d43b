/*
 * Turns a Product into an installer package: makePackage writes the files to a source tree,
 * composes a WiX document around them and runs wixl on it. extractedFiles goes the other way with
 * msiextract and lists what comes out. Component identifiers are derived from the product code and
 * the file's path, so the same product gets the same ones each time. A tool that fails marks the
 * test as failed, yet both functions still return.
 */
#include "support/wixlpackage.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace msitest {
namespace {

QString guidFor(const QString& seed)
{
    // MD5 gives 32 hex digits, cut here into groups of 8, 4, 4, 4 and 12. The same seed always
    // gives the same GUID, so a file keeps its component's GUID between versions while product
    // code and path stay the same.
    const QByteArray hash =
        QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5).toHex();
    return QStringLiteral("{%1-%2-%3-%4-%5}")
        .arg(QString::fromLatin1(hash.mid(0, 8)), QString::fromLatin1(hash.mid(8, 4)),
             QString::fromLatin1(hash.mid(12, 4)), QString::fromLatin1(hash.mid(16, 4)),
             QString::fromLatin1(hash.mid(20, 12)))
        .toUpper();
}

/// The Directory and Component elements of one folder and those below it.
QString folderElements(const QString& folder, const std::map<QString, QStringList>& files,
                       const QString& source, const QString& productCode, int& counter)
{
    QString text;
    const QString prefix = folder.isEmpty() ? QString() : folder + u'/';
    auto found = files.find(folder);
    if (found != files.end()) {
        // Files come before the folders below, and the counter is shared by the whole recursion,
        // so no Id occurs twice. For the default product readme.txt becomes File1, the folder bin
        // D2 and bin/hello File3. The menu entry points at File1, so a product needs at least one
        // file.
        for (const QString& file : found->second) {
            const QString id = QStringLiteral("File%1").arg(counter++);
            text +=
                QStringLiteral("<Component Id=\"C%1\" Guid=\"%2\"><File Id=\"%1\" Source=\"%3\" "
                               "KeyPath=\"yes\"/></Component>\n")
                    .arg(id, guidFor(productCode + prefix + file), source + u'/' + prefix + file);
        }
    }
    for (const auto& [name, list] : files) {
        // Takes the direct children only: the path of "bin/tools" is "bin", that of "bin" is ".".
        // The empty key is the root itself, which must not be entered again.
        if (name.isEmpty() || QFileInfo(name).path() != (folder.isEmpty() ? "." : folder))
            continue;
        text += QStringLiteral("<Directory Id=\"D%1\" Name=\"%2\">\n")
                    .arg(counter++)
                    .arg(QFileInfo(name).fileName());
        text += folderElements(name, files, source, productCode, counter);
        text += QStringLiteral("</Directory>\n");
    }
    return text;
}

} // namespace

QString makePackage(const Product& product, const QString& name)
{
    const QString folder = support::scratchPath(name);
    // Clears an earlier package of the same name, so a test that needs two at once must give them
    // different names.
    QDir(folder).removeRecursively();
    const QString source = folder + QStringLiteral("/tree");
    std::map<QString, QStringList> byFolder;
    for (const auto& [path, content] : product.files) {
        support::writeFile(source + u'/' + path, content);
        const QString parent = QFileInfo(path).path() == "." ? QString() : QFileInfo(path).path();
        byFolder[parent].append(QFileInfo(path).fileName());
        // Every folder on the way up gets an entry, even one without files. For "a/b/c.txt" these
        // are "a/b" and "a"; without "a" the walk in folderElements would never reach "a/b".
        for (QString up = parent; !up.isEmpty();
             up = QFileInfo(up).path() == "." ? QString() : QFileInfo(up).path())
            byFolder[up];
    }
    int counter = 1;
    // wixl takes sources relative to the folder it runs in.
    const QString components = folderElements(
        {}, byFolder, QDir::current().relativeFilePath(source), product.productCode, counter);
    QString refs;
    // The feature has to refer to each component for it to be installed. These are gathered from
    // the generated text, while Values and Menu are named in the template itself.
    const QRegularExpression componentId(QStringLiteral("<Component Id=\"(C[^\"]+)\""));
    for (auto match = componentId.globalMatch(components); match.hasNext();)
        refs += QStringLiteral("<ComponentRef Id=\"%1\"/>").arg(match.next().captured(1));

    QString iconElement;
    // The icon needs both this element and the Icon attribute that the shortcut gets below; both
    // are left out when there is no picture.
    if (!product.icon.isEmpty()) {
        support::writeFile(folder + QStringLiteral("/Menu.png"), product.icon);
        iconElement = QStringLiteral("<Icon Id=\"Menu.png\" SourceFile=\"%1\"/>")
                          .arg(QDir::current().relativeFilePath(folder + "/Menu.png"));
    }
    // Each call of arg fills the lowest numbers that are left: the first takes %1 to %9, the
    // second %10 to %13. A new marker must keep to that split and to the order of the arguments.
    const QString wxs =
        QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
<Product Id="%1" Name="%2" Language="1033" Version="%3" Manufacturer="Kavrel" UpgradeCode="%4">
<Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>
<Media Id="1" Cabinet="data.cab" EmbedCab="%5"/>
%6
<Directory Id="TARGETDIR" Name="SourceDir">
<Directory Id="ProgramFilesFolder"><Directory Id="INSTALLDIR" Name="%7">
%8
<Component Id="Values" Guid="%9"><RegistryValue Root="HKLM" Key="Software\Kavrel\Tests\%2" Name="Folder" Type="string" Value="[INSTALLDIR]" KeyPath="yes"/></Component>
</Directory></Directory>
<Directory Id="ProgramMenuFolder"><Component Id="Menu" Guid="%10">
<Shortcut Id="Start" Name="%2" Target="[#File1]" WorkingDirectory="INSTALLDIR"%13/>
<RegistryValue Root="HKCU" Key="Software\Kavrel\Tests\%2" Name="Menu" Type="integer" Value="1" KeyPath="yes"/>
</Component></Directory>
</Directory>
<Feature Id="Main" Level="1">%11<ComponentRef Id="Values"/><ComponentRef Id="Menu"/></Feature>
%12
</Product>
</Wix>
)")
            .arg(product.productCode, product.name, product.version, product.upgradeCode,
                 product.embedCabinet ? "yes" : "no",
                 product.majorUpgrade
                     ? "<MajorUpgrade DowngradeErrorMessage=\"A newer version is installed.\"/>"
                     : "",
                 product.folder, components, guidFor(product.productCode + "values"))
            .arg(guidFor(product.productCode + "menu"), refs,
                 product.extra + iconElement
                     + (product.sequence.isEmpty() ? QString()
                                                   : "<InstallExecuteSequence>" + product.sequence
                                                         + "</InstallExecuteSequence>"),
                 product.icon.isEmpty() ? QString() : QStringLiteral(" Icon=\"Menu.png\""));
    support::writeFile(folder + QStringLiteral("/product.wxs"), wxs.toUtf8());
    const QString package = folder + QStringLiteral("/") + name + QStringLiteral(".msi");
    const support::Finished made = support::run("wixl", {"-o", package, folder + "/product.wxs"});
    EXPECT_EQ(made.exitCode, 0) << made.errors.toStdString();
    return package;
}

QStringList extractedFiles(const QString& package, const QString& folder)
{
    // Whatever the folder held is deleted, so the list shows this package's files alone.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const support::Finished extracted = support::run("msiextract", {"-C", folder, package});
    EXPECT_EQ(extracted.exitCode, 0) << extracted.errors.toStdString();
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.append(QDir(folder).relativeFilePath(it.next()));
    // QDirIterator promises no order, so sorting lets tests compare the list directly.
    files.sort();
    return files;
}

} // namespace msitest
