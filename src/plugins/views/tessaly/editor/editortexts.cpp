/*
 * Looks texts up in the installed translations at each call and fills in the application name.
 */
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

QString header(const char* text)
{
    return QCoreApplication::translate("Header text", text);
}

QString windowTitle(const QString& phoneName)
{
    // Both values go in during one pass, so a phone name containing "%1" stays as it is.
    return QCoreApplication::translate("Header text", "%1 - Message Editor - %2",
                                       "Header text: %1 is application name, %2 is phone name")
        .arg(corbane::applicationTitle(), phoneName);
}

} // namespace editortexts
