#pragma once

#include "quenlo2/app/commandline.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace platform {
class ResourceModule;
class SingleInstance;
} // namespace platform

namespace quenlo2 {

/// The program from its start to its main window: switches, registrations, the one instance
/// per company name and the resource libraries. InitInstance decides whether the main window
/// runs; the main window is run by the program with m_nStartFlags.
class CQuenlo2App
{
public:
    /// The value of the mail system's list of programs, named after the program file.
    static constexpr char16_t kMapiAppsKey[] =
        u"SOFTWARE\\Microsoft\\Windows Messaging Subsystem\\MSMapiApps";
    static constexpr char16_t kMapiAppsData[] = u"Microsoft Outlook";
    /// The name of the single-instance lock; "%s" is the company.
    static constexpr char16_t kInstanceName[] = u"%s Quenlo 2 Application";
    static constexpr std::uint32_t kApplicationTitle = 20000;

    /// `program` is the program file's path; `arguments` follow it. In Arabic and Hebrew the
    /// process lays its windows out from the right.
    CQuenlo2App(QString program, QStringList arguments, bool automationStart);
    ~CQuenlo2App();
    CQuenlo2App(const CQuenlo2App&) = delete;
    CQuenlo2App& operator=(const CQuenlo2App&) = delete;

    /// True when the main window is to run; false when the program ends here.
    bool InitInstance();
    /// Ends the single-instance claim, before the program ends.
    void ExitInstance();

    std::uint16_t m_nStartFlags = 0;
    const platform::ResourceModule* m_hLanguageLibrary = nullptr;
    const platform::ResourceModule* m_hThemeLibrary = nullptr;

private:
    void Unregister();
    void RegisterMapiApp();
    QString MapiAppName() const;
    bool LoadResources();

    QString m_program;
    CCommandLine m_commandLine;
    bool m_automationStart;
    std::unique_ptr<platform::SingleInstance> m_instance;
};

} // namespace quenlo2
