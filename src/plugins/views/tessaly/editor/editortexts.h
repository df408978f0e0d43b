#pragma once

#include <QString>

/// Texts that every part of the message editor shows in the same form.
namespace editortexts {

/// "Kavrel Palisade - Message Editor": the title of the editor's message boxes.
QString boxTitle();
/// A text of the context "Header text".
QString header(const char* text);
/// "Kavrel Palisade - Message Editor - <phone>": the title of the editor's windows.
QString windowTitle(const QString& phoneName);

} // namespace editortexts
