#pragma once

#include "platform/event.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace installer {

/// Colours are stored as the configuration file gives them: red in the low byte, then green and
/// blue.
using ColorRef = std::uint32_t;

/// Operating systems of TARGETOSS, SELECTINGOSS and TARGETOS: WIN2000 1, WINXP 2, WINVISTA 3,
/// WIN7 4.
using OsSet = std::set<int>;

/// A program run before or after an installation: its command and an empty second text.
struct CustomAction
{
    QString command;
    QString extra;
};

/// A BLOCKING PRODUCT or REQUIRED PRODUCT section.
struct ProductRule
{
    QString upgradeCode;
    QString versionMin;
    QString versionMax;
};

/// A VARIANT section: another file of a package for some languages or systems.
struct VariantRecord
{
    std::vector<int> selectingLanguages;
    OsSet selectingOss;
    QString variantName;
    int variantType = 0;
    QString variantDirectory;
    std::optional<int> requiredDiskSpace;
    std::optional<int> exeTimeout;
    std::optional<bool> transformsRequired;
    int number = 0;
    QString waitForWindow;
};

/// Kinds of package.
enum PackageKind : int {
    kMainPackage = 1,
    kAddOnPackage = 2,
    kHiddenPackage = 3,
    kExternalPackage = 4
};

/// Package types of PACKAGETYPE and VARIANTTYPE.
enum PackageType : int { kOtherType = 0, kMsiType = 1, kExeType = 2 };

/// What is installed of a package's product, as the installed products of its upgrade code tell.
enum class InstalledState : int {
    NotInstalled = 0,
    OlderVersion = 1,
    /// This version, or this very product.
    ThisVersion = 2,
    NewerVersion = 3,
};

/// Whether an installation puts the package on: nothing of it, or only an older version, is there.
constexpr bool isToBeInstalled(InstalledState state)
{
    return state == InstalledState::NotInstalled || state == InstalledState::OlderVersion;
}

/// A PKG section with the state that the run gives it.
struct PackageRecord
{
    QString packageName;
    int packageType = kOtherType;
    QString packageDirectory;
    QString version;
    QString backwardCompatibleToVersion;
    QString upgradeCode;
    QString productCode;
    QString langFilePrefix;
    QString iconFile;
    std::vector<int> languages;
    int uninstallMode = 2;
    bool uninstallModeGiven = false;
    int requiredDiskSpace = -1;
    std::vector<CustomAction> customActionsPre;
    std::vector<CustomAction> customActionsPost;
    int targetSystem = 0;
    OsSet targetOss;
    QString customOptions;
    bool transformsRequired = false;
    bool repair = false;
    bool failedInstallationIgnored = false;
    int exeTimeout = 600000;
    QString waitForWindow;
    bool requireReboot = false;
    int number = 0;
    /// Set when the package has been unpacked, and when it has been installed; the worker of the
    /// installation waits for them.
    platform::Event preparedEvent{platform::Reset::Manual};
    platform::Event installedEvent{platform::Reset::Manual};
    int kind = kHiddenPackage;
    std::vector<ProductRule*> blockingProducts;
    std::vector<ProductRule*> requiredProducts;
    std::vector<QString> patches;
    std::vector<std::unique_ptr<VariantRecord>> variants;

    bool selected = true;
    InstalledState installedState = InstalledState::NotInstalled;
    /// 0 installable, 1 a required product is missing, 2 blocked, 3 already installed.
    int status = 0;
    int chosenLanguage = 0;
};

struct AutostartRecord
{
    QString componentCode;
    QString productCode;
    QString commandLine;
    bool includeInReboot = false;
};

struct TeaserRecord
{
    int graphicId = -1;
    int graphicIdRtl = -1;
    int textId = -1;
    ColorRef fontColor = 0;
    bool fontColorGiven = false;
    int fontNumber = -1;
};

struct FontRecord
{
    QString typefaceName;
    QString fileName;
    int sizeCaption = 22;
    int sizeHeading = 20;
    int sizeText = 18;
    int sizeSmallText = 16;
    int sizeTeaserText = 20;
    std::vector<int> languages;
};

struct OsSupportRecord
{
    int targetOs = 0;
    int targetSystem = 0;
    int requiredSpLevel = 0;
};

struct WebUpdateRecord
{
    bool enabled = false;
    QString server;
    QString fileName;
    int timeout = -1;
};

/// What the web update's description file says.
struct UpdateRecord
{
    QString version;
    QString fileName;
    bool localised = false;
    QString extension;
    QString server;
    QString size;
    /// SHA256, or SHA256_ and the language for a localised update: the downloaded file runs only
    /// when its digest is this one.
    QString sha256;
};

} // namespace installer
