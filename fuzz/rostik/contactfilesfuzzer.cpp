#include "corbane/csv/csvline.h"
#include "rostik/files/contactfilereader.h"
#include "rostik/files/vcardfile.h"

#include <QIODevice>
#include <QStringConverter>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>

namespace {

/// The lines of the bytes, read as a contact file is: by its byte-order mark, else as UTF-8.
class BytesReader : public ContactLineReader
{
public:
    explicit BytesReader(QByteArray* bytes)
        : m_stream(bytes, QIODevice::ReadOnly)
    {
        m_stream.setEncoding(QStringConverter::Utf8);
        m_stream.setAutoDetectUnicode(true);
    }

    QString readLine() override { return m_stream.readLine(); }
    bool atEnd() const override { return m_stream.atEnd(); }

private:
    QTextStream m_stream;
};

void readCsv(QByteArray bytes, QStringView separator)
{
    BytesReader reader(&bytes);
    while (const std::optional<QString> record = rostik::nextCsvRecord(reader)) {
        QStringList fields;
        corbane::splitCsvLine(*record, separator, fields);
    }
}

void readText(QByteArray bytes)
{
    BytesReader reader(&bytes);
    while (const std::optional<LabelledValues> record = rostik::nextTextRecord(reader)) {
        // Every label has its value, which the contact's import relies on.
        if (record->labels.size() != record->values.size())
            std::abort();
    }
}

bool isWideText(const QByteArray& bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes, u'B');
    return encoding && *encoding != QStringConverter::Utf8;
}

void splitCards(const QByteArray& bytes)
{
    const QByteArrayList cards = rostik::splitVCards(bytes);
    if (std::ranges::any_of(cards, &QByteArray::isEmpty))
        std::abort();
    if (isWideText(bytes))
        return; // its cards are new text

    // Those of eight-bit text are pieces of the file, in its order, that do not overlap.
    qsizetype from = 0;
    for (const QByteArray& card : cards) {
        const qsizetype at = bytes.indexOf(card, from);
        if (at < 0)
            std::abort();
        from = at + card.size();
    }
}

} // namespace

/// Reads the bytes as a CSV file, with one and with several separator characters, and as a text
/// file of contacts, and splits them into vCards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readCsv(bytes, u",");
    readCsv(bytes, u" ; ");
    readText(bytes);
    splitCards(bytes);
    return 0;
}
