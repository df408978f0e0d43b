#include "sync/engines/notes/engine/addin.h"

#include "sync/engines/notes/engine/enginetexts.h"

#include "engineshell/enginelibrary.h"

#include "notes/noteshelper.h"

#include "platform/registry.h"
#include "platform/sections/sharedsection.h"

#include <cstring>

namespace notesengine {

using namespace notes;

HEMREGISTRATION& AddInRegistration()
{
    static HEMREGISTRATION registration = 0;
    return registration;
}

STATUS PasswordRequestHook(EMRECORD* record)
{
    if (!record || record->EId != EM_GETPASSWORD || !record->Ap)
        return ERR_EM_CONTINUE;
    const auto longest = std::size_t(reinterpret_cast<std::uintptr_t>(record->Ap[0]));
    auto* length = static_cast<WORD*>(record->Ap[1]);
    auto* buffer = static_cast<char*>(record->Ap[2]);
    if (!length || !buffer)
        return ERR_EM_CONTINUE;
    // A block that this call would make itself holds nothing: only one that exists is read.
    const auto block = platform::SharedSection::open(CNotesHelper::kPasswordBlockName,
                                                     CNotesHelper::kPasswordBlockSize);
    if (!block)
        return ERR_EM_CONTINUE;
    char password[CNotesHelper::kPasswordBlockSize] = {};
    std::memcpy(password, block->data(), sizeof password - 1);
    const std::size_t size = std::strlen(password);
    STATUS answer = ERR_EM_CONTINUE;
    if (size > 0 && size <= longest) {
        std::memcpy(buffer, password, size + 1 <= longest ? size + 1 : size);
        *length = WORD(size);
        answer = ERR_BSAFE_EXTERNAL_PASSWORD;
    }
    std::memset(password, 0, sizeof password);
    return answer;
}

STATUS EnterAddIn()
{
    if (AddInRegistration() != 0)
        return NOERROR;
    CNotesHelper& helper = CNotesHelper::instance();
    if (!helper.IsReady()) {
        engineshell::CEngineLibrary& library = engineshell::CEngineLibrary::instance();
        helper.Initialise(true, platform::Registry::user(), library.environment().GetSettingsKey(),
                          u"NotesIni"_qs, kAddInLibrary, library.string(kLocalServerText));
    }
    if (!helper.IsReady())
        return 1;
    return helper.api().EMRegister(EM_GETPASSWORD, EM_REG_BEFORE, PasswordRequestHook, 0,
                                   &AddInRegistration());
}

STATUS LeaveAddIn()
{
    HEMREGISTRATION& registration = AddInRegistration();
    if (registration != 0 && CNotesHelper::instance().IsReady())
        CNotesHelper::instance().api().EMDeregister(registration);
    registration = 0;
    return NOERROR;
}

} // namespace notesengine
