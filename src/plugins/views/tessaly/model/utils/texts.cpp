/*
 * Looks up translations through one function; the others fix its context, so a new kind of text
 * needs just another such wrapper.
 */
#include "tessaly/model/utils/texts.h"

#include <QCoreApplication>

namespace tessaly {

QString translatedText(const char* context, const char* text)
{
    // Both values go in at once, so a "%1" inside the text itself is left alone.
    return QCoreApplication::translate(context, text,
                                       qPrintable(QStringLiteral("%1: %2").arg(context, text)));
}

QString errorText(const char* text)
{
    return translatedText("Error message", text);
}

QString menuText(const char* text)
{
    return translatedText("Menu text", text);
}

QString buttonText(const char* text)
{
    return translatedText("Button text", text);
}

QString tooltipText(const char* text)
{
    return translatedText("Tooltip", text);
}

QString labelText(const char* text)
{
    return translatedText("Label text", text);
}

} // namespace tessaly
