#pragma once

#include <QString>

// Texts that the contact view hands to the phone's libraries, in buffers of its own.

/// A new zero-terminated copy, which `deleteWide` frees; an empty text gives just the terminator.
char16_t* newWideCopy(const QString& text);
void deleteWide(char16_t* text);
