#pragma once

#include <QString>

namespace installer {

class CInstallerConfig;
struct AutostartRecord;
struct FontRecord;
struct OsSupportRecord;
struct PackageRecord;
struct ProductRule;
struct TeaserRecord;
struct VariantRecord;
struct WebUpdateRecord;

/// Section codes that the readers pass with a value.
enum SectionCode : int {
    kAnySection = 0,
    kPackageSection = 4,
    kVariantSection = 5,
    kOsSection = 12
};

/// Where a value was read, for the rules that depend on its package or variant.
struct ValueContext
{
    int section = kAnySection;
    const PackageRecord* package = nullptr;
    const VariantRecord* variant = nullptr;
    int first = 0;
    int second = 0;
};

/// What a checker of configuration files hears while they are read. Every answer is true ("valid")
/// without one; the readers ignore the answers, except the one for UNINSTALLMODE.
class IConfigCheck
{
public:
    virtual ~IConfigCheck() = default;

    virtual bool OnBadLine(const QString& line, std::uint32_t lineNumber) = 0;
    virtual bool OnUnknownKey(const QString& key, const QString& section,
                              std::uint32_t lineNumber) = 0;
    virtual bool OnInvalidValue(const QString& key, std::uint32_t lineNumber,
                                const QString& value) = 0;
    virtual bool CheckNumber(const QString& key, const QString& value, std::uint32_t lineNumber,
                             const ValueContext& context) = 0;
    virtual bool CheckValue(const QString& key, const QString& value, std::uint32_t lineNumber,
                            const ValueContext& context) = 0;

    virtual bool CheckGeneral(const CInstallerConfig& config) = 0;
    virtual bool CheckWebUpdate(const WebUpdateRecord& record) = 0;
    virtual bool CheckProductRule(const ProductRule& rule, bool blocking) = 0;
    virtual bool CheckAutostart(const AutostartRecord& record) = 0;
    virtual bool CheckTeaser(const TeaserRecord& record) = 0;
    virtual bool CheckPackage(const PackageRecord& package, int number) = 0;
    virtual bool CheckVariant(const VariantRecord& variant, int package, int number) = 0;
    virtual bool CheckFont(const FontRecord& font) = 0;
    virtual bool CheckOsSupport(const OsSupportRecord& record) = 0;
    virtual bool CheckConfiguration(const CInstallerConfig& config) = 0;
    virtual bool CheckImageFile(const QString& folder, const QString& file) = 0;
};

} // namespace installer
