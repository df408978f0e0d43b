#pragma once

#include "installer/config/records.h"

#include <QString>

#include <vector>

namespace installer {

/// One variant of a package as the unpacking needs it.
struct PlannedVariant
{
    QString variantName;
    QString variantDirectory;
    bool transformsRequired = false;
};

/// One package of an installation, copied from its record when the installation starts.
struct PlannedPackage
{
    /// Only for its two events, which the main thread signals; the worker reads nothing else of it.
    PackageRecord* record = nullptr;
    int index = 0;
    QString packageName;
    QString packageDirectory;
    QString productCode;
    QString backwardCompatibleToVersion;
    int kind = kHiddenPackage;
    InstalledState installedState = InstalledState::NotInstalled;
    bool transformsRequired = false;
    bool requireReboot = false;
    std::vector<int> languages;
    std::vector<PlannedVariant> variants;
    std::vector<CustomAction> customActionsPre;
    std::vector<CustomAction> customActionsPost;
};

/// What the installation worker works through. The main thread makes it whole before it wakes the
/// worker and hands it over; the worker reads nothing else of the main window's state, and asks
/// the main thread for what only that thread may know.
struct InstallPlan
{
    /// Exists, with a trailing separator.
    QString cacheFolder;
    QString targetFolder;
    bool payloadOpen = false;
    /// Where the custom actions' output goes; empty when the run keeps no logs.
    QString actionLog;
    std::vector<CustomAction> commonActionsPre;
    std::vector<CustomAction> commonActionsPost;
    std::vector<PlannedPackage> packages;

    /// The folder of the package's files in the cache folder, with a trailing separator.
    QString packageFolder(const PlannedPackage& package) const
    {
        return cacheFolder + QStringLiteral("Packages/") + package.packageDirectory + u'/';
    }
};

} // namespace installer
