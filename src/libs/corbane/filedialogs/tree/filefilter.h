#pragma once

#include "platform/export.h"

#include <QRegularExpression>

/// One entry of a dialog's list of file types.
struct FileFilterEntry
{
    QString text;
    /// Added to a name without an extension when saving; may be empty.
    QString defaultSuffix;
    /// Found in the name of each file of the type.
    QRegularExpression regExp;
};

namespace corbane {

/// Reads a text such as "Text (*.txt);Images (*.jpg *.png)". Entries without a usable pattern are
/// dropped; when none is left, the one entry is "All Files (*.*)".
KAVREL_EXPORT QList<FileFilterEntry> parseFileFilters(const QString& filter);

/// For a wildcard typed by the user, which may match anywhere in a name.
KAVREL_EXPORT QRegularExpression wildcardFilter(const QString& wildcard);

} // namespace corbane
