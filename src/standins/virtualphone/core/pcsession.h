#pragma once

#include <QString>

namespace virtualphone {

/// The kind of the handle that a PC program holds on a phone for as long as it synchronises that
/// phone directly, through the phone's data servers.
inline constexpr char kPcSessionKind[] = "session";

/// Whether the calling process holds a session with that phone: each program that synchronises
/// a phone has its own, and another program's session with another phone at the same time is
/// none of its business.
bool isInOwnPcSession(const QString& serial);

} // namespace virtualphone
