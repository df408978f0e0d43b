/*
 * Turns name templates into registered message numbers, with the company and product filled in by
 * the program's environment.
 */
#include "syncdialogs/base/skinbuttonmessages.h"

#include "syncdialogs/base/dialogenvironment.h"

#include "platform/messages/windowmessages.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QString>

namespace syncdialogs {

namespace {

std::uint32_t registered(const char16_t* nameTemplate)
{
    const QString name = QString::fromUtf16(nameTemplate);
    syncmodel::CEnvironmentControl* environment = GetEnvironment();
    // Without an environment the placeholders stay in the name, which then registers a different
    // message.
    return platform::registerMessage(environment ? environment->ExpandCompanyProduct(name) : name);
}

} // namespace

std::uint32_t SkinButtonShowHotkeyMessage()
{
    // The first call fixes the number for the life of the process, so the environment must be in
    // place before it.
    static const std::uint32_t message = registered(u"%COMPANY%.%PRODUCT%.Skin.Button.Show.Hotkey");
    return message;
}

std::uint32_t SkinButtonEnquiryMessage()
{
    static const std::uint32_t message = registered(u"%COMPANY%.%PRODUCT%.Skin.Button.Enquiry");
    return message;
}

} // namespace syncdialogs
