#pragma once

#include <cstdint>

class QWidget;

namespace quenlolv {

/// Makes the skinned buttons among a window's descendants underline their hot keys.
std::uint32_t SkinButtonShowHotkeyMessage();
/// Asks a skinned button whether another of the asker's drag group may take its place.
std::uint32_t SkinButtonEnquiryMessage();

/// Sends the message to every descendant of the window; what they answer is not used.
void SendMessageToDescendants(QWidget* window, std::uint32_t message, std::uint64_t wParam,
                              std::int64_t lParam);

} // namespace quenlolv
