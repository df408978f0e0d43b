#pragma once

// The runtime's exported functions, declared from the one list that the engine binds.

#include "notes/notesapi.h"

#include "platform/export.h"

using namespace notes;

extern "C" {
#define NOTES_DECLARE_EXPORT(name, result, parameters) KAVREL_EXPORT result name parameters;
NOTES_RUNTIME_FUNCTIONS(NOTES_DECLARE_EXPORT)
NOTES_API_FUNCTIONS(NOTES_DECLARE_EXPORT)
#undef NOTES_DECLARE_EXPORT
}
