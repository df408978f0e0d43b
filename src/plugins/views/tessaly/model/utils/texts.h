#pragma once

#include <QString>

/// The view's fixed texts. Each is translated with "<context>: <text>" as its comment, which is
/// how the view's translations tell its texts apart.
namespace tessaly {

QString translatedText(const char* context, const char* text);
/// In the context "Error message".
QString errorText(const char* text);
/// In the context "Menu text".
QString menuText(const char* text);
/// In the context "Button text".
QString buttonText(const char* text);
/// In the context "Tooltip".
QString tooltipText(const char* text);
/// In the context "Label text".
QString labelText(const char* text);

} // namespace tessaly
