// The library's entry points: its one class, and its registration in the user's registry.

#include "sync/fenlow/control/taskcontrol.h"
#include "sync/fenlow/module/fenlowapp.h"

#include "platform/componentfactory.h"

namespace fenlow {
namespace {

const QString kLibraryName = u"Fenlow"_qs;
const QString kProgIdTemplate = u"%COMPANY%.%PRODUCT%.FF.Control"_qs;
const QString kClassIdTemplate = u"{9B17D4E0-%VARIANT%-4acb-8646-0652A85BACE3}"_qs;
const QString kThreadingModel = u"Apartment"_qs;

platform::Guid classId()
{
    return CFenlowApp::instance().environment().GetCLSID(kClassIdTemplate);
}

QString progId()
{
    return CFenlowApp::instance().environment().ExpandProgID(kProgIdTemplate);
}

} // namespace
} // namespace fenlow

using namespace fenlow;

platform::IComponent* kavrelCreateComponent(const platform::Guid& requested)
{
    if (requested != classId())
        return nullptr;
    // The worker asks for texts too: the libraries are loaded here, on the creating thread.
    CFenlowApp::instance().InitInstance();
    return (new CTaskControl)->identity();
}

/// 0 when no object of this library lives, else 1.
extern "C" KAVREL_EXPORT std::int32_t DllCanUnloadNow()
{
    return CFenlowApp::instance().objectCount() == 0 ? 0 : 1;
}

/// Writes the class into the user's registry. Always 0.
extern "C" KAVREL_EXPORT std::int32_t DllRegisterServer()
{
    platform::ClassRegistration registration;
    registration.classId = classId();
    registration.progId = progId();
    registration.library = kLibraryName;
    registration.threadingModel = kThreadingModel;
    platform::registerClass(registration);
    return 0;
}

/// Removes what `DllRegisterServer` wrote; what is not there is skipped. Always 0.
extern "C" KAVREL_EXPORT std::int32_t DllUnregisterServer()
{
    platform::unregisterClass(classId(), progId());
    return 0;
}
