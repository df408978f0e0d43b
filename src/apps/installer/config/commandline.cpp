/*
 * Turns the installer's command line into settings of CInstallerConfig. ScanMergeOption and
 * ParseCommandLine each walk the text with a tokenizer of their own, so neither depends on how far
 * the other got. ScanMergeOption has to run before Read, which tests m_mergeFile. ParseCommandLine
 * belongs after it: a configuration read later could overwrite the target folder and the silent
 * mode or switch the web update on again, and options for single packages would find no package
 * yet.
 */
#include "installer/config/commandlinetokenizer.h"
#include "installer/config/installerconfig.h"

#include <QDir>
#include <QFileInfo>

namespace installer {
namespace {

constexpr char kSilentLetters[] = "1SGWLRPFCEIMT";

bool is(const QString& name, const char* longName, const char* shortName = nullptr)
{
    return name == QLatin1String(longName) || (shortName && name == QLatin1String(shortName));
}

void appendOption(QString& options, const QString& value)
{
    // Joins with one space, so options from the configuration and from several /O add up: A=1 and
    // then B=2 give A=1 B=2.
    if (!options.isEmpty())
        options += u' ';
    options += value;
}

} // namespace

bool CInstallerConfig::IsValidSilentMode(const QString& letters)
{
    // An empty text passes, so ParseOption tests for a missing value itself. The limit of 127 is
    // needed because upper-casing can lead into ASCII: U+017F, the long s, becomes S and would
    // pass for that letter.
    for (const QChar letter : letters) {
        if (!QByteArray(kSilentLetters).contains(char(letter.toUpper().toLatin1()))
            || letter.unicode() > 127)
            return false;
    }
    return true;
}

/// A folder is refused only for a name that no folder can have; one that does not exist yet is
/// a good name.
bool CInstallerConfig::IsValidFolderName(const QString& path)
{
    return !path.isEmpty() && !path.contains(QChar(0)) && QDir::isAbsolutePath(path);
}

void CInstallerConfig::ScanMergeOption(const QString& commandLine)
{
    CCommandLineTokenizer tokenizer(commandLine);
    QString name;
    QStringList values;
    for (;;) {
        const int count = tokenizer.NextOption(name, values);
        if (count < 0)
            return;
        // A bare /MERGE is passed over and the search goes on, but the first one with a value
        // settles it: if that value is no existing file, m_mergeFile stays as it was and a later
        // /MERGE is not looked at.
        if (count == 0 || name != u"MERGE")
            continue;
        if (QFileInfo(values.first()).isFile())
            m_mergeFile = values.first();
        return;
    }
}

int CInstallerConfig::ParseCommandLine(const QString& commandLine)
{
    CCommandLineTokenizer tokenizer(commandLine);
    QString name;
    QStringList values;
    int accepted = 0;
    for (;;) {
        const int count = tokenizer.NextOption(name, values);
        if (count < 0)
            return accepted;
        if (ParseOption(name, values))
            ++accepted;
    }
}

bool CInstallerConfig::ParseOption(const QString& name, const QStringList& values)
{
    const qsizetype count = values.size();
    const QString first = count > 0 ? values.first() : QString();
    if (is(name, "TARGET", "T")) {
        // An empty /TARGET drops the configured folder, whereas a refused name leaves it in place.
        if (count == 0) {
            m_targetFolder.clear();
            return true;
        }
        if (!IsValidFolderName(first))
            return false;
        m_targetFolder = first;
        m_targetFromCommandLine = true;
        return true;
    }
    if (is(name, "SILENT", "S")) {
        if (count == 0 || !IsValidSilentMode(first))
            return false;
        m_silentMode = first.toUpper();
        return true;
    }
    if (is(name, "LANG", "L")) {
        if (count == 0)
            return false;
        m_commandLineLanguage = first.toInt();
        return true;
    }
    if (is(name, "X")) {
        m_xRequested = true;
        if (count > 0)
            m_xValue = first;
        return true;
    }
    if (is(name, "LOG")) {
        if (first.compare(u"OFF", Qt::CaseInsensitive) == 0)
            m_logOff = true;
        else if (first.compare(u"ON", Qt::CaseInsensitive) == 0)
            m_logOff = false;
        else
            return false;
        return true;
    }
    if (is(name, "MAINTENANCE", "M")) {
        // /M alone asks for maintenance, /M with a value takes the request back.
        m_maintenanceRequested = count == 0;
        return true;
    }
    if (is(name, "EXCLUDE", "E")) {
        if (count == 0)
            return false;
        for (const QString& value : values)
            ExcludePackage(value, false);
        return true;
    }
    if (is(name, "UNPACK", "U")) {
        m_unpackRequested = true;
        if (count == 0) {
            m_unpackFolder.clear();
            return true;
        }
        if (!IsValidFolderName(first))
            return false;
        m_unpackFolder = first;
        return true;
    }
    if (is(name, "DISABLE", "D")) {
        if (count == 0)
            return false;
        for (const QString& value : values) {
            // Words other than these two are passed over without making the option fail.
            if (value.compare(u"AUTORUN", Qt::CaseInsensitive) == 0)
                m_autorunDisabled = true;
            else if (value.compare(u"WEBUPDATE", Qt::CaseInsensitive) == 0)
                m_webUpdate.enabled = false;
        }
        return true;
    }
    if (is(name, "MSI_CUSTOM_OPTIONS", "O")) {
        if (count == 1) {
            appendOption(m_commonCustomOptions, first);
            return true;
        }
        // With two values the first names the package: /O="A=1" adds to the common options,
        // /O="app;A=1" only to the package that FindPackage finds for app. An unknown name changes
        // nothing and still counts as accepted.
        if (count == 2) {
            PackageRecord* package = nullptr;
            if (FindPackage(first, package))
                appendOption(package->customOptions, values[1]);
            return true;
        }
        return false;
    }
    if (is(name, "REINSTALLMODE", "RM")) {
        if (count != 1)
            return false;
        m_reinstallMode = first;
        return true;
    }
    if (is(name, "PATCH", "P")) {
        if (count == 1) {
            PackageRecord* main = nullptr;
            if (GetPackage(GetMainPackageIndex(), main))
                main->patches.push_back(first);
            return true;
        }
        if (count == 2) {
            PackageRecord* package = nullptr;
            if (FindPackage(first, package))
                package->patches.push_back(values[1]);
            return true;
        }
        return count >= 3;
    }
    return false;
}

} // namespace installer
