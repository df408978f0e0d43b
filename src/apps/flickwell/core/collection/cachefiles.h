#pragma once

// The XML files of the data folder. Each has the root "AppSettings" and one section below it.

#include "flickwell/core/collection/phoneprofile.h"

namespace flickwell {

inline constexpr QStringView kScanResultsSection = u"ScanResults";
inline constexpr QStringView kDurationsSection = u"MyCollectionScanResults";

struct CachedFile
{
    QString path;
    int duration = 0; ///< In seconds.
    /// The file's size and time when its duration was read, so that a file replaced under the same
    /// path is read again; empty when that is not known.
    QString stamp;
};

// A document that is malformed counts as empty.
QList<CachedFile> parseFileList(const QByteArray& document, QStringView section);
QList<PhoneProfile> parseProfiles(const QByteArray& document);

// So does a file that cannot be read.
QList<CachedFile> readFileList(const QString& path, QStringView section);
QList<PhoneProfile> readProfiles(const QString& path);

/// Writes one section, replacing the file atomically. With `overwrite` the section holds only
/// `files` afterwards; without it each of them replaces its path's entry or joins the section, and
/// goes to its end. Writers of one file take turns, so that none loses what another wrote.
bool writeFileList(const QString& path, QStringView section, const QList<CachedFile>& files,
                   bool overwrite);

} // namespace flickwell
