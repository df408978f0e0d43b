#pragma once

// The library as an add-in of the notes runtime: the runtime loads the libraries that
// EXTMGR_ADDINS names and calls their NotesEntryPoint; this one hooks the password request and
// answers it from the shared block "PasswordMemory", which the engine fills while it runs.

#include "notes/notesapi.h"

namespace notesengine {

/// The module's registration of the hook; 0 when none.
notes::HEMREGISTRATION& AddInRegistration();

/// 725 (ask the user) unless the event is the password request and the block holds a password
/// that fits: then the password and 5985.
notes::STATUS PasswordRequestHook(notes::EMRECORD* record);

/// Registers the hook for the password request once: 0 when registered now or before, 1 when the
/// runtime cannot be bound or started, else the runtime's status.
notes::STATUS EnterAddIn();
/// Drops the registration. 0.
notes::STATUS LeaveAddIn();

} // namespace notesengine
