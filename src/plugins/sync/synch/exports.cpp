// The library's entry points: its two classes, and their registration in the user's registry.

#include "codes.h"
#include "synch.h"
#include "synch2.h"
#include "synchapp.h"

#include "platform/componentfactory.h"

namespace synch {
namespace {

const QString kLibraryName = u"Vossa_Synch"_qs;
const QString kThreadingModel = u"Apartment"_qs;

// Both members are templates, which the environment expands into the ids in use.
struct SynchClass
{
    const char16_t* progIdTemplate;
    const char16_t* classIdTemplate;
};

constexpr SynchClass kSynchClass{kSynchUProgId, kSynchUClassId};
constexpr SynchClass kSynch2Class{kSynch2ProgId, kSynch2ClassId};

// Expanded anew on each call. Creation, registration and unregistration all get their id here, so
// they agree as long as the environment expands the template alike.
platform::Guid classIdOf(const SynchClass& synchClass)
{
    return CSynchApp::instance().environment().GetCLSID(
        QString::fromUtf16(synchClass.classIdTemplate));
}

QString progIdOf(const SynchClass& synchClass)
{
    return CSynchApp::instance().environment().ExpandProgID(
        QString::fromUtf16(synchClass.progIdTemplate));
}

} // namespace
} // namespace synch

using namespace synch;

// Compares the id with the expanded ids of the two classes; null means that it matches neither.
platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    if (classId == classIdOf(kSynchClass))
        return (new CSynch)->identity();
    if (classId == classIdOf(kSynch2Class))
        return (new CSynch2)->identity();
    return nullptr;
}

/// 0 when no object of this library lives.
extern "C" KAVREL_EXPORT std::int32_t DllCanUnloadNow()
{
    // The 1 is the component convention's `S_FALSE`: objects still live, so the library must stay
    // loaded.
    return CSynchApp::instance().objectCount() == 0 ? 0 : 1;
}

/// Writes both classes into the user's registry: 0, or `kFailure` when a value was not stored.
extern "C" KAVREL_EXPORT std::int32_t DllRegisterServer()
{
    bool stored = true;
    for (const SynchClass& synchClass : {kSynchClass, kSynch2Class}) {
        platform::ClassRegistration registration;
        registration.classId = classIdOf(synchClass);
        registration.progId = progIdOf(synchClass);
        registration.library = kLibraryName;
        registration.threadingModel = kThreadingModel;
        // `registerClass` stands before `&&`, so a failure on the first class does not skip the
        // second. One failure keeps `stored` false to the end.
        stored = platform::registerClass(registration) && stored;
    }
    return stored ? 0 : kFailure;
}

extern "C" KAVREL_EXPORT std::int32_t DllUnregisterServer()
{
    // The ids are built the same way as at registration, so the same entries are addressed. The
    // result is 0 whatever becomes of the two calls.
    for (const SynchClass& synchClass : {kSynchClass, kSynch2Class})
        platform::unregisterClass(classIdOf(synchClass), progIdOf(synchClass));
    return 0;
}
