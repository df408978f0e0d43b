#pragma once

#include "ostrel/imaging/bitmaputil.h"

#include "platform/registry.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace ostrel {

/// Finds the language and theme modules from the suite's settings, beside the library:
/// "lang/Ostrel_<language>.zrl" and "resource/Ostrel_<theme>.zrg". A module once loaded stays
/// loaded until Ostrel_Finalize, so that handles, skins and cache keys that name it stay valid.
class KAVREL_EXPORT CResHandler
{
public:
    /// The process's one handler.
    static CResHandler& instance();

    virtual ~CResHandler() = default;

    /// Loaded once; the language never changes while the process runs.
    ModuleHandle GetLanguageInstance();
    /// Reads "Theme", else "Current Resource", on every call and changes module when the name
    /// changes.
    ModuleHandle GetThemeInstance();
    /// Empty until the language was read.
    QString GetLanguageCode();
    /// One value of "Software\<manufacturer>\Harvane" in the user's or the machine's part.
    std::optional<QString> ReadSuiteValue(platform::Registry::Part part, const QString& name);
    ModuleHandle LoadResourceLibrary(const QString& folder, const QString& name,
                                     const QString& extension);

    /// Forgets every module, for Ostrel_Finalize.
    void reset();

private:
    CResHandler() = default;

    ModuleHandle m_language = nullptr;
    ModuleHandle m_theme = nullptr;
    QString m_languageCode;
    QString m_themeName;
};

/// The manufacturer whose suite this is, read once from the phone-info library.
KAVREL_EXPORT QString GetUIManufacturerName();
/// "HarvaneBuildNumber" of the machine's suite key.
KAVREL_EXPORT std::optional<QString> ReadSuiteBuildNumber();
/// False when the text is missing or has fewer than three parts.
KAVREL_EXPORT bool GetSuiteBuildNumber(int& major, int& minor, int& build);
/// The file version of one of the suite's modules, which is built and installed with the suite and
/// so carries its build number, "major.minor.build[.revision]" in 16-bit parts. False for no
/// module, one whose file is gone, or a build number missing or of fewer than three parts.
KAVREL_EXPORT bool GetModuleFileVersion(ModuleHandle module, int& major, int& minor, int& build,
                                        int& revision);
/// The user's "selectedPhone" of a key: 0, with the text only when the value is one; 2 when it
/// is missing.
KAVREL_EXPORT int ReadSelectedPhone(const QString& key, QString& phone);
/// The available area of the screen nearest to the widget.
KAVREL_EXPORT bool GetMonitorWorkArea(const QWidget* window, QRect& area);

} // namespace ostrel

// The library's exported functions.
KAVREL_EXPORT ostrel::ModuleHandle Ostrel_GetCommonZRL();
KAVREL_EXPORT ostrel::ModuleHandle Ostrel_GetCommonZRG();
/// The language module's string, whole; empty when it or the module is missing.
KAVREL_EXPORT QString Ostrel_LoadString(std::uint32_t id);
/// The theme's picture at its own size without its transparency; null when missing.
KAVREL_EXPORT QImage Ostrel_LoadBitmap(std::uint32_t id);
/// Creates nothing.
KAVREL_EXPORT std::optional<QFont> Ostrel_CreateFontIndirect(const QFont& font);
/// Shuts the library's shared state down; nothing of it may be used afterwards.
KAVREL_EXPORT void Ostrel_Finalize();
