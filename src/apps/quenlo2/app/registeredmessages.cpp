#include "quenlo2/app/registeredmessages.h"

#include "quenlo2/environment/environment.h"

#include "platform/messages/windowmessages.h"
#include "syncmodel/environment/environmentcontrol.h"

namespace quenlo2 {

namespace {

std::uint32_t registered(const char16_t* nameTemplate)
{
    return platform::registerMessage(
        GetEnvironmentControl().ExpandCompanyProduct(QString::fromUtf16(nameTemplate)));
}

} // namespace

std::uint32_t ShowMainWindowMessage()
{
    static const std::uint32_t message = registered(u"%COMPANY%.%PRODUCT%.Show.Main.Window");
    return message;
}

std::uint32_t CloseDownMessage()
{
    static const std::uint32_t message = registered(u"%COMPANY%.%PRODUCT%.Close.Down");
    return message;
}

std::uint32_t TaskbarCreatedMessage()
{
    static const std::uint32_t message = registered(u"%COMPANY%.%PRODUCT%.Taskbar.Created");
    return message;
}

} // namespace quenlo2
