#pragma once

#include "quenlolv/viewer/entryformatter.h"

#include <QString>

namespace logml {
class CLogObject;
}

namespace quenlolv {

/// One element of a log as an HTML fragment: its entry as a table of labelled properties, its
/// texts with their line breaks, a capability document as a data block, raw WBXML as a
/// hexadecimal dump. Texts that come from phones, servers and stores are escaped; only the
/// viewer's own notice (`ownMarkup`) and a timing report keep their markup.
class CLogObjectFormatter
{
public:
    CLogObjectFormatter(const CEntryFormatter& entries, CEntryFormatter::StringSource strings,
                        bool showErrorCodes);

    QString FormatLogObject(const logml::CLogObject& element, bool ownMarkup = false) const;

private:
    QString entry(const logml::CLogObject& element, const QString& text, const QString& other,
                  QString* unmatched, bool markChanges) const;
    QString section(std::uint32_t heading, const QString& rows, bool breakFirst = false) const;
    QString heading(std::uint32_t id) const;
    QString added(const logml::CLogObject& element) const;
    QString modified(const logml::CLogObject& element) const;
    QString conflict(const logml::CLogObject& element) const;
    QString matched(const logml::CLogObject& element) const;
    QString overwritten(const logml::CLogObject& element) const;
    QString information(const logml::CLogObject& element) const;
    QString updateWarning(const logml::CLogObject& element) const;
    QString deviceWarning(const logml::CLogObject& element) const;
    QString technical(const logml::CLogObject& element) const;
    QString rawDocument(const logml::CLogObject& element) const;
    QString componentVersion(const logml::CLogObject& element) const;

    const CEntryFormatter& m_entries;
    CEntryFormatter::StringSource m_strings;
    bool m_showErrorCodes;
};

/// Whether the user asked for the problem codes of warnings ("ShowErrorCodes" of the settings).
bool ShowErrorCodes(const QString& settingsKey);

} // namespace quenlolv
