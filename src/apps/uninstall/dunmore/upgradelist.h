#pragma once

#include <QString>

#include <vector>

namespace uninstall {

/// An upgrade code whose products are removed up to a highest version (none: all of them).
struct UpgradeEntry
{
    QString upgradeCode;
    QString highestVersion;
};

/// A list such as "/q {code} V6.81.0.0 {code} ": "/q" asks for silent removals, each code in
/// braces is followed by a blank and, when "V" comes next, by its highest version up to the next
/// blank. Characters that start neither are skipped.
struct UpgradeList
{
    enum Status { Valid, Empty, Invalid };

    Status status = Empty;
    bool silent = false;
    /// What was read before the list turned out invalid too.
    std::vector<UpgradeEntry> entries;
};

UpgradeList parseUpgradeList(const QString& text);

/// Compares two versions of up to four numbers split at ".", blanks left out: below zero when
/// `a` is lower. An empty version equals every other.
int compareVersions(const QString& a, const QString& b);

} // namespace uninstall
