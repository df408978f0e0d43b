/*
 * Filters the JSON lines of the file that KAVREL_RECORD_ACTIONS names by their kind.
 */
#include "support/actions.h"

#include "support/files.h"

#include <QJsonDocument>

namespace support {

QList<QJsonObject> recordedActions(const QString& kind)
{
    QList<QJsonObject> actions;
    for (const QByteArray& line :
         readFile(qEnvironmentVariable("KAVREL_RECORD_ACTIONS")).split('\n')) {
        // The empty piece after a final newline parses to an empty object, which matches no kind.
        const QJsonObject action = QJsonDocument::fromJson(line).object();
        if (action["action"] == kind)
            actions.append(action);
    }
    return actions;
}

} // namespace support
