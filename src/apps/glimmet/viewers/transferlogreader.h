#pragma once

#include <QString>
#include <QStringList>

namespace glimmet {

/// The name of the phone's transfer log in its folder. The image-exchange layer keeps it; Glimmet
/// only reads it.
inline const QString kTransferLogName = u"TransferLog.xml"_qs;

/// The PC paths of the files of the last transfer, as the log of that folder lists them (an
/// element without a path gives an empty one); empty when the log cannot be read.
QStringList previousTransferPaths(const QString& logFolder);

} // namespace glimmet
