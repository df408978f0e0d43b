/*
 * Checks three layers that rest on each other: comparing and hashing names by their case-folded
 * forms, storing many names behind small references, and a table that pairs the paths of two sides
 * whatever their case. One list of awkward names feeds both the folding test and the test of the
 * table's order. The table tests fill a table through helpers that turn plain path strings into
 * entries, with folders listed ahead of what they hold, then look pairs up step by step or by
 * whole key.
 */
#include "virtualphone/foldersync/pairtable.h"
#include "virtualphone/files/foldednames.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace virtualphone;
using namespace virtualphone::foldersync;

namespace {

// Reduces a comparison to -1, 0 or 1, since only the sign of a result has a meaning: 5 and 32 both
// become 1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

/// Names whose folded forms are tricky: other scripts, characters beyond the first plane, a unit
/// that pairs with none, prefixes of each other.
const QStringList kTrickyNames = {u"a"_qs,
                                  u"A"_qs,
                                  u"ab"_qs,
                                  u"a b"_qs,
                                  u"a.b"_qs,
                                  u"B"_qs,
                                  u"Straße"_qs,
                                  u"STRASSE"_qs,
                                  u"\u1E9E"_qs,
                                  u"ß"_qs,
                                  u"Σίσυφος"_qs,
                                  u"ΣΊΣΥΦΟΣ"_qs,
                                  u"σίσυφος"_qs,
                                  u"İstanbul"_qs,
                                  u"\u01C5"_qs,
                                  u"\u01C6"_qs,
                                  QString::fromUcs4(U"\U00010400"),
                                  QString::fromUcs4(U"\U00010428"),
                                  QString::fromUcs4(U"x\U00010400y"),
                                  u"\uE000"_qs,
                                  u"\uFF21"_qs,
                                  u"\uFF41"_qs,
                                  QString(QChar(0xD800)) + u"x"_qs,
                                  QString(QChar(0xDC00)),
                                  u"Ж"_qs,
                                  u"ж"_qs,
                                  u"日本"_qs,
                                  u""_qs};

TEST(FoldedNames, CompareAndHashAsTheirCaseFoldedFormsDo)
{
    // Runs over ordered pairs, so each two names are compared both ways round and each name also
    // with itself.
    for (const QString& one : kTrickyNames) {
        for (const QString& other : kTrickyNames) {
            const int expected = sign(QString::compare(one.toCaseFolded(), other.toCaseFolded()));
            EXPECT_EQ(sign(compareFolded(one, other)), expected)
                << one.toStdString() << " / " << other.toStdString();
            EXPECT_EQ(sameFolded(one, other), expected == 0);
            // Equal hashes are demanded only of names that fold alike. Different names may
            // collide, so nothing is expected of them.
            if (expected == 0) {
                EXPECT_EQ(foldedHash(one, 7), foldedHash(other, 7));
            }
        }
    }
}

TEST(NameStore, KeepsEveryNameWhateverItsLength)
{
    NameStore store;
    std::vector<std::pair<NameStore::Ref, QString>> names;
    // The lengths lie on both sides of the 15-bit limit, 0x7FFF and 0x8000, and go past 16 bits
    // with 70'000. The short name at the end shows that adding still works after a huge one.
    for (const qsizetype length : {0, 1, 0x7FFF, 0x8000, 70'000, 3}) {
        const QString name(length, QChar(char16_t(u'a' + length % 26)));
        names.emplace_back(store.add(name), name);
    }
    // Enough to fill several blocks.
    for (int number = 0; number < 20'000; ++number) {
        const QString name = u"file %1.bin"_qs.arg(number);
        names.emplace_back(store.add(name), name);
    }
    // Read back only after the last add, so an early reference must still give its name once the
    // store has grown.
    for (const auto& [ref, name] : names)
        ASSERT_EQ(store.view(ref), name);
}

SideEntry entry(const QStringList& parts, bool isFolder = false, qint64 bytes = 0)
{
    return {parts, isFolder, bytes, phone::FileTime(bytes * 10)};
}

/// Lists the paths, each folder before what it holds, as a side does.
void listAll(PairTable& table, Where where, const QStringList& paths)
{
    for (const QString& path : paths) {
        // A trailing slash marks a folder. "Photos/" splits into "Photos" and an empty part, which
        // is dropped below.
        const QStringList parts = path.split(u'/');
        const bool isFolder = path.endsWith(u'/');
        // The path's length serves as its size, so "Photos/IMG_1.JPG" gets 16 bytes and the time
        // 160. A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(table.list(
            where, entry(isFolder ? parts.first(parts.size() - 1) : parts, isFolder, path.size())))
            << path.toStdString();
    }
}

