#pragma once

#include <cstdint>

namespace quenlo2 {

/// The program's registered messages, the same number in all of the user's processes; each is
/// registered on first use from its name with company and product filled in.
///
/// A second instance asks the first to show its main window.
std::uint32_t ShowMainWindowMessage();
/// "/CloseOther" asks the running instance to end.
std::uint32_t CloseDownMessage();
/// The tray has been made again: the main window adds its icon again.
std::uint32_t TaskbarCreatedMessage();

} // namespace quenlo2
