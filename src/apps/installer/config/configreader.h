#pragma once

#include "installer/config/installerconfig.h"

#include <QString>

namespace installer {

class CLineReader;
struct ValueContext;

/// Reads the sections of one configuration file into a CInstallerConfig, telling its checker,
/// when one is attached, what it sees.
class CConfigReader
{
public:
    CConfigReader(CInstallerConfig& config, CLineReader& reader);

    void ReadAll();

private:
    using SectionReader = void (CConfigReader::*)(int first, int second);
    /// Calls `key` for each key line of the section, up to the next header.
    void ReadKeys(const QString& section,
                  const std::function<bool(const QString&, const QString&)>& key);

    void ReadGeneral(int first, int second);
    void ReadAutostart(int first, int second);
    void ReadPackage(int first, int second);
    void ReadVariant(int first, int second);
    void ReadTeaser(int first, int second);
    void ReadBlockingProduct(int first, int second);
    void ReadRequiredProduct(int first, int second);
    void ReadProductRule(bool blocking);
    void ReadWebUpdate(int first, int second);
    void ReadInternal(int first, int second);
    void ReadCleanCache(int first, int second);
    void ReadFont(int first, int second);
    void ReadOsSupport(int first, int second);
    void Finish();

    bool ReadGeneralKey(const QString& key, const QString& value);
    bool ReadPackageKey(PackageRecord& package, const QString& key, const QString& value);
    bool ReadVariantKey(VariantRecord& variant, const ValueContext& context, const QString& key,
                        const QString& value);
    void ReadLoggingString(const QString& value);

    void BadLine(const QString& line);
    void UnknownKey(const QString& key, const QString& section);
    bool Value(const QString& key, const QString& value, const ValueContext& context);
    void Number(const QString& key, const QString& value, const ValueContext& context);
    OsSet OsList(const QString& key, const QString& value);

    CInstallerConfig& m_config;
    CLineReader& m_reader;
};

// The value forms of the configuration file.
int ToNumber(const QString& text);
bool ToSwitch(const QString& text);
QStringList ToList(const QString& text, bool trimLeading);
/// The n of "PKGn" (or of another prefix), or none.
std::optional<int> ToReference(const QString& text, const QString& prefix);
QString ToGuid(const QString& text);
/// WIN2000 1 to WIN7 4, 0 for another word.
int ToOs(const QString& text);
QString OsName(int os);

} // namespace installer