TEST(PairTable, HoldsEachPathOnceWhateverItsCaseOnEachSide)
{
    PairTable table;
    listAll(table, Where::Source, {u"Photos/"_qs, u"Photos/IMG_1.JPG"_qs, u"Photos/b.txt"_qs});
    listAll(table, Where::Target,
            {u"photos/"_qs, u"photos/img_1.jpg"_qs, u"photos/b.txt"_qs, u"photos/c.txt"_qs});
    // Seven listed paths make four pairs, as three of them differ only in case between the sides.
    ASSERT_EQ(table.size(), 4u);

    const PairIndex folder = table.find(kNoPair, u"PHOTOS");
    const PairIndex picture = table.find(folder, u"Img_1.jpg");
    ASSERT_NE(picture, kNoPair);
    EXPECT_EQ(table.parts(picture, Where::Source), (QStringList{u"Photos"_qs, u"IMG_1.JPG"_qs}));
    EXPECT_EQ(table.parts(picture, Where::Target), (QStringList{u"photos"_qs, u"img_1.jpg"_qs}));
    EXPECT_EQ(table.key(picture), keyOf({u"Photos"_qs, u"IMG_1.JPG"_qs}));

    // A name alike on both sides is held once; one on a side alone is the other side's name too.
    const PairIndex text = table.find(folder, u"b.txt");
    // Compares addresses, not text: equal pointers show that both sides view the same stored
    // characters.
    EXPECT_EQ(table.nameView(text, Where::Source).data(),
              table.nameView(text, Where::Target).data());
    const PairIndex onTarget = table.find(folder, u"c.txt");
    EXPECT_TRUE(table[onTarget].on(Where::Target).listed);
    EXPECT_FALSE(table[onTarget].on(Where::Source).listed);
    // The path mixes spellings: the folder as the source wrote it, then the file name known only
    // from the target.
    EXPECT_EQ(table.parts(onTarget, Where::Source), (QStringList{u"Photos"_qs, u"c.txt"_qs}));

    const SideEntry listed = table.entry(picture, Where::Source);
    EXPECT_EQ(listed.bytes, QString(u"Photos/IMG_1.JPG"_qs).size());
    EXPECT_FALSE(listed.isFolder);

    // An entry whose folder the side never listed.
    EXPECT_FALSE(table.list(Where::Source, entry({u"Music"_qs, u"a.mp3"_qs})));
    // The refused entry must not leave its missing folder behind as a pair.
    EXPECT_EQ(table.find(kNoPair, u"Music"), kNoPair);
}

TEST(PairTable, OrdersAndFindsPathsByTheKeysOfTheState)
{
    PairTable table;
    QStringList paths;
    for (const QString& folder : {u"a"_qs, u"a b"_qs, u"Ж"_qs, QString::fromUcs4(U"\U00010400")}) {
        paths << folder + u'/';
        for (const QString& name : kTrickyNames) {
            // A unit that pairs with none comes from no disk: names are read as UTF-8.
            const bool isWhole = QString::fromUtf8(name.toUtf8()) == name;
            // An empty name would only give the folder's own path again, such as "a/".
            if (!name.isEmpty() && isWhole)
                paths << folder + u'/' + name;
        }
        paths << folder + u"/inner/"_qs << folder + u"/inner/x"_qs;
    }
    // The first of names that fold alike takes the pair.
    listAll(table, Where::Source, paths);
    std::vector<QString> keys;
    // Keys are gathered from the table and not from the listed paths, because "a" and "A" in one
    // folder share a pair and would be counted twice.
    for (PairIndex pair = 0; pair < table.size(); ++pair) {
        keys.push_back(keyOf(table.parts(pair, Where::Source)));
        EXPECT_EQ(table.key(pair), keys.back());
    }
    // QString orders by UTF-16 units, so U+10400, which starts with 0xD801, comes before U+E000
    // despite its greater code point. The table's own order must agree.
    std::sort(keys.begin(), keys.end());

    std::vector<QString> ordered;
    for (const PairIndex pair : table.inOrder())
        ordered.push_back(keyOf(table.parts(pair, Where::Source)));
    EXPECT_EQ(ordered, keys);

    for (PairIndex pair = 0; pair < table.size(); ++pair)
        EXPECT_EQ(table.findKey(table.key(pair)), pair) << pair;
    EXPECT_EQ(table.findKey(keyOf({u"a"_qs, u"missing"_qs})), kNoPair);
    // Here the folder is missing while "a" exists at the top, so a match on the last part alone
    // would be wrong.
    EXPECT_EQ(table.findKey(keyOf({u"missing"_qs, u"a"_qs})), kNoPair);
    EXPECT_EQ(table.findKey(keyOf({u"a"_qs, u"inner"_qs, u"x"_qs})),
              table.find(table.find(table.find(kNoPair, u"A"), u"INNER"), u"X"));
}

} // namespace
