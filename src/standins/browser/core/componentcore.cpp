/*
 * Implements the string containers and the service manager access that extensions call through C
 * functions. Each container holds a pointer to a heap string: an init function creates it, the
 * copy, set and get functions work on it, and the matching finish function frees it.
 */
#include "componentcore.h"

#include <cstring>
#include <string>

using namespace browserhost;

namespace vbrowser {

namespace {

// Borrowed: no reference is taken when it is set.
IServiceManager* g_manager = nullptr;

// Valid only between init and finish, as the pointer is not tested.
std::u16string& wide(const nsStringContainer& container)
{
    return *static_cast<std::u16string*>(container.data);
}

std::string& narrow(const nsCStringContainer& container)
{
    return *static_cast<std::string*>(container.data);
}

} // namespace

void SetServiceManager(IServiceManager* manager)
{
    g_manager = manager;
}

} // namespace vbrowser

using vbrowser::g_manager;

extern "C" {

// On success the caller gets its own reference and must release it. With no manager set, the
// result is null and the call fails.
KAVREL_EXPORT nsresult NS_GetServiceManager(IServiceManager** manager)
{
    if (!manager)
        return NS_ERROR_INVALID_ARG;
    *manager = g_manager;
    if (!g_manager)
        return NS_ERROR_FAILURE;
    g_manager->AddRef();
    return NS_OK;
}

KAVREL_EXPORT nsresult NS_StringContainerInit(nsStringContainer& container)
{
    container.data = new std::u16string;
    return NS_OK;
}

KAVREL_EXPORT nsresult NS_StringContainerInit2(nsStringContainer& container, const char16_t* data,
                                               std::uint32_t length, std::uint32_t)
{
    // Copies exactly the given number of units; null data gives an empty string.
    container.data = data ? new std::u16string(data, length) : new std::u16string;
    return NS_OK;
}

KAVREL_EXPORT void NS_StringContainerFinish(nsStringContainer& container)
{
    delete static_cast<std::u16string*>(container.data);
    // Deleting null does nothing, so finishing twice does no harm.
    container.data = nullptr;
}

KAVREL_EXPORT nsresult NS_CStringContainerInit(nsCStringContainer& container)
{
    container.data = new std::string;
    return NS_OK;
}

KAVREL_EXPORT void NS_CStringContainerFinish(nsCStringContainer& container)
{
    delete static_cast<std::string*>(container.data);
    container.data = nullptr;
}

// Copies the characters; both containers must have been initialised.
KAVREL_EXPORT nsresult NS_StringCopy(nsAString& destination, const nsAString& source)
{
    vbrowser::wide(destination) = vbrowser::wide(source);
    return NS_OK;
}

KAVREL_EXPORT nsresult NS_CStringCopy(nsACString& destination, const nsACString& source)
{
    vbrowser::narrow(destination) = vbrowser::narrow(source);
    return NS_OK;
}

KAVREL_EXPORT nsresult NS_CStringSetData(nsACString& container, const char* data,
                                         std::uint32_t length)
{
    if (!data)
        vbrowser::narrow(container).clear();
    else
        vbrowser::narrow(container).assign(data, length == std::uint32_t(-1) ? std::strlen(data)
                                                                             : length);
    return NS_OK;
}

// The data still belongs to the container and is valid until the container is changed or finished.
// The returned length leaves out the terminator.
KAVREL_EXPORT std::uint32_t NS_StringGetData(const nsAString& container, const char16_t** data,
                                             bool* terminated)
{
    const std::u16string& text = vbrowser::wide(container);
    *data = text.c_str();
    if (terminated)
        *terminated = true;
    return std::uint32_t(text.size());
}

KAVREL_EXPORT std::uint32_t NS_CStringGetData(const nsACString& container, const char** data,
                                              bool* terminated)
{
    const std::string& text = vbrowser::narrow(container);
    *data = text.c_str();
    if (terminated)
        *terminated = true;
    return std::uint32_t(text.size());
}
}
