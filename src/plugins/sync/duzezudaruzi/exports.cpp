// The library's entry points: its two classes, and their registration in the user's registry.

#include "sync/duzezudaruzi/control/taskcontrol.h"
#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/phoneapp/synchapp2.h"

#include "syncapi/synchapp2.h"
#include "syncapi/taskcontrol.h"

#include "platform/componentfactory.h"

namespace duzezudaruzi {
namespace {

const QString kLibraryName = u"Vossa_DuzezUdaruzi"_qs;

struct ServerClass
{
    const char16_t* progIdTemplate;
    const char16_t* classIdTemplate;
    /// Empty for a class that gets no threading model.
    const char16_t* threadingModel;
};

constexpr ServerClass kTaskControlClass{kTaskControlProgId, kTaskControlClassId, u"Apartment"};
constexpr ServerClass kPhoneApplicationClass{kSynchApp2ProgId, kSynchApp2ClassId, u""};
constexpr ServerClass kServerClasses[] = {kTaskControlClass, kPhoneApplicationClass};

platform::Guid classIdOf(const ServerClass& serverClass)
{
    return module().environment().GetCLSID(QString::fromUtf16(serverClass.classIdTemplate));
}

QString progIdOf(const ServerClass& serverClass)
{
    return module().environment().ExpandProgID(QString::fromUtf16(serverClass.progIdTemplate));
}

} // namespace
} // namespace duzezudaruzi

using namespace duzezudaruzi;

platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    if (classId == classIdOf(kTaskControlClass))
        return (new CTaskControl)->identity();
    if (classId == classIdOf(kPhoneApplicationClass))
        return (new CSynchApp2)->identity();
    return nullptr;
}

/// 0 when no object of this library lives, else 1.
extern "C" KAVREL_EXPORT std::int32_t DllCanUnloadNow()
{
    return module().objectCount() == 0 ? 0 : 1;
}

/// Writes both classes into the user's registry. Always 0.
extern "C" KAVREL_EXPORT std::int32_t DllRegisterServer()
{
    for (const ServerClass& serverClass : kServerClasses) {
        platform::ClassRegistration registration;
        registration.classId = classIdOf(serverClass);
        registration.progId = progIdOf(serverClass);
        registration.library = kLibraryName;
        registration.threadingModel = QString::fromUtf16(serverClass.threadingModel);
        platform::registerClass(registration);
    }
    return 0;
}

/// Removes what `DllRegisterServer` wrote; what is not there is skipped. Always 0.
extern "C" KAVREL_EXPORT std::int32_t DllUnregisterServer()
{
    for (const ServerClass& serverClass : kServerClasses)
        platform::unregisterClass(classIdOf(serverClass), progIdOf(serverClass));
    return 0;
}
