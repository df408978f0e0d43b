/*
 * Resolves shared wording through the installed translators, which give back the source text when
 * they know no translation, and escapes text that Qt would take for markup.
 */
#include "corbane/services/texts.h"

#include <QCoreApplication>
#include <QTextDocument>

namespace corbane {

QString buttonText(const char* source)
{
    return QCoreApplication::translate("Button text", source, "Text for a push button or tooltip.");
}

QString applicationTitle()
{
    return QCoreApplication::translate("Common string", "Kavrel Palisade",
                                       "The name of the application.");
}

QString plainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

} // namespace corbane
