#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform::msi {

/// What a package says of itself that a transform's conditions compare: the platform and
/// language of its summary, its product code, version and upgrade code.
struct PackageIdentity
{
    QString platform;
    QString language;
    QString productCode;
    QString version;
    QString upgradeCode;
};

/// What a transform's summary information says of the packages that it may change, and of the
/// conflicts between its rows and a package that do not stop it.
struct TransformSummary
{
    /// The conditions that the package must meet: its language, product code, platform, version
    /// and upgrade code, as the transform's bits of them say.
    enum Validation : std::uint16_t {
        Language = 0x0001,
        Product = 0x0002,
        Platform = 0x0004,
        MajorVersion = 0x0008,
        MinorVersion = 0x0010,
        UpdateVersion = 0x0020,
        VersionLess = 0x0040,
        VersionLessOrEqual = 0x0080,
        VersionEqual = 0x0100,
        VersionGreaterOrEqual = 0x0200,
        VersionGreater = 0x0400,
        UpgradeCode = 0x0800,
    };
    /// The conflicts that are let pass: the row or table concerned is left as the package has
    /// it; strings of another code page than the package's are written in the package's.
    enum Suppressed : std::uint16_t {
        AddExistingRow = 0x0001,
        RemoveMissingRow = 0x0002,
        AddExistingTable = 0x0004,
        RemoveMissingTable = 0x0008,
        ChangeMissingRow = 0x0010,
        OtherCodePage = 0x0020,
    };

    /// The package that the transform was made from; a part is empty where it names none.
    PackageIdentity base;
    std::uint16_t validation = 0;
    std::uint16_t suppressed = 0;
};

/// The summary of a transform from its summary information stream; none when the stream is no
/// property set that can be read.
std::optional<TransformSummary> readTransformSummary(const QByteArray& stream);

/// Empty when the transform may change the package, else which of its conditions the package
/// fails.
QString unmetCondition(const TransformSummary& summary, const PackageIdentity& package);

} // namespace platform::msi
