#pragma once

namespace uninstall {

/// Writes one line of the trace to standard error: the text formatted into at most 4095
/// characters, without trailing white space, ended by CR LF.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace uninstall
