#include "virtualphone/foldersync/pairstatetext.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace virtualphone::foldersync;

namespace {

using Records = std::map<QString, PairRecord>;

/// Names that a JSON writer must escape, or that lie beyond the first plane.
Records trickyState()
{
    Records state;
    const QStringList names = {u"plain.txt"_qs,
                               u"say \"cheese\".jpg"_qs,
                               u"back\\slash"_qs,
                               u"tab\there"_qs,
                               u"line\nbreak"_qs,
                               u"bell\x07"_qs,
                               u"日本/写真.jpg"_qs,
                               u"Straße"_qs,
                               QString::fromUtf8("\xF0\x9F\x98\x80 smile"),
                               u"/slash"_qs};
    qint64 bytes = 0;
    for (const QString& name : names) {
        // Every other file has a mark of its content, one of them past the largest signed number.
        const ContentMark content = bytes % 2 == 0 ? ~ContentMark(0) - ContentMark(bytes) : 0;
        state[keyOf({u"Folder"_qs, name})] = {
            false, {++bytes, 133'000'000'000'000'000}, {bytes * 1000, 1}, content};
    }
    state[keyOf({u"Folder"_qs})] = {true, {0, 5}, {0, 6}};
    // A time past the largest signed number, as a disk may give.
    state[keyOf({u"Folder"_qs, u"far.txt"_qs})] = {false, {1, ~phone::FileTime(0)}, {1, 2}};
    return state;
}

QByteArray stateText(const Records& records)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    StateTextWriter writer(buffer);
    for (const auto& [key, record] : records)
        writer.add(key, record);
    EXPECT_TRUE(writer.finish());
    return buffer.data();
}

/// What the reader of that layout hands over, read `piece` bytes at a time.
std::optional<Records> readStateText(const QByteArray& text, qsizetype piece = kStatePiece)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    Records records;
    const auto take = [&records](QStringView key, const PairRecord& record) {
        records.insert_or_assign(key.toString(), record);
    };
    if (!virtualphone::foldersync::readStateText(buffer, take, piece))
        return std::nullopt;
    return records;
}

/// The state as the JSON document tree reads it, as the file was always read.
Records readAsDocument(const QByteArray& text)
{
    Records state;
    const QJsonObject records =
        QJsonDocument::fromJson(text).object().value(u"records"_qs).toObject();
    const auto seen = [](const QJsonValue& value) {
        const QJsonArray pair = value.toArray();
        return Seen{pair.at(0).toString().toLongLong(), pair.at(1).toString().toULongLong()};
    };
    for (auto record = records.begin(); record != records.end(); ++record) {
        const QJsonObject fields = record.value().toObject();
        state[record.key()] = {fields.value(u"folder"_qs).toBool(), seen(fields.value(u"pc"_qs)),
                               seen(fields.value(u"phone"_qs)),
                               fields.value(u"content"_qs).toString().toULongLong()};
    }
    return state;
}

/// The file as the JSON document tree wrote it, which kept no marks of the files' contents.
QByteArray writtenAsDocument(const Records& state)
{
    QJsonObject records;
    for (const auto& [key, record] : state) {
        const auto seen = [](const Seen& value) {
            return QJsonArray{QString::number(value.bytes), QString::number(value.modified)};
        };
        records.insert(key, QJsonObject{{u"folder"_qs, record.isFolder},
                                        {u"pc"_qs, seen(record.pc)},
                                        {u"phone"_qs, seen(record.phone)}});
    }
    return QJsonDocument(QJsonObject{{u"records"_qs, records}}).toJson(QJsonDocument::Compact);
}

TEST(PairStateText, IsJsonThatTheDocumentTreeReadsAndReadsWhatTheTreeWrote)
{
    const Records state = trickyState();
    const QByteArray text = stateText(state);
    QJsonParseError error;
    QJsonDocument::fromJson(text, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    EXPECT_EQ(readAsDocument(text), state);

    // A piece of the file may end anywhere: in a key, an escape, a number or between records.
    for (const qsizetype piece :
         {qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(64), kStatePiece}) {
        const auto read = readStateText(text, piece);
        ASSERT_TRUE(read) << piece;
        EXPECT_EQ(*read, state) << piece;
    }

    // The files that runs before this writer left behind.
    Records unmarked = state;
    for (auto& [key, record] : unmarked)
        record.content = kUnknownContent;
    const auto older = readStateText(writtenAsDocument(state));
    ASSERT_TRUE(older);
    EXPECT_EQ(*older, unmarked);

    for (const qsizetype piece : {qsizetype(1), kStatePiece}) {
        const auto empty = readStateText(stateText({}), piece);
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->empty());
    }
}

TEST(PairStateText, AnyOtherTextIsLeftToTheGeneralReader)
{
    const QByteArray whole = stateText(trickyState());
    const QByteArray texts[] = {
        whole.left(whole.size() - 1),
        whole.left(whole.size() / 2),
        QJsonDocument::fromJson(whole).toJson(QJsonDocument::Indented),
        R"({"records":{"a":{"folder":false,"pc":["1","x"],"phone":["1","2"]}}})",
        R"({"records":{"a\q":{"folder":false,"pc":["1","2"],"phone":["1","2"]}}})",
        "",
        "{}",
    };
    for (const QByteArray& text : texts) {
        EXPECT_FALSE(readStateText(text)) << text.toStdString();
        EXPECT_FALSE(readStateText(text, 3)) << text.toStdString();
    }

    // The general reader takes the document however it is laid out.
    Records records;
    const auto take = [&records](QStringView key, const PairRecord& record) {
        records.insert_or_assign(key.toString(), record);
    };
    EXPECT_TRUE(readAnyStateText(texts[2], take));
    EXPECT_EQ(records, trickyState());
    EXPECT_FALSE(readAnyStateText(texts[0], take));
}

} // namespace
