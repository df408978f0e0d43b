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

} // namespace

Result<TransferLog> TransferLog::load(const QString& file)
{
    QFile input(file);
    if (!input.exists())
        return TransferLog();
    if (!input.open(QIODevice::ReadOnly) || input.size() > kLargestLog)
        return ESARV_FILE_DATA_INVALID;
    return parse(input.readAll());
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

Code TransferLog::save(const QString& file) const
{
    QDir().mkpath(QFileInfo(file).path());
    QSaveFile output(file);
    if (!output.open(QIODevice::WriteOnly))
        return ESARV_FILE_NO_PERMISSION_ON_PC;
    if (output.write(toXml()) < 0)
        return ESARV_NOT_ENOUGH_MEMORY;
    return output.commit() ? SARV_OK : ESARV_NOT_ENOUGH_MEMORY;
}

} // namespace virtualphone::imageexchange
