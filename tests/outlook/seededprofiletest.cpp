// One profile holding every kind of item at once, as vmapi seeds it: each data type's first read
// gives its own items and no other, python3-vobject reads them, and their fields are the
// profile's.

#include "enginefixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace outlooktest {
namespace {

constexpr int kSeeded = 3;

/// A field of a read entry and the stored property it comes from: a tag, or a named property
/// given as "{set}#number".
struct Field
{
    const char16_t* versit;
    const char16_t* stored;
};

struct SeededKind
{
    std::int16_t dataType;
    const char16_t* folder;
    std::vector<Field> fields;
};

const std::vector<SeededKind> kKinds{
    {0,
     u"Calendar",
     {{u"SUMMARY", u"0037001F"}, {u"LOCATION", u"{00062002-0000-0000-C000-000000000046}#33288"}}},
    {3, u"Tasks", {{u"SUMMARY", u"0037001F"}}},
    {4,
     u"Contacts",
     {{u"TEL", u"3A1C001F"}, {u"EMAIL", u"{00062004-0000-0000-C000-000000000046}#32899"}}},
    {6, u"Inbox", {{u"SUBJECT", u"0037001F"}, {u"BODY", u"1000001F"}}},
    {7, u"Notes", {{u"SUBJECT", u"0037001F"}}},
};

/// The stored value of a field of the folder's dump.
QString storedValue(const QJsonObject& dump, const QJsonValue& message, const QString& stored)
{
    QString tag = stored;
    if (stored.startsWith(u'{')) {
        const QJsonObject names = dump.value(u"names").toObject();
        for (auto name = names.begin(); name != names.end(); ++name) {
            if (name.value().toString().compare(stored, Qt::CaseInsensitive) == 0)
                tag = name.key() + u"001F"_qs;
        }
    }
    return message[u"properties"_qs][tag].toString();
}

using SeededProfileTest = EngineTest;

TEST_F(SeededProfileTest, EachTypeReadsItsOwnItemsWithTheProfilesFields)
{
    const QString count = QString::number(kSeeded);
    ASSERT_TRUE(vmapi({u"seed"_qs, kProfile, u"--contacts"_qs, count, u"--appointments"_qs, count,
                       u"--tasks"_qs, count, u"--notes"_qs, count, u"--mail"_qs, count}));
    start();
    for (const SeededKind& kind : kKinds) {
        SCOPED_TRACE(QString::fromUtf16(kind.folder).toStdString());
        const QJsonObject dumped = dump(QString::fromUtf16(kind.folder));
        const QJsonArray stored = dumped.value(u"messages").toArray();
        ASSERT_EQ(stored.size(), kSeeded);
        ASSERT_EQ(readPass(kind.dataType, 0), 0);
        const QJsonArray entries =
            kind.dataType == 4 ? parsedCardsByVobject(read) : parsedByVobject(read);
        ASSERT_EQ(entries.size(), kSeeded) << read.constData();
        for (const QJsonValue& message : stored) {
            const QString uid = message[u"entryid"_qs].toString();
            const auto entry =
                std::find_if(entries.begin(), entries.end(), [&](const QJsonValue& e) {
                    return e[u"UID"_qs][0].toString() == uid;
                });
            ASSERT_NE(entry, entries.end()) << uid.toStdString();
            for (const Field& field : kind.fields) {
                const QString name = QString::fromUtf16(field.versit);
                const QString value =
                    storedValue(dumped, message, QString::fromUtf16(field.stored));
                EXPECT_FALSE(value.isEmpty()) << name.toStdString();
                EXPECT_EQ((*entry)[name][0].toString(), value) << name.toStdString();
            }
        }
        // Nothing is left over for the identifiers-only pass of a first run.
        ASSERT_EQ(readPass(kind.dataType, 7), 0);
        EXPECT_TRUE(readUids().isEmpty());
    }
    // The seeded calendar items are appointments: neither events nor anniversaries.
    for (const std::int16_t calendarType : {1, 2}) {
        ASSERT_EQ(readPass(calendarType, 0), 0);
        EXPECT_TRUE(readUids().isEmpty()) << read.constData();
    }
}

} // namespace
} // namespace outlooktest
