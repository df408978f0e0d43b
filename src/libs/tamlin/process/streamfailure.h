#pragma once

namespace tamlin {

class ILogger;

/// Logs the exception being handled by a thread that moves chunks, and posts it as an error.
void reportStreamFailure(const ILogger& reporter);

} // namespace tamlin
