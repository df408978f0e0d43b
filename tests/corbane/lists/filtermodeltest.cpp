/*
 * Checks CFilterModel, the proxy that sorts, filters and groups a source table, mostly by
 * comparing its whole outline as one string such as "A[a b] Other[1x]". In that string a heading
 * is followed by its rows in brackets, and an ungrouped model is just the row names. Each fixture
 * test also runs under Qt's model tester, which aborts when the fixture's model breaks the rules
 * for its signals and indexes. Text and group filters take effect later through the event loop, so
 * a test either waits or applies them itself. The last part makes random changes and compares the
 * model with a plain recomputation.
 */
#include "itemtable.h"
#include "support/printers.h"
#include "support/wait.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

/// Qt's model tester allows the root no flags but "drop enabled", and children only in column 0.
class TestableModel : public CFilterModel
{
public:
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? CFilterModel::flags(index) : Qt::NoItemFlags;
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.column() > 0 ? 0 : CFilterModel::rowCount(parent);
    }
};

class FilterModel : public testing::Test
{
protected:
    // Collation depends on the default locale, so it is fixed for each test and set back to the
    // system's afterwards.
    struct EnglishLocale
    {
        EnglishLocale() { QLocale::setDefault(QLocale("en_GB")); }
        ~EnglishLocale() { QLocale::setDefault(QLocale::system()); }
    };

    FilterModel()
    {
        // With a fixed day, the date groups do not depend on when the tests run.
        model.setTodayProvider([] { return kToday; });
        model.setSourceModel(&source);
    }

    void addItems(const QStringList& names)
    {
        for (const QString& name : names)
            source.addItem(name);
    }

    void groupBy(int column, Qt::SortOrder order = Qt::AscendingOrder)
    {
        // Groups are formed from the column sorted by, so the column is chosen first.
        model.sort(column, order);
        model.enableGrouping(true);
    }

    void filterNow(const QString& text)
    {
        model.setFilterString(text);
        // Setting the string only schedules the filter. This call applies it at once and spares
        // the test a wait.
        model.onFilterContent();
    }

