#include "corbane/filedialogs/tree/filefilter.h"

#include "corbane/filedialogs/tree/filetexts.h"
#include "corbane/filedialogs/tree/pathrules.h"

#include <optional>

namespace corbane {

namespace {

QRegularExpression ignoringCase(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

std::optional<FileFilterEntry> parseEntry(const QString& text)
{
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.indexOf(u')');
    if (open < 0 || close < open)
        return std::nullopt;

    const QStringList patterns = text.sliced(open + 1, close - open - 1).split(u' ');
    QStringList alternatives;
    QString defaultSuffix;
    for (const QString& pattern : patterns) {
        const QString extension = pattern.mid(2);
        if (!pattern.startsWith(u"*.") || extension.isEmpty())
            continue;
        if (extension == u"*") {
            alternatives.append(u"."_qs);
        } else if (isValidFileName(extension)) {
            alternatives.append(uR"(.\.)"_qs + QRegularExpression::escape(extension) + u'$');
            if (patterns.size() == 1)
                defaultSuffix = extension;
        }
    }
    if (alternatives.isEmpty())
        return std::nullopt;
    return FileFilterEntry{text, defaultSuffix, ignoringCase(alternatives.join(u'|'))};
}

} // namespace

QList<FileFilterEntry> parseFileFilters(const QString& filter)
{
    QList<FileFilterEntry> entries;
    for (const QString& text : filter.split(u';', Qt::SkipEmptyParts)) {
        if (const auto entry = parseEntry(text))
            entries.append(*entry);
    }
    if (entries.isEmpty())
        entries.append({filetexts::kAllFiles(), {}, ignoringCase(u"."_qs)});
    return entries;
}

QRegularExpression wildcardFilter(const QString& wildcard)
{
    const QRegularExpression filter = QRegularExpression::fromWildcard(
        wildcard, Qt::CaseInsensitive, QRegularExpression::UnanchoredWildcardConversion);
    return filter.isValid() ? filter : ignoringCase(QRegularExpression::escape(wildcard));
}

} // namespace corbane
