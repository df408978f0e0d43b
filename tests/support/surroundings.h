#pragma once

#include <QString>

namespace support {

/// Cuts a test or benchmark off from the user's settings, files, screen and sound: a private
/// KAVREL_ROOT and home, the offscreen platform, and recorded outward actions. Child processes
/// inherit all of it. Made once, by main, before the application object. The roots lie in the
/// folder that KAVREL_TEST_ROOTS names (a test declared ON_DISK), else in the temporary folder,
/// and are removed when the process ends, even when it is killed or crashes.
class Surroundings
{
public:
    Surroundings();
    ~Surroundings();

    /// Moves on to a new, empty root.
    static void startAfresh();
};

/// Names the application as the suite's programs do, and lets it find the suite's styles.
void prepareApplication();

/// The current KAVREL_ROOT.
QString root();

/// A path in this test's own scratch folder. The folders that lead to it exist.
QString scratchPath(const QString& name = {});

} // namespace support
