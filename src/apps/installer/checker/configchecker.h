#pragma once

#include "installer/config/configcheck.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace installer {

/// Counts and writes the breaches that a checker finds, one line each on standard error.
class CConfigReport
{
public:
    explicit CConfigReport(std::FILE* stream = stderr)
        : m_stream(stream)
    {}

    /// Level 1 is a warning, 2 and 3 are errors. A message without text writes nothing.
    void Report(int level, int message, const QString& a1 = {}, const QString& a2 = {},
                const QString& a3 = {}, const QString& a4 = {});
    int errors() const { return m_errors; }
    int warnings() const { return m_warnings; }

private:
    std::FILE* m_stream;
    int m_errors = 0;
    int m_warnings = 0;
};

/// The rules that a well-formed package configuration follows, heard while the configuration and
/// the skin are read. It never changes what they read, except a refused UNINSTALLMODE.
class CConfigChecker : public IConfigCheck
{
public:
    CConfigChecker(CConfigReport& report, QString baseFolder);

    bool OnBadLine(const QString& line, std::uint32_t lineNumber) override;
    bool OnUnknownKey(const QString& key, const QString& section,
                      std::uint32_t lineNumber) override;
    bool OnInvalidValue(const QString& key, std::uint32_t lineNumber,
                        const QString& value) override;
    bool CheckNumber(const QString& key, const QString& value, std::uint32_t lineNumber,
                     const ValueContext& context) override;
    bool CheckValue(const QString& key, const QString& value, std::uint32_t lineNumber,
                    const ValueContext& context) override;
    bool CheckSection(const CInstallerConfig& config) override;
    bool CheckSection(const WebUpdateRecord& record) override;
    bool CheckSection(const ProductRule& rule, bool blocking) override;
    bool CheckSection(const AutostartRecord& record) override;
    bool CheckSection(const TeaserRecord& record) override;
    bool CheckSection(const PackageRecord& package, int number) override;
    bool CheckSection(const VariantRecord& variant, int package, int number) override;
    bool CheckSection(const FontRecord& font) override;
    bool CheckSection(const OsSupportRecord& record) override;
    bool CheckConfiguration(const CInstallerConfig& config) override;
    bool CheckImageFile(const QString& folder, const QString& file) override;

private:
    bool required(bool present, const QString& key, const QString& section);
    bool CheckVariantsOf(const PackageRecord& package, const std::vector<int>& languages);

    CConfigReport& m_report;
    QString m_baseFolder;
    bool m_showTypeSeen = false;
};

} // namespace installer
