#pragma once

namespace rostiktest {

/// Loads the images of the contact view, as the plug-in does when it starts.
bool loadContactGraphics();

} // namespace rostiktest
