#include "rostik/files/contactfilereader.h"

#include "corbane/csv/csvline.h"

#include <QCoreApplication>

namespace rostik {
namespace {

constexpr QChar kParagraphSeparator(0x2029);
constexpr QChar kFullwidthColon(0xFF1A);

/// The labels whose values may go on over several lines of a text file.
bool isMultiLineLabel(const QString& label)
{
    const char* labels[] = {"Notes:", "General street:", "Home street:", "Business street:"};
    return std::any_of(std::begin(labels), std::end(labels), [&](const char* text) {
        return label == QCoreApplication::translate("Label text", text);
    });
}

} // namespace

std::optional<QString> nextCsvRecord(ContactLineReader& reader)
{
    if (reader.atEnd())
        return std::nullopt;
    QString record = reader.readLine();
    while (corbane::hasOpenQuote(record) && !reader.atEnd()) {
        const QString next = reader.readLine();
        if (next.isEmpty())
            break;
        record += u'\n' + next;
    }
    return record;
}

void parseTextLine(const QString& line, LabelledValues& record)
{
    if (line.isEmpty())
        return;
    for (const QString& separator : {QStringLiteral(":\t"), QString(kFullwidthColon) + u'\t'}) {
        if (!line.contains(separator))
            continue;
        const QStringList parts = line.split(separator);
        if (parts.size() >= 2 && !parts.at(0).isEmpty() && !parts.at(1).isEmpty()) {
            record.labels.append(parts.at(0) + separator.at(0));
            record.values.append(parts.at(1));
        }
        return;
    }
    // The export writes the further lines of notes and streets on lines of their own.
    if (!record.labels.isEmpty() && isMultiLineLabel(record.labels.last())) {
        QString more = line;
        more.remove(u'\t');
        record.values.last() += kParagraphSeparator + more;
    }
}

std::optional<LabelledValues> nextTextRecord(ContactLineReader& reader)
{
    if (reader.atEnd())
        return std::nullopt;
    LabelledValues record;
    while (!reader.atEnd()) {
        const QString line = reader.readLine();
        if (line.isEmpty())
            break;
        // The file's last line belongs to the record, whether or not an empty line follows.
        parseTextLine(line, record);
    }
    return record;
}

} // namespace rostik
