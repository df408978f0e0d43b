// The filter model's order of texts, against comparing the texts themselves, for texts that differ
// in every way a collator weighs.

#include "itemtable.h"
#include "support/printers.h"

#include <QCollator>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Accents, ligatures, digits, blanks, punctuation and several scripts. Some pieces spell the same
// letter in two ways, such as the precomposed and the combining acute a, so a collator may find
// different strings equal.
const QStringList kPieces = {
    "a",
    "A",
    "á",
    "Á",
    "ä",
    "Ä",
    "å",
    "Å",
    "ö",
    "ø",
    "æ",
    "ß",
    "ss",
    "e",
    "é",
    "É",
    "ê",
    "z",
    "Z",
    "w",
    "v",
    "th",
    "þ",
    "ð",
    "ĳ",
    "ch",
    "ll",
    "ñ",
    "1",
    "2",
    "10",
    "09",
    "٣",
    " ",
    "  ",
    "\t",
    "\u00a0",
    "-",
    "_",
    ".",
    "'",
    ",",
    "!",
    "+",
    "€",
    "¼",
    "中",
    "文",
    "日本",
    "한",
    "ア",
    "あ",
    "a\u0301",
    "a\u0323\u0302",
    "a\u0302\u0323",
    "ﬁ",
    "Ω",
    "ω",
    "𐐀",
    "𐐨",
    "𝔄",
    "Straße",
};

/// Random strings of pieces, some behind a long common prefix, some empty and
/// some repeated.
QStringList variedTexts()
{
    // The fixed seed gives the same texts in each run, so a reported row can be found again.
    QRandomGenerator random(19);
    // Three of the five entries are empty, so about three texts in five have no prefix.
    const QStringList prefixes = {"", "", "", "The quick brown fox jumps ", "Ärger über Öl "};
    QStringList texts = {"", "", " "};
    for (int i = 0; i < 3000; ++i) {
        QString text = prefixes[random.bounded(prefixes.size())];
        // The count runs from 0 to 6; with 0 the text is its prefix alone, or empty.
        for (int count = random.bounded(7); count > 0; --count)
            text += kPieces[random.bounded(kPieces.size())];
        texts << text;
        if (random.bounded(20) == 0)
            texts << text;
    }
    return texts;
}

QStringList sortedByModel(const QStringList& texts)
{
    ItemTable source(texts);
    CFilterModel model;
    model.setSourceModel(&source);
    model.sort(ItemTable::Name);
    QStringList sorted;
    for (int row = 0; row < model.rowCount(); ++row)
        sorted << model.index(row, ItemTable::Name).data().toString();
    return sorted;
}

// Stable sorting keeps texts that compare equal in their input order, so the model must keep them
// in source order too.
QStringList sortedByComparing(QStringList texts, bool hasAlphabet)
{
    // A default collator takes the default locale as it is now, so the caller has to set that
    // first.
    const QCollator collator;
    std::ranges::stable_sort(texts, [&](const QString& left, const QString& right) {
        if (hasAlphabet)
            return collator.compare(left, right) < 0;
        return left.compare(right, Qt::CaseInsensitive) < 0;
    });
    return texts;
}

/// Where the two lists part, or nothing when they are equal.
QString firstDifference(const QStringList& actual, const QStringList& expected)
{
    // The common length is compared first: {"a", "b"} against {"a", "c"} gives row 1, and {"a"}
    // against {"a", "b"} gives "lengths differ".
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (actual[i] != expected[i])
            return QString("row %1: \"%2\", expected \"%3\"").arg(i).arg(actual[i], expected[i]);
    }
    return actual.size() == expected.size() ? QString() : QString("lengths differ");
}

TEST(TextSort, OrdersTextsExactlyAsComparingThemInEachLocale)
{
    const QStringList texts = variedTexts();
    for (const char* name : {"C", "en_US", "de_DE", "sv_SE"}) {
        QLocale::setDefault(QLocale(name));
        // In the C locale the model is held to a plain comparison that ignores case instead of a
        // collator.
        const bool hasAlphabet = QLocale().language() != QLocale::C;
        EXPECT_EQ(firstDifference(sortedByModel(texts), sortedByComparing(texts, hasAlphabet)), "")
            << name;
    }
    // The default locale is shared by the whole process, so it must not stay at the last one
    // tried.
    QLocale::setDefault(QLocale::system());
}

} // namespace
