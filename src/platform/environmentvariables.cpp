/*
 * Replaces %NAME% marks by copying the text between matches and then each match's value, so
 * inserted text is never searched.
 */
#include "platform/environmentvariables.h"

#include <QRegularExpression>

namespace platform {

QString expandEnvironmentVariables(const QString& text)
{
    static const QRegularExpression variable(QStringLiteral("%([^%]+)%"));
    QString result;
    qsizetype last = 0;
    for (auto match = variable.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        result += text.mid(last, found.capturedStart() - last);
        const QByteArray name = found.captured(1).toLocal8Bit();
        // A variable set to nothing gives nothing; with DIR=/tmp and NONE unset, %DIR%/%NONE%
        // becomes /tmp/%NONE%.
        result += qEnvironmentVariableIsSet(name.constData())
                      ? qEnvironmentVariable(name.constData())
                      : found.captured(0);
        last = found.capturedEnd();
    }
    return result + text.mid(last);
}

} // namespace platform
