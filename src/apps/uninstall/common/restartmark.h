#pragma once

#include <QString>

namespace uninstall {

/// Marks a restart as pending: the volatile key `name` below the machine's RunOnce key, which a
/// restart removes. False when the RunOnce key cannot be read or the mark cannot be made.
bool markPendingRestart(const QString& name);

} // namespace uninstall
