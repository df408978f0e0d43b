#pragma once

namespace flickwell {

/// Gives the application Flickwell's skin, style, palette and font; the theme lives as long as the
/// application. False, with nothing changed, when the skin bundle is missing.
bool installLook();

} // namespace flickwell
