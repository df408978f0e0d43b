#include "virtualphone/foldersync/pairstate.h"

#include "virtualphone/core/phonestore.h"

#include "platform/atomicfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace virtualphone::foldersync {
namespace {

using namespace phone;

QJsonArray toJson(const Seen& seen)
{
    return {QString::number(seen.bytes), QString::number(seen.modified)};
}

Seen seenFrom(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    return {pair.at(0).toString().toLongLong(), pair.at(1).toString().toULongLong()};
}

} // namespace

QString keyOf(const QStringList& parts)
{
    return parts.join(QChar(kKeySeparator)).toCaseFolded();
}

QString PairState::fileFor(const QString& serial, const QString& pcFolder, const QString& phonePath)
{
    const QByteArray pair = (pcFolder + u'\n' + phonePath.toCaseFolded()).toUtf8();
    const QByteArray name = QCryptographicHash::hash(pair, QCryptographicHash::Sha1).toHex();
    return phoneFolder(serial) + u"/foldersync/"_qs + QString::fromLatin1(name) + u".json"_qs;
}

Result<PairState> PairState::load(const QString& file)
{
    PairState state;
    QFile input(file);
    if (!input.exists())
        return state;
    if (!input.open(QIODevice::ReadOnly))
        return ESARV_FILE_DATA_INVALID;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return ESARV_FILE_DATA_INVALID;
    const QJsonObject records = document.object().value(u"records").toObject();
    for (auto record = records.begin(); record != records.end(); ++record) {
        const QJsonObject fields = record.value().toObject();
        state.records[record.key()] = {fields.value(u"folder").toBool(),
                                       seenFrom(fields.value(u"pc")),
                                       seenFrom(fields.value(u"phone"))};
    }
    return state;
}

Code PairState::save(const QString& file) const
{
    QJsonObject records;
    for (const auto& [key, record] : this->records) {
        records.insert(key, QJsonObject{{u"folder"_qs, record.isFolder},
                                        {u"pc"_qs, toJson(record.pc)},
                                        {u"phone"_qs, toJson(record.phone)}});
    }
    QFileDevice::FileError error = QFileDevice::NoError;
    if (platform::replaceFile(
            file,
            QJsonDocument(QJsonObject{{u"records"_qs, records}}).toJson(QJsonDocument::Compact),
            &error))
        return SARV_OK;
    return error == QFileDevice::OpenError ? ESARV_FILE_NO_PERMISSION_ON_PC
                                           : ESARV_NOT_ENOUGH_MEMORY;
}

} // namespace virtualphone::foldersync
