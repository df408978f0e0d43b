/*
 * Checks free helper functions by calling them with literal input and comparing results. The table
 * test settles which of three location values wins, the others cover text ends, picture scaling
 * and a font lookup. Just the last test changes application state, by setting the Fusion style.
 */
#include "rostik/common/helpers.h"
#include "support/printers.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

TEST(Helpers, PreferTheGeneralThenTheHomeThenTheBusinessValue)
{
    struct Case
    {
        QString home, business, general, value;
        int kind;
    };
    const Case cases[] = {
        {{}, {}, {}, {}, rostik::kGeneralLocation},
        {u"h"_qs, u"b"_qs, u"g"_qs, u"g"_qs, rostik::kGeneralLocation},
        {u"h"_qs, u"b"_qs, {}, u"h"_qs, rostik::kHomeLocation},
        {{}, u"b"_qs, {}, u"b"_qs, rostik::kBusinessLocation},
    };
    for (const Case& each : cases) {
        // Reset in each round, so a kind left over from the previous case cannot satisfy the
        // check.
        int kind = 0;
        EXPECT_EQ(rostik::preferredValue(each.home, each.business, each.general, &kind),
                  each.value);
        EXPECT_EQ(kind, each.kind);
    }
}

TEST(Helpers, TrimAndStripTheEndsOfTexts)
{
    QString text = u"a b \t"_qs;
    rostik::trimTrailingSpaces(text);
    EXPECT_EQ(text, u"a b"_qs);
    QString blanks = u"   "_qs;
    rostik::trimTrailingSpaces(blanks);
    EXPECT_TRUE(blanks.isEmpty());

    EXPECT_EQ(rostik::stripLabelColon(u"Notes:"_qs), u"Notes"_qs);
    EXPECT_EQ(rostik::stripLabelColon(u"メモ\uFF1A"_qs), u"メモ"_qs);
    EXPECT_EQ(rostik::stripLabelColon(u"Home postal/ZIP code"_qs), u"Home postal/ZIP code"_qs);
}

TEST(Helpers, FitPicturesIntoTheirBoxAndFallBackToABoldFont)
{
    QPixmap wide(400, 300);
    wide.fill(Qt::red);
    // The smaller ratio wins: 80/400 = 0.2 against 96/300 = 0.32, so 300 * 0.2 gives a height of
    // 60.
    EXPECT_EQ(rostik::scaledPixmap(wide, 80, 96).size(), QSize(80, 60));
    QPixmap tall(100, 400);
    tall.fill(Qt::red);
    // Here the height limits: 96/400 = 0.24, and 100 * 0.24 gives 24.
    EXPECT_EQ(rostik::scaledPixmap(tall, 80, 96).size(), QSize(24, 96));

    QApplication::setStyle(u"Fusion"_qs);
    // Fusion does not know a hint one past SH_CustomBase, which forces the fallback.
    EXPECT_TRUE(rostik::styleFont(int(QStyle::SH_CustomBase) + 1).bold());
}

} // namespace
