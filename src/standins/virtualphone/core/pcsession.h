#pragma once

#include <QString>

namespace virtualphone {

/// The kind of the handle that a PC program holds on a phone for as long as it synchronises that
/// phone directly, through the phone's data servers.
inline constexpr char kPcSessionKind[] = "session";

/// Whether a living process holds a session with that phone.
bool isInPcSession(const QString& serial);

} // namespace virtualphone
