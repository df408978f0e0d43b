#pragma once

// The window messages of a run between the task helper, the sync support window and the main
// window, and the commands that others post to the main window.

#include <cstdint>

namespace quenlo2 {

/// Posted to the main window when a run starts; wParam 1, lParam whether the PC started it.
inline constexpr std::uint32_t WM_SYNCH_STARTED = 0x403;
/// Posted when a run has ended; lParam the run's result.
inline constexpr std::uint32_t WM_SYNCH_FINISHED = 0x40B;
/// Sent to the main window just before a run starts, so that it closes an open configuration.
inline constexpr std::uint32_t WM_SYNCH_STARTING = 0x40C;

/// A command, as a menu or button gives it: wParam the command's id.
inline constexpr std::uint32_t WM_COMMAND = 0x0111;

/// The main window's commands that the configuration, the triggers and the automation objects
/// post or run.
inline constexpr std::uint32_t kCommandSynchronise = 20534;
inline constexpr std::uint32_t kCommandAutomaticSync = 20541;
inline constexpr std::uint32_t kCommandResetPartnership = 20542;
inline constexpr std::uint32_t kCommandShowLog = 20648;
inline constexpr std::uint32_t kCommandConfigure = 20659;

} // namespace quenlo2
