/*
 * Keeps one process-wide pointer to the program's environment control and serves the dialogs'
 * resource lookups through it. A text lookup runs from LoadResourceString through LanguageLibrary
 * to GetEnvironment, and a missing control or library gives an empty string. The two setup
 * functions work on the control passed to them, not on the stored one.
 */
#include "syncdialogs/base/dialogenvironment.h"

#include "ostrel/dialogs/commonmessagebox.h"
#include "platform/resources/resourcemodule.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QGuiApplication>

#include <atomic>

namespace syncdialogs {

namespace {

// Not owned: nothing here deletes the control. The atomic covers the pointer alone, not the object
// behind it.
std::atomic<syncmodel::CEnvironmentControl*> programEnvironment = nullptr;

} // namespace

void SetEnvironmentControl(syncmodel::CEnvironmentControl* environment)
{
    programEnvironment = environment;
}

syncmodel::CEnvironmentControl* GetEnvironment()
{
    return programEnvironment;
}

void UseSkinnedMessageBoxes(syncmodel::CEnvironmentControl& environment)
{
    environment.SetMessageBoxHook(
        [](QWidget* owner, const QString& text, const QString& caption, int type) {
            return ostrel::CZeltCommonMessageBox::Show(owner, text, caption, std::uint32_t(type));
        });
}

void ApplyRightToLeftLayout(const syncmodel::CEnvironmentControl& environment)
{
    if (environment.IsRTL())
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
}

const platform::ResourceModule* LanguageLibrary()
{
    syncmodel::CEnvironmentControl* environment = GetEnvironment();
    return environment ? environment->GetLanguageLibrary() : nullptr;
}

const platform::ResourceModule* ThemeLibrary()
{
    syncmodel::CEnvironmentControl* environment = GetEnvironment();
    return environment ? environment->GetThemeLibrary() : nullptr;
}

QString LoadResourceString(std::uint32_t id)
{
    const platform::ResourceModule* language = LanguageLibrary();
    if (!language)
        return {};
    // An id without a string reads as empty, just as a missing library does.
    return language->string(id).value_or(QString());
}

} // namespace syncdialogs
