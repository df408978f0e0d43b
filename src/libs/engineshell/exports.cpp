// The entry points of an engine library: its one class and its registration.

#include "engineshell/enginelibrary.h"
#include "engineshell/registration.h"

#include "platform/component.h"

using namespace engineshell;

platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    CEngineLibrary& library = CEngineLibrary::instance();
    if (classId != library.classId() || !library.descriptor().createObject)
        return nullptr;
    return library.descriptor().createObject();
}

/// 0 when no engine object of this library lives, else 1.
extern "C" KAVREL_EXPORT std::int32_t DllCanUnloadNow()
{
    return CEngineLibrary::instance().objectCount() == 0 ? 0 : 1;
}

extern "C" KAVREL_EXPORT std::int32_t DllRegisterServer()
{
    return RegisterEngine(CEngineLibrary::instance());
}

extern "C" KAVREL_EXPORT std::int32_t DllUnregisterServer()
{
    return UnregisterEngine(CEngineLibrary::instance());
}
