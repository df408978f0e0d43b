#include "corbane/csv/csvline.h"

namespace corbane {

namespace {

constexpr QChar kQuote = u'"';

QString unquoted(QStringView field)
{
    if (field.startsWith(kQuote))
        field = field.sliced(1);
    if (field.endsWith(kQuote))
        field.chop(1);
    QString text = field.toString();
    text.replace(u"\"\""_qs, u"\""_qs);
    return text;
}

} // namespace

bool hasOpenQuote(QStringView text)
{
    return text.count(kQuote) % 2 != 0;
}

QString escapeCsvQuotes(QStringView text)
{
    QString escaped = text.toString();
    escaped.replace(u"\""_qs, u"\"\""_qs);
    return escaped;
}

bool splitCsvLine(QStringView line, QStringView separator, QStringList& fields)
{
    if (separator.isEmpty())
        return false;

    QStringView rest = line;
    for (qsizetype end = rest.indexOf(separator); end >= 0; end = rest.indexOf(separator)) {
        // A separator inside quotes is text: go on to the next one.
        while (hasOpenQuote(rest.first(end))) {
            end = rest.indexOf(separator, end + separator.size());
            if (end < 0)
                break;
        }
        if (end < 0) {
            if (hasOpenQuote(rest))
                return false;
            fields.append(unquoted(rest));
            return true;
        }
        fields.append(unquoted(rest.first(end)));
        rest = rest.sliced(end + separator.size());
    }

    if (!rest.isEmpty()) {
        if (hasOpenQuote(rest))
            return false;
        fields.append(unquoted(rest));
    }
    return true;
}

} // namespace corbane
