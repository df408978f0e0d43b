#pragma once

#include "platform/program.h"

#include <QString>

#include <chrono>

namespace uninstall {

/// Starts an old product's uninstall command, split into its program and arguments by the other
/// system's rules and never given to a shell, and waits for it up to `limit` (negative: for as
/// long as it runs).
platform::ProgramRun runUninstallCommand(const QString& command, std::chrono::milliseconds limit);

} // namespace uninstall
