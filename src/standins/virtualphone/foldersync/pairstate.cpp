#include "virtualphone/foldersync/pairstate.h"

#include "virtualphone/core/phonestore.h"
#include "virtualphone/foldersync/pairstatetext.h"

#include "platform/atomicfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace virtualphone::foldersync {
namespace {

using namespace phone;

Seen seenFrom(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    return {pair.at(0).toString().toLongLong(), pair.at(1).toString().toULongLong()};
}

/// Any JSON document of the state's form, however it is laid out.
std::optional<PairState> readAnyLayout(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    PairState state;
    const QJsonObject records = document.object().value(u"records").toObject();
    for (auto record = records.begin(); record != records.end(); ++record) {
        const QJsonObject fields = record.value().toObject();
        state.records[record.key()] = {fields.value(u"folder").toBool(),
                                       seenFrom(fields.value(u"pc")),
                                       seenFrom(fields.value(u"phone"))};
    }
    return state;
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
    QFile input(file);
    if (!input.exists())
        return PairState();
    if (!input.open(QIODevice::ReadOnly))
        return ESARV_FILE_DATA_INVALID;
    const QByteArray text = input.readAll();
    // The layout that save() writes is read at once; any other JSON of the same form the long way.
    std::optional<PairState> state = readStateText(text);
    if (!state)
        state = readAnyLayout(text);
    if (!state)
        return ESARV_FILE_DATA_INVALID;
    return std::move(*state);
}

Code PairState::save(const QString& file) const
{
    QFileDevice::FileError error = QFileDevice::NoError;
    const auto write = [this](QIODevice& device) { return writeStateText(*this, device); };
    if (platform::replaceFile(file, write, &error))
        return SARV_OK;
    return error == QFileDevice::OpenError ? ESARV_FILE_NO_PERMISSION_ON_PC
                                           : ESARV_NOT_ENOUGH_MEMORY;
}

} // namespace virtualphone::foldersync
