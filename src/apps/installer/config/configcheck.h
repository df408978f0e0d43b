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

    /// Each finished section, with the record it filled; the GENERAL values come as the
    /// configuration that holds them.
    virtual bool CheckSection(const CInstallerConfig& config) = 0;
    virtual bool CheckSection(const WebUpdateRecord& record) = 0;
    virtual bool CheckSection(const ProductRule& rule, bool blocking) = 0;
    virtual bool CheckSection(const AutostartRecord& record) = 0;
    virtual bool CheckSection(const TeaserRecord& record) = 0;
    virtual bool CheckSection(const PackageRecord& package, int number) = 0;
    virtual bool CheckSection(const VariantRecord& variant, int package, int number) = 0;
    virtual bool CheckSection(const FontRecord& font) = 0;
    virtual bool CheckSection(const OsSupportRecord& record) = 0;
    virtual bool CheckConfiguration(const CInstallerConfig& config) = 0;
    virtual bool CheckImageFile(const QString& folder, const QString& file) = 0;
};

} // namespace installer
