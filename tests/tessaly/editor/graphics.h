#pragma once

namespace editortest {

/// Loads the message view's images, as the plug-in does when it starts. False when they are
/// missing.
bool loadMessageGraphics();

} // namespace editortest
