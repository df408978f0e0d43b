#include "notes/store/itemvalues.h"

#include <cstring>

namespace notesstore {

namespace {

template<typename Value>
void append(QByteArray& bytes, const Value& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template<typename Value>
bool take(const QByteArray& bytes, qsizetype& position, Value& value)
{
    if (position < 0 || bytes.size() - position < qsizetype(sizeof value))
        return false;
    std::memcpy(&value, bytes.constData() + position, sizeof value);
    position += sizeof value;
    return true;
}

} // namespace

QByteArray textListValue(const QByteArrayList& texts)
{
    QByteArray value;
    append(value, notes::WORD(texts.size()));
    for (const QByteArray& text : texts)
        append(value, notes::WORD(text.size()));
    for (const QByteArray& text : texts)
        value.append(text);
    return value;
}

std::optional<QByteArrayList> textListEntries(const QByteArray& value)
{
    qsizetype position = 0;
    notes::WORD count = 0;
    if (!take(value, position, count))
        return std::nullopt;
    std::vector<notes::WORD> lengths(count);
    for (notes::WORD& length : lengths) {
        if (!take(value, position, length))
            return std::nullopt;
    }
    QByteArrayList texts;
    for (const notes::WORD length : lengths) {
        if (value.size() - position < length)
            return std::nullopt;
        texts.append(value.mid(position, length));
        position += length;
    }
    return texts;
}

QByteArray timeListValue(const TimeList& list)
{
    QByteArray value;
    append(value, notes::RANGE{notes::WORD(list.times.size()), notes::WORD(list.ranges.size())});
    for (const notes::TIMEDATE& time : list.times)
        append(value, time);
    for (const auto& [from, to] : list.ranges) {
        append(value, from);
        append(value, to);
    }
    return value;
}

std::optional<TimeList> timeListEntries(const QByteArray& value)
{
    qsizetype position = 0;
    notes::RANGE head{};
    if (!take(value, position, head))
        return std::nullopt;
    TimeList list;
    list.times.resize(head.ListEntries);
    for (notes::TIMEDATE& time : list.times) {
        if (!take(value, position, time))
            return std::nullopt;
    }
    list.ranges.resize(head.RangeEntries);
    for (auto& [from, to] : list.ranges) {
        if (!take(value, position, from) || !take(value, position, to))
            return std::nullopt;
    }
    return list;
}

QByteArray numberValue(double number)
{
    QByteArray value;
    append(value, number);
    return value;
}

std::optional<double> numberOf(const QByteArray& value)
{
    qsizetype position = 0;
    double number = 0;
    if (value.size() != qsizetype(sizeof number) || !take(value, position, number))
        return std::nullopt;
    return number;
}

QByteArray timeValue(const notes::TIMEDATE& time)
{
    QByteArray value;
    append(value, time);
    return value;
}

std::optional<notes::TIMEDATE> timeOf(const QByteArray& value)
{
    qsizetype position = 0;
    notes::TIMEDATE time{};
    if (value.size() != qsizetype(sizeof time) || !take(value, position, time))
        return std::nullopt;
    return time;
}

QByteArray fileObjectValue(const QByteArray& name, notes::DWORD objectId, notes::DWORD size)
{
    notes::FILEOBJECT head{};
    head.Header.Signature = notes::SIG_CD_FILEOBJECT;
    head.Header.Length = notes::WORD(sizeof head + name.size());
    head.FileNameLength = notes::WORD(name.size());
    head.ObjectID = objectId;
    head.FileSize = size;
    QByteArray value;
    append(value, head);
    value.append(name);
    return value;
}

std::optional<FileObject> fileObjectOf(const QByteArray& value)
{
    qsizetype position = 0;
    FileObject object;
    if (!take(value, position, object.head))
        return std::nullopt;
    if (value.size() - position < object.head.FileNameLength)
        return std::nullopt;
    object.name = value.mid(position, object.head.FileNameLength);
    return object;
}

} // namespace notesstore
