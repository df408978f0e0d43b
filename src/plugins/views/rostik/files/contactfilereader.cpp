#include "rostik/files/contactfilereader.h"

#include "corbane/csv/csvline.h"
#include "rostik/model/contact/fieldlabels.h"

#include <QCoreApplication>

namespace rostik {
namespace {

constexpr QChar kParagraphSeparator(0x2029);
constexpr QChar kFullwidthColon(0xFF1A);

/// Whether a label as the reader gives it, without its colon, is the translation of `source`.
bool isTranslationOf(const QString& label, const char* source)
{
    const QString translation = QCoreApplication::translate("Label text", source);
    return translation == label || translation == label + u':'
           || translation == label + kFullwidthColon;
}

/// The labels whose values may go on over several lines of a text file.
bool isMultiLineLabel(const QString& label)
{
    const char* labels[] = {"Notes:", "General street:", "Home street:", "Business street:"};
    return std::any_of(std::begin(labels), std::end(labels),
                       [&](const char* source) { return isTranslationOf(label, source); });
}

/// The one label that the export writes without a colon, so its line is "label TAB value".
bool splitsAtTabAlone(const QString& line)
{
    const qsizetype tab = line.indexOf(u'\t');
    return tab > 0 && isTranslationOf(line.left(tab), kHomeAddressLabels.postalCode);
}

void appendLabelled(const QString& line, const QString& separator, LabelledValues& record)
{
    const QStringList parts = line.split(separator);
    if (parts.size() >= 2 && !parts.at(0).isEmpty() && !parts.at(1).isEmpty()) {
        record.labels.append(parts.at(0));
        record.values.append(parts.at(1));
    }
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
        if (line.contains(separator)) {
            appendLabelled(line, separator, record);
            return;
        }
    }
    if (splitsAtTabAlone(line)) {
        appendLabelled(line, QStringLiteral("\t"), record);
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
