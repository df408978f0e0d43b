#pragma once

#include <cstdint>

class QWidget;

namespace quenlolv {

/// Sends the message to every descendant of the window; what they answer is not used.
void SendMessageToDescendants(QWidget* window, std::uint32_t message, std::uint64_t wParam,
                              std::int64_t lParam);

} // namespace quenlolv
