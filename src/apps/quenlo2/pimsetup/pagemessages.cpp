/*
 * Loads the pages' texts from the language module and shows them in message boxes through the
 * environment control. A text that cannot be loaded comes back empty, and an empty text opens no
 * box.
 */
#include "quenlo2/pimsetup/pagemessages.h"

#include "quenlo2/environment/environment.h"

#include "platform/resources/formatmessage.h"
#include "platform/resources/resourcemodule.h"
#include "syncmodel/environment/environmentcontrol.h"

namespace quenlo2 {

namespace {

constexpr std::uint32_t kStringTitle = 20000;
constexpr std::uint32_t kStringTooLong = 20238;

} // namespace

QString LoadPageString(std::uint32_t id)
{
    const platform::ResourceModule* language = GetEnvironmentControl().LoadLanguageResources();
    // A module that could not be loaded and an id that it lacks look the same to the caller.
    return language ? language->string(id).value_or(QString()) : QString();
}

void ShowPageMessage(QWidget* owner, const QString& text, int type)
{
    if (text.isEmpty())
        return;
    GetEnvironmentControl().ShowMessageBox(owner, text, LoadPageString(kStringTitle), type);
}

void ShowTooLongMessage(QWidget* owner, int longest)
{
    ShowPageMessage(
        owner, platform::formatMessage(LoadPageString(kStringTooLong), QString::number(longest)));
}

} // namespace quenlo2
