#pragma once

#include <QByteArray>

namespace quenlolvfuzzing {

/// Reads the bytes as a log file, builds its tree and makes and searches every item's page.
void ShowLogFile(const QByteArray& bytes);

/// The bytes as the scrambled payload of a wrapped log file.
QByteArray WrappedLog(const QByteArray& document);

} // namespace quenlolvfuzzing