    // Declared first, so the English locale is in force before the model is built and until after
    // it is gone.
    EnglishLocale locale;
    ItemTable source;
    TestableModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(FilterModel, SortsByTheTypeOfTheValue)
{
    addItems({"a", "b", "c"});
    // Plain ints are ordered as text, so 10 and 100 come before 9, while unsigned 64-bit numbers
    // and doubles go by value. A missing date comes before all others, even one before 1970. Text
    // ignores case and follows the language, so "émile" stands between "adam" and "Zoe".
    const std::pair<QVariantList, const char*> cases[] = {
        {{10, 9, 100}, "a c b"},
        {{10ull, 9ull, 100ull}, "b a c"},
        {{0.5, -2.0, -10.0}, "c b a"},
        {{kToday, QDate(), kToday.addDays(-1)}, "b c a"},
        {{kToday.startOfDay(), QVariant(), QDate(1960, 1, 1).startOfDay()}, "b c a"},
        {{"Zoe", "émile", "adam"}, "c b a"},
    };
    for (const auto& [values, expected] : cases) {
        for (int row = 0; row < values.size(); ++row)
            source.setValue(row, ItemTable::Size, values[row]);
        // Column and order are the same in each round, and the call must sort the new values all
        // the same.
        model.sort(ItemTable::Size);
        EXPECT_EQ(outline(model), expected);
    }
}

TEST_F(FilterModel, IgnoresCaseInTheCLocaleAndReversesEqualRows)
{
    // Comparing by character codes, as is usual in the C locale, would give "B Z a b". Names that
    // differ only in case count as equal and keep the source's order. Descending is the exact
    // reverse, so there "B" comes before "b".
    QLocale::setDefault(QLocale::c());
    addItems({"Z", "b", "B", "a"});
    model.sort(ItemTable::Name);
    EXPECT_EQ(outline(model), "a b B Z");
    model.sort(ItemTable::Name, Qt::DescendingOrder);
    EXPECT_EQ(outline(model), "Z B b a");
}

TEST_F(FilterModel, SubclassDecidesOrderAndVisibility)
{
    struct Custom : CFilterModel
    {
        bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
        {
            // Swapping the arguments reverses the order. checkFilter gets rows of the source, so
            // row 1 is "b" wherever sorting would have put it.
            return CFilterModel::lessThan(right, left);
        }
        bool checkFilter(int row, int column) override
        {
            return row != 1 && CFilterModel::checkFilter(row, column);
        }
    } custom;
    addItems({"a", "b", "c"});
    custom.setSourceModel(&source);
    custom.sort(0);
    EXPECT_EQ(outline(custom), "c a");
}

TEST_F(FilterModel, SmallLetterGroupsCombineOnlyInARebuild)
{
    addItems({"1x", "a", "b", "c1", "c2", "d"});
    groupBy(ItemTable::Name);
    // Neighbouring letters with few names share a heading, and names that start with a digit go to
    // Other.
    EXPECT_EQ(outline(model), "A - C[a b c1 c2] D[d] Other[1x]");
    addItems({"e", "ab"});
    // Inserted rows leave the existing headings alone: "ab" goes to the end of the range that
    // covers A, out of order, and "e" gets a new heading. Only the sort below builds the groups
    // afresh, and the ranges then come out differently.
    EXPECT_EQ(outline(model), "A - C[a b c1 c2 ab] D[d] E[e] Other[1x]");
    model.sort(ItemTable::Name, Qt::DescendingOrder);
    EXPECT_EQ(outline(model), "Other[1x] E[e] C - D[d c2 c1] A - B[b ab a]");
}

TEST_F(FilterModel, InterleavedInitialsStayUnderTheirOwnHeading)
{
    addItems({"Ea", "Eb", "Ec", "Éd", "Ee", "Éf"});
    groupBy(ItemTable::Name);
    // In sorted order "Éd" falls between "Ec" and "Ee". Starting a new group at each change of
    // letter would give E and É twice, so the rows are collected by heading.
    EXPECT_EQ(outline(model), "E[Ea Eb Ec Ee] É[Éd Éf]");
}

TEST_F(FilterModel, GroupsDatesByTheCalendar)
{
    for (const int daysAgo : {-3, 1, 2, 3, 9, 10})
        source.addItem(QString::number(daysAgo), daysAgo);
    groupBy(ItemTable::Date, Qt::DescendingOrder);
    // The week starts two days before the fixed day, so 3 to 9 days ago is last week. A date in
    // the future counts as Newer.
    EXPECT_EQ(outline(model), "Newer[-3] This week[1 2] Last week[3 9] Older[10]");
    source.addItem("0");
    EXPECT_EQ(outline(model), "Newer[-3] Today[0] This week[1 2] Last week[3 9] Older[10]");
    // Source row 2 is the item from two days ago. While it was there, yesterday's item stood with
    // it under "This week". Once it is gone and the groups are rebuilt, yesterday's item gets a
    // heading of its own.
    source.removeRow(2);
    model.onResetFilterModel();
    EXPECT_EQ(outline(model), "Newer[-3] Today[0] Yesterday[1] Last week[3 9] Older[10]");
}

TEST_F(FilterModel, SizesAreGroupedShownAndSearchedAsTheUserSeesThem)
{
    // The sizes lie on the limits: 32768 is 32 kB, the first Small size, and 5242880 is 5 MB, the
    // first Very large one.
    source.addItem("tiny", 0, 1023);
    source.addItem("small", 0, 32768);
    source.addItem("huge", 0, 5242880);
    groupBy(ItemTable::Size);
    EXPECT_EQ(outline(model), "Very small[tiny] Small[small] Very large[huge]");
    const auto sizeIn = [&](int group) {
        return model.index(0, ItemTable::Size, model.index(group, 0));
    };
    EXPECT_EQ(sizeIn(0).data().toString(), "1023 B");
    EXPECT_EQ(sizeIn(1).data().toString(), "32.00 kB");
    EXPECT_EQ(sizeIn(2).data().toString(), "5.00 MB");
    EXPECT_FALSE(sizeIn(0).data(Qt::ToolTipRole).isValid());

    QSignalSpy filtered(&model, &CFilterModel::Sig_contentFiltered);
    // The search looks at the text shown, not at the number of bytes, and ignores case, so "kb"
    // finds "32.00 kB". The old rows stay until the filter has run, which the signal reports.
    model.setFilterString("kb");
    EXPECT_EQ(model.rowCount(), 3);
    ASSERT_TRUE(support::waitUntil([&] { return !filtered.isEmpty(); }));
    EXPECT_EQ(outline(model), "Small[small]");
}

TEST_F(FilterModel, GroupFiltersAddUpInAColumnAndNarrowAcrossColumns)
{
    source.addItem("a", 0, 1);
    source.addItem("b", 30, 1);
    source.addItem("c", 0, 40'000);
    source.addItem("d", 0, 200'000);
    const auto sizes = model.groupsForColumn(ItemTable::Size);
    // Very small or Small takes in a, b and c, since filters on one column add up. The size groups
    // on offer remain three, because the filter does not reduce the choice itself.
    model.addGroupFilter(sizes[0]);
    model.addGroupFilter(sizes[1]);
    support::processPendingEvents();
    EXPECT_EQ(outline(model), "a b c");
    EXPECT_EQ(model.groupsForColumn(ItemTable::Size).size(), 3);

    // The last date group is today's, as the groups run from old to new. Both columns must agree,
    // which drops b for its date and d for its size.
    model.addGroupFilter(model.groupsForColumn(ItemTable::Date).last());
    support::processPendingEvents();
    EXPECT_EQ(outline(model), "a c");

    // Names must match exactly, so "A" does not find "a". The list replaces the group filters: b
    // and d appear although those had hidden them, and clearing the list brings back all four
    // rows.
    model.addItemFilter({"b", "d", "A"});
    EXPECT_EQ(outline(model), "b d");
    model.clearItemFilter();
    EXPECT_EQ(outline(model), "a b c d");
}

TEST_F(FilterModel, RemovingTheLastRowOfAFilteredGroupShowsEverythingAgain)
{
    source.addItem("a", 0, 1);
    source.addItem("b", 0, 40'000);
    groupBy(ItemTable::Size);
    model.addGroupFilter(model.groupsForColumn(ItemTable::Size).first());
    support::processPendingEvents();
    source.removeRow(0);
    // The view is empty at first, because the filter still asks for a group that no longer exists.
    // It is dropped when the events are processed, and the hidden row appears.
    EXPECT_EQ(model.rowCount(), 0);
    support::processPendingEvents();
    EXPECT_EQ(outline(model), "Small[b]");
}

TEST_F(FilterModel, AnIndexOnARemovedRowGoesAndOneBelowFollowsItsItem)
{
    // A row of the top level or of a group.
    const auto find = [](const QAbstractItemModel& proxy, const QString& text) {
        // Searches headings and ungrouped rows first and then one level below. An unknown text
        // gives an invalid index, which is how "Yesterday" comes out when there are no groups.
        for (int row = 0; row < proxy.rowCount(); ++row) {
            const QModelIndex top = proxy.index(row, 0);
            if (top.data().toString() == text)
                return QPersistentModelIndex(top);
            for (int child = 0; child < proxy.rowCount(top); ++child) {
                if (proxy.index(child, 0, top).data().toString() == text)
                    return QPersistentModelIndex(proxy.index(child, 0, top));
            }
        }
        return QPersistentModelIndex();
    };
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "grouped" : "flat");
        ItemTable table;
        table.addItem("a", 0);
        table.addItem("b", 0);
        table.addItem("c", 1);
        table.addItem("d", 30);
        TestableModel proxy;
        proxy.setTodayProvider([] { return kToday; });
        proxy.setSourceModel(&table);
        proxy.sort(ItemTable::Date);
        proxy.enableGrouping(grouped);
        const QPersistentModelIndex removed = find(proxy, "b");
        const QPersistentModelIndex below = find(proxy, "d");
        const QPersistentModelIndex emptiedGroup = find(proxy, "Yesterday");
        const QPersistentModelIndex keptGroup = find(proxy, "Older");
        ASSERT_TRUE(removed.isValid() && below.isValid());
        ASSERT_EQ(emptiedGroup.isValid(), grouped);

        // This takes b and c. Today's group still has a, yesterday's is left empty and must
        // vanish, and d moves from source row 3 to row 1 while its index in the proxy has to
        // follow.
        table.removeRows(1, 2);
        EXPECT_FALSE(removed.isValid());
        EXPECT_EQ(below.data().toString(), "d");
        EXPECT_EQ(proxy.mapToSource(below).row(), 1);
        EXPECT_FALSE(emptiedGroup.isValid());
        if (grouped) {
            EXPECT_EQ(keptGroup.data().toString(), "Older");
            EXPECT_EQ(below.parent(), QModelIndex(keptGroup));
        }
    }
}

TEST_F(FilterModel, RowsLeftReadTheirOwnItemsOnceTheRemovalIsAnnounced)
{
    // The source removes its rows only after the proxy has announced theirs.
    addItems({"d", "a", "c", "b"});
    model.sort(ItemTable::Name);
    QString seen;
    // At this moment the source still has all four rows, and b is still its row 3. A proxy that
    // had already renumbered b to row 1 would read "a" here.
    QObject::connect(&model, &CFilterModel::rowsRemoved, &model, [&] { seen = outline(model); });

    source.removeRows(1, 2);

    EXPECT_EQ(seen, "b d");
    EXPECT_EQ(outline(model), "b d");
}

TEST_F(FilterModel, AnEditIsAnnouncedForTheItemUnderItsGroup)
{
    addItems({"a1", "a2", "a3", "b"});
    groupBy(ItemTable::Name);
    // A heading has no item behind it and cannot be edited.
    EXPECT_FALSE(model.setData(model.index(0, 0), "x"));

    QSignalSpy changed(&model, &CFilterModel::dataChanged);
    source.setData(source.index(3, 0), "two\r\nlines");
    ASSERT_EQ(changed.size(), 1);
    const QModelIndex index = changed[0][0].toModelIndex();
    // The item stays in the second group although its name now starts with another letter, since
    // an edit does not regroup. The line break is shown as a single space.
    EXPECT_EQ(index.parent(), model.index(1, 0));
    EXPECT_EQ(index.data().toString(), "two lines");
}

TEST_F(FilterModel, FollowsChildRowsAlsoOfHiddenItems)
{
    addItems({"shown", "hidden"});
    source.item(0)->appendRows({new QStandardItem("z"), new QStandardItem("y")});
    filterNow("shown");
    // The child "y" is shown although the filter text is not in it, because its parent matches.
    // Its row goes from 1 to 2 and back as "x" is inserted and "z" removed, and the index must
    // follow.
    const QPersistentModelIndex child = model.index(1, 0, model.index(0, 0));

    // The parent of this row is filtered out, so the proxy has nowhere to show it and must pass
    // over the change.
    source.item(1)->appendRow(new QStandardItem("secret"));
    source.item(0)->insertRow(0, new QStandardItem("x"));
    source.item(0)->removeRow(1);
    EXPECT_EQ(outline(model), "shown[x y]");
    EXPECT_EQ(child.data().toString(), "y");
    EXPECT_FALSE(model.removeRow(0));
}

TEST_F(FilterModel, ShowsOnlyTheRowsOfItsPresentSource)
{
    addItems({"c", "b", "a"});
    model.sort(ItemTable::Name);
    auto shorter = std::make_unique<ItemTable>(QStringList{"x"});
    model.setSourceModel(shorter.get());
    // The former source still exists and still reports its changes, and the proxy must no longer
    // listen.
    source.addItem("d");
    EXPECT_EQ(outline(model), "x");
    // Destroying the present source empties the proxy instead of leaving rows that point into it.
    shorter.reset();
    EXPECT_EQ(model.rowCount(), 0);
}

/// Random changes, checked against a plain recomputation.
class FilterModelSeries : public FilterModel
{
protected:
    QString randomName()
    {
        // Both cases, accented letters and a digit, to bring about equal names, neighbouring
        // headings and Other.
        const QString initials = "AaÁEÉéZ1";
        return initials[random.bounded(initials.size())] + QString::number(random.bounded(1000));
    }

    void changeSource()
    {
        // The table always has at least one row, since the kept one is never removed, so bounded()
        // gets a limit above zero.
        const int row = random.bounded(source.rowCount());
        switch (random.bounded(5)) {
        case 0:
            // Takes one to three rows. The removal is skipped when the block would run past the
            // end or contain the kept row.
            if (const int count = random.bounded(1, 4);
                row + count <= source.rowCount()
                && (kept.row() < row || kept.row() >= row + count)) {
                source.removeRows(row, count);
            }
            break;
        case 1:
            source.setValue(row, ItemTable::Size, qulonglong(1) << random.bounded(25));
            // A changed value does not move its row to another group by itself, so without the
            // reset the row could stand under the wrong heading.
            model.onResetFilterModel();
            break;
        case 2:
            source.sort(random.bounded(3));
            break;
        // Two of the five numbers lead here, so inserting is twice as likely as each other change
        // and the table tends to grow.
        default:
            source.insertItem(row, randomName(), random.bounded(20), 1ull << random.bounded(25));
        }
    }

    bool isBefore(int left, int right) const
    {
        const QVariant a = source.index(left, model.sortColumn()).data(SortValueRole);
        const QVariant b = source.index(right, model.sortColumn()).data(SortValueRole);
        if (model.sortColumn() != ItemTable::Name)
            return QVariant::compare(a, b) == QPartialOrdering::Less;
        return QCollator().compare(a.toString(), b.toString()) < 0;
    }

    QList<int> expectedRows() const
    {
        QList<int> rows;
        for (int row = 0; row < source.rowCount(); ++row) {
            if (source.item(row)->text().contains(text, Qt::CaseInsensitive))
                rows << row;
        }
        // Equal rows keep the source's order and are then reversed with the rest, which is the
        // order the model itself gives when descending.
        std::ranges::stable_sort(rows, [this](int a, int b) { return isBefore(a, b); });
        if (model.getSortOrder() == Qt::DescendingOrder)
            std::ranges::reverse(rows);
        return rows;
    }

    QList<int> rowsBelow(const QModelIndex& parent) const
    {
        QList<int> rows;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            // Mapping to the source and back must lead to the same index, for each row and under
            // each heading.
            EXPECT_EQ(model.mapFromSource(model.mapToSource(index)), index);
            rows << model.mapToSource(index).row();
        }
        return rows;
    }

    bool takes(const QString& group, int row) const
    {
        const QVariant value = source.index(row, model.sortColumn()).data(SortValueRole);
        if (model.sortColumn() == ItemTable::Name) {
            const QString letter = value.toString().first(1).toUpper();
            if (group == "Other" || letter == "1")
                return group == "Other" && letter == "1";
            // Works for a range and for a single letter: "A - C" is checked against A and C, and
            // "E" against E twice.
            return QCollator().compare(letter, group.first(1)) >= 0
                   && QCollator().compare(letter, group.last(1)) <= 0;
        }
        // Ages in days, and sizes in kilobytes.
        static const QMap<QString, std::pair<qint64, qint64>> ranges{
            {"Today", {0, 0}},       {"Yesterday", {1, 1}},
            {"This week", {1, 2}},   {"Last week", {3, 9}},
            {"Older", {10, 99}},     {"Very small", {0, 31}},
            {"Small", {32, 127}},    {"Medium", {128, 1023}},
            {"Large", {1024, 5119}}, {"Very large", {5120, 99999}}};
        const qint64 amount = model.sortColumn() == ItemTable::Date ? value.toDate().daysTo(kToday)
                                                                    : value.toLongLong() / 1024;
        return amount >= ranges[group].first && amount <= ranges[group].second;
    }

    // Each row must stand under a heading that fits it, and all sections together must hold
    // exactly the expected rows, none missing or doubled. The order within the sections is
    // compared only after a sort or a regrouping, since inserted rows do not go to their sorted
    // place. An assertion here leaves only this method, so the caller has to look for failures
    // itself.
    void check(bool isSorted) const
    {
        const QList<int> expected = expectedRows();
        QList<QList<int>> sections;
        if (!model.isGrouped())
            sections << rowsBelow({});
        for (int group = 0; model.isGrouped() && group < model.rowCount(); ++group) {
            sections << rowsBelow(model.index(group, 0));
            for (const int row : sections.last())
                ASSERT_TRUE(takes(model.index(group, 0).data().toString(), row));
        }

        QList<int> shown;
        for (const QList<int>& section : sections) {
            QList<int> inOrder = expected;
            // Leaves the section's rows in the order of the full list, for comparison with what
            // the model shows.
            inOrder.removeIf([&](int row) { return !section.contains(row); });
            ASSERT_TRUE(!isSorted || section == inOrder);
            shown << section;
        }
        ASSERT_TRUE(std::ranges::is_permutation(shown, expected));
    }

    // The seed is fixed, so each run makes the same changes and a failing step can be repeated.
    QRandomGenerator random{2024};
    QString text;
    QPersistentModelIndex kept;
};

TEST_F(FilterModelSeries, AlwaysShowsWhatARecomputationWould)
{
    // The name contains 1, 2 and 3, so it passes each filter text used below, and its index in the
    // proxy has to stay valid through all steps.
    source.addItem("Kept 123");
    kept = source.index(0, 0);
    // The recomputation looks for the text in the names alone, so the model must not search dates
    // and sizes either.
    model.setFilteredColumns({ItemTable::Name});
    const QPersistentModelIndex keptInProxy = model.index(0, 0);

    for (int step = 0; step < 200 && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        changeSource();
        check(false);
        // Half of the numbers lead to no action, so several source changes can pile up before the
        // next sort or regrouping.
        if (const int action = random.bounded(6); action == 0) {
            text = QStringList{"", "", "1", "2", "3"}[random.bounded(5)];
            filterNow(text);
            check(false);
        } else if (action == 1) {
            model.sort(random.bounded(3), Qt::SortOrder(random.bounded(2)));
            check(true);
        } else if (action == 2) {
            model.enableGrouping(random.bounded(3) > 0);
            check(true);
        }
        ASSERT_EQ(keptInProxy.data().toString(), "Kept 123");
    }
}

} // namespace
