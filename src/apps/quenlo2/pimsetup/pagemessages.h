#pragma once

#include <QString>

#include <cstdint>

class QWidget;

namespace quenlo2 {

/// The text of the language module's string, empty when it has none.
QString LoadPageString(std::uint32_t id);
/// Message box types of the pages.
inline constexpr int kPageMessageType = 0x30;
inline constexpr int kPageTaskModalMessageType = 0x2030;

/// Shows the text in a warning box captioned with the program's title, as the pages do, over
/// the owner's window (a page or dialog); an empty text shows nothing.
void ShowPageMessage(QWidget* owner, const QString& text, int type = kPageMessageType);
/// Tells that a typed text is longer than the `longest` characters that its record holds: such
/// a text is refused, never cut.
void ShowTooLongMessage(QWidget* owner, int longest);

} // namespace quenlo2
