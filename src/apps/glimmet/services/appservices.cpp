#include "glimmet/services/appservices.h"

namespace glimmet {

namespace {

IAppServices* registered = nullptr;

} // namespace

IAppServices* appServices()
{
    return registered;
}

void registerAppServices(IAppServices* services)
{
    registered = services;
}

QString text(std::uint32_t id)
{
    return registered ? registered->LoadText(id) : QString();
}

} // namespace glimmet
