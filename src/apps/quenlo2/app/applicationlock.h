#pragma once

namespace quenlo2 {

/// The automation objects that clients hold keep the program alive: each takes the lock while
/// it exists, and a program started by automation ends only when none holds it.
void LockApplication();
void UnlockApplication();
/// Whether no automation object holds the program.
bool CanExitApplication();

} // namespace quenlo2
