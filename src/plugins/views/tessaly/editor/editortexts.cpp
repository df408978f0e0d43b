#include "tessaly/editor/editortexts.h"

#include "corbane/services/texts.h"

#include <QCoreApplication>

namespace editortexts {

QString boxTitle()
{
    return QCoreApplication::translate("Header text", "%1 - Message Editor",
                                       "Header text: %1 is application name")
        .arg(corbane::applicationTitle());
}

QString errorMessage(const char* text)
{
    const QByteArray comment = QByteArray("Error message: ") + text;
    return QCoreApplication::translate("Error message", text, comment.constData());
}

} // namespace editortexts
