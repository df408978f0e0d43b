// What the web update makes of the maker's two lists: the suite's update, its patch for the
// running Windows and the successor suite from the applications list; the add-ons that fit the
// user's phones from the add-on list. Each offer becomes an item of the handler.

#include "harvane/webupdate/updatehandler.h"

#include "harvane/base/componentinfo.h"
#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/base/xml.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/grid/applicationlist.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/phonepane/phoneselector.h"
#include "phone/info/confserverclient.h"
#include "platform/filenames.h"
#include "platform/folders.h"
#include "platform/msi/results.h"
#include "platform/registry.h"
#include "platform/resources/systemversion.h"

#include <QDir>
#include <QDomDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace harvane {

namespace {

constexpr char kSuiteComponent[] = "Kavrel Harvane";
constexpr char kNextSuiteComponent[] = "Kavrel Brolla Suite 2";
constexpr char kNextSuiteKey[] = "SOFTWARE\\Kavrel\\Kavrel Brolla Suite";
constexpr char kNextSuiteBuild[] = "BrollaSuiteBuildNumber";
constexpr char kNextSuiteIcon[] = ":/brolla.png";
/// Only lists of this format carry the patches.
constexpr char kPatchFormat[] = "2.0";
constexpr char kNoIcon[] = "_NO_ICON_";
/// Put before a package name that would otherwise begin with a dot.
constexpr char kNamelessFile[] = "dld_file";
/// The examination of add-ons counts in a byte.
constexpr int kMostAddOns = 255;
constexpr int kUnitLength = 3;
constexpr int kDialogDelay = 1000;

/// Detail indices of `componentDetails`.
enum Detail { Name, FileName, Version, PackageSize, Modified, FileExtension, Description, WebLink };

/// The one component whose `keyAttribute` is `name`; a null element when none or several are.
QDomElement component(const QDomDocument& document, const QString& keyAttribute,
                      const QString& name)
{
    QDomElement found;
    const QDomNodeList all = document.elementsByTagName(u"Component"_qs);
    for (int i = 0; i < all.size(); ++i) {
        const QDomElement element = all.at(i).toElement();
        if (element.attribute(keyAttribute) != name)
            continue;
        if (!found.isNull())
            return {};
        found = element;
    }
    return found;
}

QString applicationField(const QDomDocument& document, const char* name, const char* attribute)
{
    return component(document, u"ComponentName"_qs, QLatin1String(name))
        .attribute(QLatin1String(attribute));
}

/// The format version, read only when the list has exactly one.
QString formatVersion(const QDomDocument& document)
{
    const QStringList versions =
        QellXml::attributeValues(&document, u"WebUpdate"_qs, u"Version"_qs);
    return versions.size() == 1 ? versions.first() : QString();
}

QString descriptionKey(QString language)
{
    return u"Description_"_qs + language.replace(u'-', u'_');
}

QString webLinkKey(QString language)
{
    return u"URL_weblink_"_qs + language.replace(u'_', u'-');
}

/// The language's own description when it has one that is not empty, else the general one.
QString description(const QDomElement& element, const QString& language)
{
    const QString own = element.attribute(descriptionKey(language));
    return own.isEmpty() ? element.attribute(u"Description"_qs) : own;
}

/// Megabytes: the text read as a whole number, else as a decimal one cut toward zero. A size
/// beyond what a number holds is the largest one; one that is no number, none.
int megabytes(const QString& text)
{
    const int whole = text.trimmed().toInt();
    if (whole != 0)
        return whole;
    const double decimal = text.trimmed().toDouble();
    if (std::isnan(decimal))
        return 0;
    return int(std::clamp(std::trunc(decimal), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

QString temporaryFile(const QString& name)
{
    QString folder = QDir::toNativeSeparators(platform::knownFolder(platform::Folder::Temporary));
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    // A name from a server never leads out of the temporary folder.
    return folder + platform::safeLastComponent(name);
}

QString packageFileName(const QString& fileName)
{
    return fileName.trimmed().startsWith(u'.') ? QLatin1String(kNamelessFile) + fileName : fileName;
}

/// The text after the last "/", or the whole text without one.
QString afterLastSlash(const QString& address)
{
    return address.mid(address.lastIndexOf(u'/') + 1);
}

struct Patch
{
    std::uint32_t majorVersion;
    std::uint32_t minorVersion;
    /// Only on a 64-bit processor.
    bool only64Bit;
    const char* component;
};

/// The suite runs on workstations only, so the server editions of these versions need not be
/// told apart.
constexpr Patch kPatches[] = {
    {6, 0, false, "Kavrel Harvane Patch Vista"},
    {5, 2, true, "Kavrel Harvane Patch XP"},
    {5, 1, false, "Kavrel Harvane Patch XP"},
    {5, 0, false, "Kavrel Harvane Patch 2000"},
};

/// The suite's patch for the running Windows; empty where there is none.
QString patchComponent()
{
    const platform::SystemVersion version = platform::systemVersion();
    if (version.platformId != platform::SystemVersion::WindowsNt)
        return {};
    for (const Patch& patch : kPatches) {
        if (patch.majorVersion == version.majorVersion
            && patch.minorVersion == version.minorVersion)
            return !patch.only64Bit || QellUtil::isNative64BitWindows()
                       ? QLatin1String(patch.component)
                       : QString();
    }
    return {};
}

/// A package size such as "12.5 MB" without its unit.
QString withoutUnit(const QString& size)
{
    return size.size() > kUnitLength ? size.left(size.size() - kUnitLength) : QString();
}

/// Whether an add-on of that version is newer than what is installed under its upgrade code,
/// or not installed at all.
bool isAddOnOffered(const QString& upgradeCode, const QString& version)
{
    QString installed;
    switch (QellUtil::relatedProductVersion(upgradeCode, &installed)) {
    case platform::msi::kSuccess:
        return QellUtil::isNewerVersion(version, installed);
    case platform::msi::kNoMoreItems:
        return true;
    default:
        return false;
    }
}

} // namespace

QStringList QellUpdateHandler::componentDetails(const QDomDocument& document,
                                                const QString& name) const
{
    const QDomElement element = component(document, u"ComponentName"_qs, name);
    const QString webLink = webLinkKey(language);
    return {
        element.attribute(u"ComponentName"_qs),
        element.attribute(u"FileName"_qs),
        element.attribute(u"ComponentVersion"_qs),
        element.attribute(u"PackageSize"_qs),
        element.attribute(u"Modified"_qs),
        element.attribute(u"FileExtension"_qs),
        description(element, language),
        element.hasAttribute(webLink) ? element.attribute(webLink)
                                      : element.attribute(u"URL_weblink"_qs),
    };
}

bool QellUpdateHandler::isKnownPhoneSupported(const QString& phones) const
{
    if (phones.isEmpty())
        return false;
    const QDir folder(platform::knownFolder(platform::Folder::CommonAppData)
                      + u"/Harvane/ConfServer/"_qs);
    if (!folder.exists())
        return false;
    const QStringList files = folder.entryList({manufacturer + u"*Vellisk*.xml"_qs}, QDir::Files,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        const QStringList parts = file.split(u';');
        if (parts.size() > 2 && phones.contains(parts.at(2)))
            return true;
    }
    return false;
}

QellComponentInfo* QellUpdateHandler::packageItem(const QStringList& details,
                                                  const QString& fileName, const QString& address,
                                                  int kind) const
{
    auto* item = new QellComponentInfo;
    item->kind = kind;
    item->setFirstText(details.at(Name));
    item->setSecondText(details.at(Version));
    item->setThirdText(address);
    item->setFourthText(details.at(Description));
    item->setFifthText(temporaryFile(fileName));
    item->setNinthText(details.at(WebLink));
    item->size = megabytes(withoutUnit(details.at(PackageSize)));
    item->reportFailures = reportAppResult;
    return item;
}

QString QellUpdateHandler::nextSuiteAddress(const QDomDocument& document) const
{
    const QString url64 = applicationField(document, kNextSuiteComponent, "URL64");
    const QString url32 = applicationField(document, kNextSuiteComponent, "URL32");
    const QString address = QellUtil::isNative64BitWindows() ? url64 : url32;
    return address.isEmpty() ? applicationField(document, kNextSuiteComponent, "URL") : address;
}

bool QellUpdateHandler::isNextSuiteForUser(const QString& installedBuild,
                                           const QString& supportedPhones) const
{
    if (!installedBuild.isEmpty())
        return true;
    QellMainWindow* window = QellUtil::mainWindow();
    if (window && window->isVisible() && window->phoneSelector()
        && window->phoneSelector()->isModelConnected(supportedPhones))
        return true;
    return isKnownPhoneSupported(supportedPhones);
}

QellComponentInfo* QellUpdateHandler::nextSuiteOffer(const QDomDocument& document) const
{
    const QString serverBuild = applicationField(document, kNextSuiteComponent, "ComponentVersion");
    const QString installed =
        platform::Registry::machine()
            .string(QLatin1String(kNextSuiteKey), QLatin1String(kNextSuiteBuild))
            .value_or(QString());
    if (!installed.isEmpty() && !QellUtil::isNewerVersion(serverBuild, installed))
        return nullptr;
    const QString address = nextSuiteAddress(document);
    if (address.isEmpty()
        || !isNextSuiteForUser(installed,
                               applicationField(document, kNextSuiteComponent, "SupportedPhones")))
        return nullptr;
    const QStringList details = componentDetails(document, QLatin1String(kNextSuiteComponent));
    const QString fileName =
        packageFileName(details.at(FileName) + u'.' + details.at(FileExtension));
    QellComponentInfo* item =
        packageItem(details, fileName, address, QellComponentInfo::SuitePackage);
    item->setLastText(QLatin1String(kNextSuiteIcon));
    item->setSha256(applicationField(document, kNextSuiteComponent, "SHA256"));
    return item;
}

QellComponentInfo* QellUpdateHandler::suiteUpdate(const QDomDocument& document) const
{
    const QStringList details = componentDetails(document, QLatin1String(kSuiteComponent));
    if (!QellUtil::isNewerVersion(details.at(Version), installedBuild))
        return nullptr;
    const QString languagePart = QString(language).replace(u'-', u'_');
    const QString fileName =
        packageFileName(details.at(FileName) + languagePart + u'.' + details.at(FileExtension));
    QellComponentInfo* item =
        packageItem(details, fileName, downloadAddress(fileName), QellComponentInfo::SuitePackage);
    // The suite's package is made for each language, and so is its checksum.
    item->setSha256(
        applicationField(document, kSuiteComponent, qPrintable(u"SHA256_"_qs + languagePart)));
    return item;
}

QellComponentInfo* QellUpdateHandler::systemPatch(const QDomDocument& document) const
{
    if (formatVersion(document) != QLatin1String(kPatchFormat))
        return nullptr;
    const QString name = patchComponent();
    if (name.isEmpty())
        return nullptr;
    const QStringList details = componentDetails(document, name);
    if (!QellUtil::isNewerVersion(details.at(Version), installedBuild))
        return nullptr;
    const QString fileName =
        packageFileName(details.at(FileName) + u'.' + details.at(FileExtension));
    QellComponentInfo* item =
        packageItem(details, fileName, downloadAddress(fileName), QellComponentInfo::SystemPatch);
    item->setSha256(component(document, u"ComponentName"_qs, name).attribute(u"SHA256"_qs));
    return item;
}

QString QellUpdateHandler::downloadAddress(const QString& fileName) const
{
    if (!confServer)
        return {};
    return confServer->getValue(QLatin1String(kServerWebUpdate), u"WebDownload_"_qs + language)
           + fileName;
}

void QellUpdateHandler::evaluateApplicationList(const QString& path)
{
    dialogTimer->stop();
    dialogPending = false;
    QDomDocument document;
    QellXml::load(&document, path); // a list that cannot be read offers nothing

    QellComponentInfo* offer = nextSuiteOffer(document);
    QellComponentInfo* update = suiteUpdate(document);
    if (!update)
        update = systemPatch(document);
    const bool suiteFound = update && update->kind == QellComponentInfo::SuitePackage;

    if (!update && !offer) {
        if (reportAppResult) {
            reportAppResult = false;
            showNoUpdatesMessage(applicationField(document, kSuiteComponent, "ComponentVersion"));
        }
        checkAddOnList();
    }
    if (update) {
        items.append(update);
        if (!reportAppResult)
            forgetLastCheck(true);
    }
    if (offer) {
        nextSuiteOfferActive = true;
        items.prepend(offer);
    }
    suiteUpdateFound = update != nullptr;
    nextSuiteOffered = offer != nullptr;
    finishApplicationList(suiteFound || offer, offer != nullptr);
}

void QellUpdateHandler::showNoUpdatesMessage(const QString& serverVersion)
{
    showNormalCursor();
    QellMessageBox box(QellUtil::mainWindow());
    box.setText((tr("No updates to Kavrel Harvane are available.") + u'\n'
                 + tr("Installed version: %1").arg(installedBuild) + u'\n'
                 + tr("Web version: %1").arg(serverVersion))
                    .toHtmlEscaped()
                    .replace(u'\n', u"<br>"_qs));
    box.exec();
}

void QellUpdateHandler::forgetLastCheck(bool save)
{
    QellSettings* settings = QellUtil::settings();
    if (!settings)
        return;
    settings->setValue(QLatin1String(kWebUpdate), QLatin1String(kLastCheck), u"0"_qs);
    if (save)
        settings->saveSettings();
}

void QellUpdateHandler::finishApplicationList(bool dialogWorthy, bool offered)
{
    // A patch alone is only told in the status pane.
    const bool dialogDue = reportAppResult && dialogWorthy;
    reportAppResult = false;
    appListChecked = true;
    const bool clickedOffer = fakeAppClick;
    if (clickedOffer) {
        if (offered)
            scheduleDialog();
        fakeAppClick = false;
    }
    QellMainWindow* window = QellUtil::mainWindow();
    if (window && window->applicationList()) {
        if (offered && !clickedOffer) {
            nextSuiteOfferActive = true;
            emit window->applicationList()->resetModelContentFromWebUpdate();
        } else if (!offered && nextSuiteOfferActive) {
            nextSuiteOfferActive = false;
            emit window->applicationList()->resetModelContentFromWebUpdate();
        }
    }
    if (dialogDue) {
        scheduleDialog();
        return;
    }
    notifyUpdatesAvailable();
    // Nothing found: the add-on list, asked for above, carries the check on.
    if (dialogPending || (!suiteUpdateFound && !nextSuiteOffered))
        return;
    endClickedCheck();
}

void QellUpdateHandler::scheduleDialog()
{
    dialogTimer->start(kDialogDelay);
    dialogPending = true;
}

void QellUpdateHandler::evaluateAddOnList(const QString& path)
{
    dialogTimer->stop();
    dialogPending = false;
    QDomDocument document;
    if (QellXml::load(&document, path)) {
        const QStringList names =
            QellXml::attributeValues(&document, u"Component"_qs, u"Displayname"_qs);
        for (const QString& name : names.mid(0, kMostAddOns))
            examineAddOn(document, name);
    }
    if (!addOnUpdatesFound)
        discardFakeAddOns();
    const bool dialogDue = reportAddOnResult && addOnUpdatesFound;
    reportAddOnResult = false;
    addOnListChecked = true;
    notifyUpdatesAvailable();
    if (dialogDue)
        scheduleDialog();
    else
        endClickedCheck();
}

void QellUpdateHandler::examineAddOn(const QDomDocument& document, const QString& name)
{
    const QDomElement addOn = component(document, u"Displayname"_qs, name);
    const QString version = addOn.attribute(u"Version"_qs);
    const QString upgradeCode = addOn.attribute(u"UpgradeCode"_qs);
    if (!isKnownPhoneSupported(addOn.attribute(u"SupportedPhones"_qs))
        || !isAddOnOffered(upgradeCode, version))
        return;
    const QString packageAddress = addOn.attribute(u"URL"_qs);

    QString icon = addOn.attribute(u"Icon"_qs);
    if (icon.isEmpty())
        icon = QLatin1String(kNoIcon);
    auto* iconItem = new QellComponentInfo;
    iconItem->kind = QellComponentInfo::AddOnIcon;
    iconItem->setSecondText(version);
    iconItem->setThirdText(icon);
    iconItem->setFifthText(temporaryFile(afterLastSlash(icon)));
    iconItem->setSixthText(packageAddress);
    iconItem->setSeventhText(name);
    iconItem->setEighthText(upgradeCode);
    iconItem->reportFailures = reportAddOnResult;
    items.append(iconItem);
    startDownload(iconItem);

    auto* package = new QellComponentInfo;
    package->kind = QellComponentInfo::AddOnPackage;
    package->setFirstText(name);
    package->setSecondText(version);
    package->setThirdText(packageAddress);
    package->setFourthText(description(addOn, language));
    package->setFifthText(temporaryFile(afterLastSlash(packageAddress)));
    package->setSha256(addOn.attribute(u"SHA256"_qs));
    package->size = megabytes(addOn.attribute(u"Size"_qs));
    package->reportFailures = reportAddOnResult;
    items.append(package);
    addOnUpdatesFound = true;
}

} // namespace harvane
