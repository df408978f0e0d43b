#pragma once

#include "platform/export.h"
#include "platform/guid.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace phone {
class CKetl2InfoReader;
}
namespace platform {
class NamedEvent;
class ResourceModule;
} // namespace platform

namespace syncmodel {

/// Shows a message box for the environment control: (owner, text, caption, type) → the button.
/// The box stands over its owner's window, or on its own when the owner is null. Filled by the
/// skinned message box of the sync programs; without it nothing is shown.
using MessageBoxHook =
    std::function<int(QWidget* owner, const QString& text, const QString& caption, int type)>;

/// Fills the identity of the installation (company, product, variant) into the family's keys,
/// ProgIDs, class ids and event names, and answers questions about the environment. Each
/// deliverable owns one; it opens no window.
class KAVREL_EXPORT CEnvironmentControl
{
public:
    CEnvironmentControl();
    ~CEnvironmentControl();

    CEnvironmentControl(const CEnvironmentControl&) = delete;
    CEnvironmentControl& operator=(const CEnvironmentControl&) = delete;

    bool IsRTL() const { return m_rightToLeft; }
    /// The phone-information library's manufacturer, "Kavrel" without one; `format` holds "%s".
    QString GetCompanyName(const QString& format = {});
    /// Every phone manufacturer of the phone-info library, joined by ";"; "Kavrel" without one.
    QString GetManufacturerList();
    /// The variant as "%04lX" (or `format`); 0001 without one.
    QString GetVariant(const QString& format = {});
    QString ExpandCompanyProduct(const QString& text);
    QString ExpandVariant(const QString& text);
    QString ExpandProgID(const QString& text);
    /// Every "%NAME%" replaced by that variable of the process's environment; a reference to a
    /// variable that is not set stays as it is.
    static QString ExpandEnvironment(const QString& text);
    platform::Guid GetCLSID(const QString& text);
    QString GetSettingsKey();
    /// The user's key of the phones' settings; with a serial number, the key of that phone.
    QString GetDevicesKey(const QString& serial = {});
    /// The cached "LoggingLevel" (3 when missing or 0), read afresh with `refresh`.
    std::uint16_t GetLoggingLevel(bool refresh = false);
    /// "Current Language", lower case; empty when missing.
    QString GetLanguage();
    bool IsJapanese();
    bool IsArabic();
    bool IsChineseHongKong();
    bool IsChineseSimplified();
    bool IsChineseTraditional();
    /// Any of the three Chinese languages.
    bool IsChinese();
    /// The language module of `module` (the deliverable's name, "Quenlo2" by default) from
    /// "Lang" of the suite's folder; null, after a message box, when it cannot be loaded.
    const platform::ResourceModule* LoadLanguageResources(const QString& module = u"Quenlo2"_qs);
    /// Borrows the deliverable's language and theme libraries; the program keeps them loaded.
    void SetResourceLibraries(const platform::ResourceModule* language,
                              const platform::ResourceModule* theme)
    {
        m_languageLibrary = language;
        m_themeLibrary = theme;
    }
    const platform::ResourceModule* GetLanguageLibrary() const { return m_languageLibrary; }
    const platform::ResourceModule* GetThemeLibrary() const { return m_themeLibrary; }
    /// The theme module of `module` from "resource" of the suite's folder: the user's "Theme", else
    /// the machine's "Current Resource", else "Kavrel"; null, after a message box, when it cannot
    /// be loaded.
    const platform::ResourceModule* LoadThemeLibrary(const QString& module = u"Quenlo2"_qs);
    /// The help book "<base>_<language>.chm": in the machine's "CommonHelpPath" when set, else a
    /// book of the suite's help folder. The base is "Quenlo" when the theme module carries the
    /// product-help marker, else "Harvane".
    QString GetHelpFilePath();
    /// Whether the theme module holds the product-help marker, binary entry 7001.
    bool HasThemeMarker() const;
    /// The box over `owner`'s window, or on its own for a null owner; the right-to-left flags are
    /// added when the layout is right-to-left. 0 when no box can be shown.
    int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, int type);
    /// A box with no owner, captioned with the program's title (string 20000) when both resource
    /// libraries are set and `skinned`; otherwise one with the plain caption "Error".
    int DoMessageBox(const QString& text, int type, std::uint32_t helpId, bool skinned = true);
    /// The user's autostart entry "%COMPANY%.%PRODUCT%", which starts `program` "/NoDialog".
    /// The entry of the old name "Quenlo" is removed either way. 0, or 1 when the entry could
    /// not be changed.
    int SetRunAtStartup(bool enable, const QString& program);
    /// The entry of the current name; the old "Quenlo" one counts only for the company "Kavrel".
    bool IsRunAtStartup();
    /// "TestingLevel" of the settings, low 16 bits; read again while it is 0.
    std::uint16_t GetTestingLevel();
    /// The user's "MapiMode" of the settings, read on every call; while there is none, the last
    /// one this control read, or 0xFFFFFFFF when it never read one. Each deliverable has its own
    /// control and settings key, so one never answers with another's value.
    std::uint32_t GetMapiMode();
    void SetMessageBoxHook(MessageBoxHook hook) { m_messageBox = std::move(hook); }
    /// Opens an existing event of the expanded name; none when there is no such event.
    std::unique_ptr<platform::NamedEvent> OpenNamedEvent(const QString& nameTemplate);
    /// Creates (or opens) a manual-reset event, not signalled.
    std::unique_ptr<platform::NamedEvent> CreateNamedEvent(const QString& nameTemplate);
    /// Sets (or resets) an existing event of the expanded name; an event that does not exist is
    /// not created.
    void SetNamedEvent(const QString& nameTemplate, bool set);

private:
    phone::CKetl2InfoReader* reader();
    /// The module at the path, or null after the message box that says it could not be loaded.
    const platform::ResourceModule* loadResources(const QString& path);

    bool m_rightToLeft = false;
    std::unique_ptr<phone::CKetl2InfoReader> m_reader;
    QString m_company;
    std::uint16_t m_variant = 0;
    std::uint32_t m_loggingLevel = 0;
    std::uint32_t m_testingLevel = 0;
    std::uint32_t m_mapiMode = 0xFFFFFFFF;
    MessageBoxHook m_messageBox;
    const platform::ResourceModule* m_languageLibrary = nullptr;
    const platform::ResourceModule* m_themeLibrary = nullptr;
};

/// The system version as a code: 3 NT 4, 4 2000, 6 XP, 7 Vista, 8 Windows 7, −1 others.
KAVREL_EXPORT int GetOSVersionCode();

} // namespace syncmodel
