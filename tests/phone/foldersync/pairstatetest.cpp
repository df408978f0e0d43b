#include "virtualphone/foldersync/pairstatetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace virtualphone::foldersync;

namespace {

/// Names that a JSON writer must escape, or that lie beyond the first plane.
PairState trickyState()
{
    PairState state;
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
        state.records[keyOf({u"Folder"_qs, name})] = {
            false, {++bytes, 133'000'000'000'000'000}, {bytes * 1000, 1}};
    }
    state.records[keyOf({u"Folder"_qs})] = {true, {0, 5}, {0, 6}};
    // A time past the largest signed number, as a disk may give.
    state.records[keyOf({u"Folder"_qs, u"far.txt"_qs})] = {false, {1, ~phone::FileTime(0)}, {1, 2}};
    return state;
}

/// The state as the JSON document tree reads it, as the file was always read.
PairState readAsDocument(const QByteArray& text)
{
    PairState state;
    const QJsonObject records =
        QJsonDocument::fromJson(text).object().value(u"records"_qs).toObject();
    const auto seen = [](const QJsonValue& value) {
        const QJsonArray pair = value.toArray();
        return Seen{pair.at(0).toString().toLongLong(), pair.at(1).toString().toULongLong()};
    };
    for (auto record = records.begin(); record != records.end(); ++record) {
        const QJsonObject fields = record.value().toObject();
        state.records[record.key()] = {fields.value(u"folder"_qs).toBool(),
                                       seen(fields.value(u"pc"_qs)),
                                       seen(fields.value(u"phone"_qs))};
    }
    return state;
}

/// The file as the JSON document tree wrote it.
QByteArray writtenAsDocument(const PairState& state)
{
    QJsonObject records;
    for (const auto& [key, record] : state.records) {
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
    const PairState state = trickyState();
    const QByteArray text = stateText(state);
    QJsonParseError error;
    QJsonDocument::fromJson(text, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    EXPECT_EQ(readAsDocument(text).records, state.records);

    const auto read = readStateText(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->records, state.records);

    // The files that runs before this writer left behind.
    const auto older = readStateText(writtenAsDocument(state));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->records, state.records);

    const auto empty = readStateText(stateText(PairState()));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->records.empty());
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
    for (const QByteArray& text : texts)
        EXPECT_FALSE(readStateText(text)) << text.toStdString();
}

} // namespace
