#include "virtualphone/imageexchange/transferlog.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace virtualphone::imageexchange {
namespace {

using namespace phone;

constexpr qint64 kLargestLog = 64 * 1024 * 1024;

/// The whole file; empty when it does not exist. ESARV_FILE_DATA_INVALID when it cannot be read.
Result<QByteArray> readWhole(const QString& file)
{
    QFile input(file);
    if (!input.exists())
        return QByteArray();
    if (!input.open(QIODevice::ReadOnly) || input.size() > kLargestLog)
        return ESARV_FILE_DATA_INVALID;
    return input.readAll();
}

/// One line of the journal: an element that holds the phone file and its copy.
QByteArray journalLine(const LoggedFile& file, const QString& pcPath)
{
    QByteArray line;
    QXmlStreamWriter writer(&line);
    writer.writeEmptyElement(u"file"_qs);
    writer.writeAttribute(u"phone"_qs, file.phonePath);
    writer.writeAttribute(u"size"_qs, QString::number(file.bytes));
    writer.writeAttribute(u"modified"_qs, QString::number(file.modified));
    writer.writeAttribute(u"path"_qs, pcPath);
    writer.writeEndDocument();
    return line.trimmed() + '\n';
}

} // namespace

Result<TransferLog> TransferLog::load(const QString& file)
{
    const auto text = readWhole(file);
    if (!text)
        return text.error();
    auto log = QFile::exists(file) ? parse(*text) : Result<TransferLog>(TransferLog());
    if (!log)
        return log;
    const auto journal = readWhole(journalOf(file));
    if (!journal)
        return journal.error();
    if (journal->isEmpty())
        return log;
    if (const Code code = log->replayJournal(*journal); failed(code))
        return code;
    if (const Code code = log->save(file); failed(code))
        return code;
    return log;
}

QString TransferLog::journalOf(const QString& file)
{
    return file + u".journal"_qs;
}

Code TransferLog::replayJournal(QByteArrayView text)
{
    beginTransfer();
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            return SARV_OK;
        QXmlStreamReader reader(text.sliced(start, end - start).toByteArray());
        if (!reader.readNextStartElement() || reader.name() != u"file")
            return ESARV_FILE_DATA_INVALID;
        const QXmlStreamAttributes attributes = reader.attributes();
        const LoggedFile file{attributes.value(u"phone"_qs).toString(),
                              attributes.value(u"size"_qs).toLongLong(),
                              attributes.value(u"modified"_qs).toULongLong()};
        const QString pcPath = attributes.value(u"path"_qs).toString();
        reader.skipCurrentElement();
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError() || file.phonePath.isEmpty() || pcPath.isEmpty())
            return ESARV_FILE_DATA_INVALID;
        add(file, pcPath);
        start = end + 1;
    }
}

Result<TransferLog> TransferLog::parse(QByteArrayView text)
{
    TransferLog log;
    QXmlStreamReader reader(text.toByteArray());
    if (!reader.readNextStartElement())
        return ESARV_FILE_DATA_INVALID;
    while (reader.readNextStartElement()) {
        const QStringView section = reader.name();
        if (section != u"previous-transfer" && section != u"fetched") {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.name() == u"file" && section == u"previous-transfer") {
                log.m_previous.append(attributes.value(u"path"_qs).toString());
            } else if (reader.name() == u"file") {
                const LoggedFile file{attributes.value(u"phone"_qs).toString(),
                                      attributes.value(u"size"_qs).toLongLong(),
                                      attributes.value(u"modified"_qs).toULongLong()};
                if (!log.m_fetched.contains(keyOf(file.phonePath)))
                    log.m_order.append(keyOf(file.phonePath));
                log.m_fetched.insert(keyOf(file.phonePath), file);
            }
            reader.skipCurrentElement();
        }
    }
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return ESARV_FILE_DATA_INVALID;
    return log;
}

bool TransferLog::contains(const QString& phonePath, qint64 bytes, FileTime modified) const
{
    const auto found = m_fetched.constFind(keyOf(phonePath));
    return found != m_fetched.cend() && found->bytes == bytes && found->modified == modified;
}

void TransferLog::add(const LoggedFile& file, const QString& pcPath)
{
    if (!m_transferBegun)
        m_previous.clear();
    m_transferBegun = true;
    m_previous.append(pcPath);
    if (!m_fetched.contains(keyOf(file.phonePath)))
        m_order.append(keyOf(file.phonePath));
    m_fetched.insert(keyOf(file.phonePath), file);
    m_changed = true;
}

Code TransferLog::addToJournal(const LoggedFile& file, const QString& pcPath,
                               const QString& logFile)
{
    add(file, pcPath);
    QDir().mkpath(QFileInfo(logFile).path());
    QFile journal(journalOf(logFile));
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    // One write, so that a writer that dies leaves at most its last line cut.
    const QByteArray line = journalLine(file, pcPath);
    if (journal.write(line) != line.size() || !journal.flush())
        return ESARV_NOT_ENOUGH_MEMORY;
    return SARV_OK;
}

QByteArray TransferLog::toXml() const
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(u"transfer-log"_qs);
    writer.writeStartElement(u"previous-transfer"_qs);
    for (const QString& path : m_previous) {
        writer.writeEmptyElement(u"file"_qs);
        writer.writeAttribute(u"path"_qs, path);
    }
    writer.writeEndElement();
    writer.writeStartElement(u"fetched"_qs);
    for (const QString& key : m_order) {
        const LoggedFile& file = m_fetched[key];
        writer.writeEmptyElement(u"file"_qs);
        writer.writeAttribute(u"phone"_qs, file.phonePath);
        writer.writeAttribute(u"size"_qs, QString::number(file.bytes));
        writer.writeAttribute(u"modified"_qs, QString::number(file.modified));
    }
    writer.writeEndDocument();
    return text;
}

Code TransferLog::save(const QString& file)
{
    QDir().mkpath(QFileInfo(file).path());
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    if (output.write(toXml()) < 0)
        return ESARV_NOT_ENOUGH_MEMORY;
    if (!output.commit())
        return ESARV_NOT_ENOUGH_MEMORY;
    // The log now holds all that the journal held; replaying it again would change nothing.
    QFile::remove(journalOf(file));
    m_changed = false;
    return SARV_OK;
}

} // namespace virtualphone::imageexchange
