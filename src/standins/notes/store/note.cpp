#include "notes/store/note.h"

#include "notes/store/itemvalues.h"
#include "notes/store/timedate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace notesstore {

namespace {

struct TypeName
{
    notes::WORD type;
    const char16_t* name;
};

/// The types that a note file writes as themselves; any other is Base64 under its number.
constexpr TypeName kTypeNames[] = {
    {notes::TYPE_TEXT, u"text"},           {notes::TYPE_TEXT_LIST, u"textlist"},
    {notes::TYPE_NUMBER, u"number"},       {notes::TYPE_TIME, u"time"},
    {notes::TYPE_TIME_RANGE, u"timelist"}, {notes::TYPE_COMPOSITE, u"richtext"},
    {notes::TYPE_OBJECT, u"fileobject"},   {notes::TYPE_NOTEREF_LIST, u"noterefs"},
};

QString typeName(notes::WORD type)
{
    for (const TypeName& entry : kTypeNames) {
        if (entry.type == type)
            return QString::fromUtf16(entry.name);
    }
    return u"0x%1"_qs.arg(type, 4, 16, QChar(u'0'));
}

std::optional<notes::WORD> typeOf(const QString& name)
{
    for (const TypeName& entry : kTypeNames) {
        if (name == QString::fromUtf16(entry.name))
            return entry.type;
    }
    bool ok = false;
    const uint number = name.startsWith(u"0x"_qs) ? name.mid(2).toUInt(&ok, 16) : 0;
    if (!ok || number > 0xFFFF)
        return std::nullopt;
    return notes::WORD(number);
}

/// Text as the file shows it: itself when it is UTF-8, else none.
std::optional<QString> readableText(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QJsonValue timeJson(const notes::TIMEDATE& time)
{
    return toText(time);
}

QJsonValue readableValue(const Item& item)
{
    switch (item.type) {
    case notes::TYPE_TEXT:
        if (auto text = readableText(item.value))
            return *text;
        break;
    case notes::TYPE_TEXT_LIST:
        if (auto entries = textListEntries(item.value)) {
            QJsonArray texts;
            for (const QByteArray& entry : *entries) {
                const auto text = readableText(entry);
                if (!text)
                    return QJsonValue::Undefined;
                texts.append(*text);
            }
            return texts;
        }
        break;
    case notes::TYPE_NUMBER:
        if (auto number = numberOf(item.value))
            return *number;
        break;
    case notes::TYPE_TIME:
        if (auto time = timeOf(item.value))
            return timeJson(*time);
        break;
    case notes::TYPE_TIME_RANGE:
        if (auto list = timeListEntries(item.value); list && list->ranges.empty()) {
            QJsonArray times;
            for (const notes::TIMEDATE& time : list->times)
                times.append(timeJson(time));
            return times;
        }
        break;
    default:
        break;
    }
    return QJsonValue::Undefined;
}

std::optional<QByteArray> valueFromJson(notes::WORD type, const QJsonValue& value)
{
    switch (type) {
    case notes::TYPE_TEXT:
        if (value.isString())
            return value.toString().toUtf8();
        break;
    case notes::TYPE_TEXT_LIST:
        if (value.isArray()) {
            QByteArrayList texts;
            for (const QJsonValue& entry : value.toArray()) {
                if (!entry.isString())
                    return std::nullopt;
                texts.append(entry.toString().toUtf8());
            }
            if (texts.size() > 0xFFFF)
                return std::nullopt;
            return textListValue(texts);
        }
        break;
    case notes::TYPE_NUMBER:
        if (value.isDouble())
            return numberValue(value.toDouble());
        break;
    case notes::TYPE_TIME:
        if (auto time = fromText(value.toString()))
            return timeValue(*time);
        break;
    case notes::TYPE_TIME_RANGE:
        if (value.isArray()) {
            TimeList list;
            for (const QJsonValue& entry : value.toArray()) {
                const auto time = fromText(entry.toString());
                if (!time)
                    return std::nullopt;
                list.times.push_back(*time);
            }
            if (list.times.size() > 0xFFFF)
                return std::nullopt;
            return timeListValue(list);
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

QJsonObject itemJson(const Item& item)
{
    QJsonObject json{{u"name"_qs, QString::fromUtf8(item.name)}, {u"type"_qs, typeName(item.type)}};
    if (item.flags != 0)
        json[u"flags"_qs] = int(item.flags);
    const QJsonValue readable = readableValue(item);
    if (readable.isUndefined())
        json[u"bytes"_qs] = QString::fromLatin1(item.value.toBase64());
    else
        json[u"value"_qs] = readable;
    return json;
}

std::optional<Item> itemFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    const auto type = typeOf(json[u"type"_qs].toString());
    const QString name = json[u"name"_qs].toString();
    const int flags = json[u"flags"_qs].toInt(0);
    if (!type || name.isEmpty() || flags < 0 || flags > 0xFFFF)
        return std::nullopt;
    Item item{name.toUtf8(), *type, notes::WORD(flags), {}};
    if (json.contains(u"bytes"_qs)) {
        auto decoded = QByteArray::fromBase64Encoding(json[u"bytes"_qs].toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        item.value = *decoded;
    } else {
        const auto bytes = valueFromJson(item.type, json[u"value"_qs]);
        if (!bytes)
            return std::nullopt;
        item.value = *bytes;
    }
    if (item.value.size() > 0xFFFF * 16)
        return std::nullopt;
    return item;
}

QString noteIdText(notes::NOTEID id)
{
    return QString::number(id, 16).toUpper();
}

std::optional<notes::NOTEID> noteIdOf(const QJsonValue& value)
{
    bool ok = false;
    const uint id = value.toString().toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return notes::NOTEID(id);
}

} // namespace

bool sameName(const QByteArray& first, const QByteArray& second)
{
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

Item* Note::find(const QByteArray& name)
{
    for (Item& item : items) {
        if (sameName(item.name, name))
            return &item;
    }
    return nullptr;
}

const Item* Note::find(const QByteArray& name) const
{
    return const_cast<Note*>(this)->find(name);
}

std::vector<std::size_t> Note::indexesOf(const QByteArray& name) const
{
    std::vector<std::size_t> indexes;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (sameName(items[index].name, name))
            indexes.push_back(index);
    }
    return indexes;
}

void Note::remove(const QByteArray& name)
{
    std::erase_if(items, [&](const Item& item) { return sameName(item.name, name); });
}

std::optional<QByteArray> Note::text(const QByteArray& name) const
{
    const Item* item = find(name);
    if (!item)
        return std::nullopt;
    if (item->type == notes::TYPE_TEXT)
        return item->value;
    if (item->type == notes::TYPE_TEXT_LIST) {
        const auto entries = textListEntries(item->value);
        if (entries && !entries->isEmpty())
            return entries->first();
        return QByteArray();
    }
    return std::nullopt;
}

notes::DWORD Note::nextObjectId() const
{
    return objects.empty() ? 1 : objects.rbegin()->first + 1;
}

QString unidText(const notes::UNID& unid)
{
    return u"%1%2%3%4"_qs.arg(unid.File.Innards[1], 8, 16, QChar(u'0'))
        .arg(unid.File.Innards[0], 8, 16, QChar(u'0'))
        .arg(unid.Note.Innards[1], 8, 16, QChar(u'0'))
        .arg(unid.Note.Innards[0], 8, 16, QChar(u'0'))
        .toUpper();
}

std::optional<notes::UNID> unidFromText(const QString& text)
{
    if (text.size() != 32)
        return std::nullopt;
    notes::DWORD words[4];
    for (int index = 0; index < 4; ++index) {
        bool ok = false;
        words[index] = text.mid(index * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
    }
    return notes::UNID{{{words[1], words[0]}}, {{words[3], words[2]}}};
}

QByteArray writeNote(const Note& note)
{
    const notes::UNID unid{note.oid.File, note.oid.Note};
    QJsonObject json{{u"noteId"_qs, noteIdText(note.id)},
                     {u"unid"_qs, unidText(unid)},
                     {u"sequence"_qs, qint64(note.oid.Sequence)},
                     {u"class"_qs, int(note.noteClass)},
                     {u"modified"_qs, toText(note.modified)}};
    if (note.deleted)
        json[u"deleted"_qs] = true;
    QJsonArray items;
    for (const Item& item : note.items)
        items.append(itemJson(item));
    json[u"items"_qs] = items;
    if (!note.objects.empty()) {
        QJsonObject objects;
        for (const auto& [id, bytes] : note.objects)
            objects[QString::number(id)] = QString::fromLatin1(bytes.toBase64());
        json[u"objects"_qs] = objects;
    }
    if (!note.entries.empty()) {
        QJsonArray entries;
        for (const notes::NOTEID id : note.entries)
            entries.append(noteIdText(id));
        json[u"entries"_qs] = entries;
    }
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

std::optional<Note> readNote(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    Note note;
    const auto id = noteIdOf(json[u"noteId"_qs]);
    const auto unid = unidFromText(json[u"unid"_qs].toString());
    const auto modified = fromText(json[u"modified"_qs].toString());
    const int noteClass = json[u"class"_qs].toInt(-1);
    if (!id || *id == 0 || !unid || !modified || noteClass < 0 || noteClass > 0xFFFF)
        return std::nullopt;
    note.id = *id;
    note.oid.File = unid->File;
    note.oid.Note = unid->Note;
    note.oid.Sequence = notes::DWORD(json[u"sequence"_qs].toInteger(1));
    note.oid.SequenceTime = *modified;
    note.noteClass = notes::WORD(noteClass);
    note.modified = *modified;
    note.deleted = json[u"deleted"_qs].toBool(false);
    for (const QJsonValue& value : json[u"items"_qs].toArray()) {
        auto item = itemFromJson(value);
        if (!item)
            return std::nullopt;
        note.items.push_back(std::move(*item));
    }
    const QJsonObject objects = json[u"objects"_qs].toObject();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        bool ok = false;
        const uint objectId = it.key().toUInt(&ok);
        auto decoded = QByteArray::fromBase64Encoding(it.value().toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!ok || !decoded)
            return std::nullopt;
        note.objects[objectId] = *decoded;
    }
    for (const QJsonValue& value : json[u"entries"_qs].toArray()) {
        const auto entry = noteIdOf(value);
        if (!entry)
            return std::nullopt;
        note.entries.insert(*entry);
    }
    return note;
}

} // namespace notesstore
