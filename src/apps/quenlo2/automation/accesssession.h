#pragma once

namespace quenlo2 {

// The one automation session of the program: while a client holds it, no other client of the
// main window, of the task access or of the device report can take over.

bool IsAccessSessionActive();
void BeginAccessSession();
void EndAccessSession();

} // namespace quenlo2
