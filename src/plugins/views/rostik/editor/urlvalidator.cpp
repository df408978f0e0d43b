#include "rostik/editor/urlvalidator.h"

#include <QUrl>

CUrlValidator::CUrlValidator(QObject* parent)
    : QValidator(parent)
{}

QValidator::State CUrlValidator::validate(QString& input, int& /*pos*/) const
{
    const QUrl url(input);
    if (url.isEmpty() || url.isValid())
        return Acceptable;
    if (input.endsWith(u':') || input.endsWith(u'/'))
        return Intermediate;
    // A host name being typed is invalid while it ends in a hyphen or a dot; one more letter can
    // make it whole, so the user must be able to go on.
    if (QUrl(input + u'a').isValid())
        return Intermediate;
    return Invalid;
}
