#pragma once

#include <QString>

/// Texts that every part of the message editor shows in the same form.
namespace editortexts {

/// "Kavrel Palisade - Message Editor": the title of the editor's message boxes.
QString boxTitle();
/// A text of the context "Error message", whose comment repeats it.
QString errorMessage(const char* text);

} // namespace editortexts
