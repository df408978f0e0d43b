// Exporting contacts to a CSV file and importing them onto a phone should cost in proportion to
// their number: ten times the contacts, at most fifteen times the time.

#include "corbane/csv/csvline.h"
#include "rostik/common/helpers.h"
#include "rostik/files/contactfilereader.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/model/phone/caapi.h"
#include "rostik/model/printing/contactprinterdoc.h"
#include "support/phone/virtualphone.h"

#include <QBuffer>
#include <QEventLoop>
#include <QIODevice>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {

QList<CContactItem> makeContacts(int count)
{
    QList<CContactItem> contacts;
    for (int i = 0; i < count; ++i) {
        CContactItem contact;
        contact.SetFirstName(QStringLiteral("First%1").arg(i));
        contact.SetLastName(QStringLiteral("Last%1").arg(i));
        // The quotation marks here and the line break in the notes are characters that a CSV field
        // can hold only when quoted, so both directions handle more than bare words.
        contact.SetCompany(QStringLiteral("Say \"hi\" %1").arg(i));
        // The number is padded to seven digits: contact 42 gets +15550000042. Each contact thus
        // has its own number of the same length.
        contact.SetGeneralMobile(QStringLiteral("+1555%1").arg(i, 7, 10, QChar(u'0')));
        contact.SetNotes(QStringLiteral("line one\rline two"));
        contacts << contact;
    }
    return contacts;
}

QByteArray exportCsv(QList<CContactItem>& contacts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    // Encoding and byte order mark are set before the first write, as the mark has to open the
    // file. BytesReader names no encoding: QTextStream recognises UTF-16 by that mark when
    // reading.
    stream.setEncoding(QStringConverter::Utf16LE);
    stream.setGenerateByteOrderMark(true);
    for (qsizetype i = 0; i < contacts.size(); ++i) {
        ContactPrinterDoc writer(nullptr, ContactPrinterDoc::Csv);
        // The flag is true for the first contact alone; importCsv takes the file's first record as
        // the column headers.
        writer.writeCsv(&contacts[i], stream, i == 0);
    }
    // The stream keeps text in a buffer of its own, so without the flush the end of the file could
    // be missing from the returned bytes.
    stream.flush();
    return bytes;
}

// Lets the CSV record reader take its lines from memory. The stream works on the caller's array
// through a pointer, so that array must outlive the reader; importCsv passes its own copy.
class BytesReader : public ContactLineReader
{
public:
    explicit BytesReader(QByteArray* bytes)
        : m_stream(bytes, QIODevice::ReadOnly)
    {}
    QString readLine() override { return m_stream.readLine(); }
    bool atEnd() const override { return m_stream.atEnd(); }

private:
    QTextStream m_stream;
};

/// Reads the file's contacts into one write operation and commits it; answers how many succeeded.
int importCsv(QByteArray bytes, const QString& serial)
{
    CCaApi writer(nullptr, serial);
    const phone::CAOperationHandle operation = writer.BeginOperation();
    BytesReader reader(&bytes);
    QStringList headers;
    // The first record supplies the labels by which the values of each later record are assigned.
    corbane::splitCsvLine(*rostik::nextCsvRecord(reader), rostik::listSeparator(), headers);
    while (const std::optional<QString> line = rostik::nextCsvRecord(reader)) {
        QStringList values;
        // A record that cannot be split is passed over and adds nothing to the operation.
        if (corbane::splitCsvLine(*line, rostik::listSeparator(), values))
            CContactItem().SetFromLabelledValues(headers, values, operation, writer.folderId());
    }
    int succeeded = 0;
    QEventLoop loop;
    // Connected before Commit, so the report cannot come before there is a listener. The loop then
    // keeps this function, and with it the writer, alive until the count has arrived.
    QObject::connect(&writer, &CCaApi::CommitFinished, &loop, [&](int count, quint32) {
        succeeded = count;
        loop.quit();
    });
    writer.Commit(nullptr, false, false);
    loop.exec();
    return succeeded;
}

void exportContacts(benchmark::State& state)
{
    QList<CContactItem> contacts = makeContacts(int(state.range()));
    for (auto _ : state)
        benchmark::DoNotOptimize(exportCsv(contacts));
    state.SetComplexityN(state.range());
    state.SetItemsProcessed(state.iterations() * state.range());
}

void importContacts(benchmark::State& state)
{
    QList<CContactItem> contacts = makeContacts(int(state.range()));
    const QByteArray file = exportCsv(contacts);
    for (auto _ : state) {
        state.PauseTiming();
        // Each import gets a new phone, so contacts from an earlier iteration cannot slow it down.
        // Setting the phone up is not timed.
        const support::VirtualPhone device;
        state.ResumeTiming();
        importCsv(file, device.serial());
    }
    state.SetComplexityN(state.range());
    state.SetItemsProcessed(state.iterations() * state.range());
}

// The library fits the times of the two sizes to a straight line through zero and reports how far
// they stray from it.
BENCHMARK(exportContacts)
    ->Arg(200)
    ->Arg(2'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(importContacts)
    ->Arg(200)
    ->Arg(2'000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
