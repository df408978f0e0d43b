#pragma once

#include <QJsonObject>
#include <QList>

namespace support {

/// The outward actions of one kind that this test and its child processes have taken, in order:
/// "open" and "trash" (with "target"), "mail" ("subject", "text", "attachments") or
/// "fileTypesChanged".
QList<QJsonObject> recordedActions(const QString& kind);

} // namespace support
