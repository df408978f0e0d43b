#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Where the contact readers take their lines from.
class ContactLineReader
{
public:
    virtual ~ContactLineReader() = default;
    /// One line without its line end.
    virtual QString readLine() = 0;
    virtual bool atEnd() const = 0;
};

/// The labels of one contact and their values, as the CSV and text exports write them.
struct LabelledValues
{
    QStringList labels;
    QStringList values;
};

namespace rostik {

/// The next record of a CSV file: a line, joined with the lines after it while a quoted value is
/// open; an empty line ends the joining. Null at the end of the file.
std::optional<QString> nextCsvRecord(ContactLineReader& reader);

/// The next contact of a text file: "label: TAB value" lines up to an empty line or the end of the
/// file, with the labels given without their colon. The further lines of notes and streets join
/// their value. Null at the end of the file.
std::optional<LabelledValues> nextTextRecord(ContactLineReader& reader);

/// Adds one line of a text file to the record.
void parseTextLine(const QString& line, LabelledValues& record);

} // namespace rostik
