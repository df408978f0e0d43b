#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform::msi {

/// Reads every file of a cabinet held in memory, in the cabinet's order. `entry` gets each file's
/// name, which is the key of its File row, and its bytes; it stops the reading by answering false.
/// False for a damaged or cut cabinet, or when `entry` stopped.
bool readCabinet(const QByteArray& cabinet,
                 const std::function<bool(const QString& name, const QByteArray& data)>& entry);

} // namespace platform::msi
