#include "quenlolv/toolkit/skinmessages.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncmodel/environment/environmentcontrol.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/messages/windowmessages.h"

#include <QWidget>

namespace quenlolv {
namespace {

std::uint32_t registered(const char16_t* nameTemplate)
{
    const QString name = QString::fromUtf16(nameTemplate);
    syncmodel::CEnvironmentControl* environment = syncdialogs::GetEnvironment();
    return platform::registerMessage(environment ? environment->ExpandCompanyProduct(name) : name);
}

} // namespace

std::uint32_t SkinButtonShowHotkeyMessage()
{
    static const std::uint32_t message = registered(u"%COMPANY%.%PRODUCT%.Skin.Button.Show.Hotkey");
    return message;
}

std::uint32_t SkinButtonEnquiryMessage()
{
    static const std::uint32_t message = registered(u"%COMPANY%.%PRODUCT%.Skin.Button.Enquiry");
    return message;
}

void SendMessageToDescendants(QWidget* window, std::uint32_t message, std::uint64_t wParam,
                              std::int64_t lParam)
{
    if (!window)
        return;
    for (QWidget* child : window->findChildren<QWidget*>())
        ostrel::sendSkinMessage(child, message, wParam, lParam);
}

} // namespace quenlolv
