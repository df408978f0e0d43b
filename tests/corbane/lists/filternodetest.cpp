/*
 * Checks the debug text that dumpTree() logs for a tree of filter nodes, and the row tables that
 * deleteChild() leaves behind. The trees are built by hand, without a filter model, so each
 * fixture has to set sorted and reverse tables that agree with the children it adds. Group nodes
 * get no tables here; the items below them are looked up in the tables of the root. Logged lines
 * reach the tests through one shared list, which the message handler fills while a capture object
 * lives.
 */
#include "corbane/filter/filternode.h"

#include <QLoggingCategory>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList capturedLines;

void captureMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1StringView(context.category) == "kavrel.corbane.filter")
        capturedLines << message;
}

/// Collects the debug lines of the filter nodes while it lives.
class TraceCapture
{
public:
    explicit TraceCapture(bool enabled)
    {
        // The list outlives each capture, so lines from an earlier test have to go first.
        capturedLines.clear();
        QLoggingCategory::setFilterRules(
            QStringLiteral("kavrel.corbane.filter.debug=%1").arg(enabled ? "true" : "false"));
        m_previous = qInstallMessageHandler(captureMessage);
    }
    ~TraceCapture()
    {
        // The handler and the filter rules hold for the whole process, so neither may outlast the
        // capture.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules({});
    }

private:
    QtMessageHandler m_previous = nullptr;
};

/// A group over the source rows "gamma" and "alpha"; "gamma" shows its own two children.
class FilterNodeTree : public testing::Test
{
protected:
    FilterNodeTree()
    {
        for (const char* name : {"alpha", "beta", "gamma"})
            source.appendRow(new QStandardItem(name));
        source.item(2)->appendRow(new QStandardItem("g1"));
        source.item(2)->appendRow(new QStandardItem("g2"));

        group.name = "G";
        group.itemCount = 2;
        // Sorted maps a position to a source row, and reverse is its inverse: position 0 shows row
        // 2, so reverse[2] is 0. Row 1, "beta", is hidden and gets -1.
        root.setSorted({2, 0});
        root.setReverse({1, -1, 0});

        auto groupNode = std::make_unique<CFilterNode>();
        groupNode->setItemGroup(&group);
        auto gamma = std::make_unique<CFilterNode>();
        gamma->addChild(std::make_unique<CFilterNode>());
        gamma->addChild(std::make_unique<CFilterNode>());
        gamma->setIdentityTables();
        groupNode->addChild(std::move(gamma));
        groupNode->addChild(std::make_unique<CFilterNode>());
        root.addChild(std::move(groupNode));
    }

    QStandardItemModel source;
    CFilterModel::ItemGroup group;
    CFilterNode root;
};

TEST_F(FilterNodeTree, DumpShowsEachNodeIndentedWithItsSourceText)
{
    TraceCapture capture(true);
    root.dumpTree(0, {}, &source);

    // Each level adds three spaces. "gamma" is child 0 of the group, and sorted[0] of the root is
    // 2, hence source row 2; "beta" has no node and no line.
    const QStringList expected = {
        R"(   0: group "G", 2 items)",      R"(      0: source row 2 "gamma")",
        R"(         0: source row 0 "g1")", R"(         1: source row 1 "g2")",
        R"(      1: source row 0 "alpha")",
    };
    EXPECT_EQ(capturedLines, expected);
}

TEST_F(FilterNodeTree, DumpIsSilentUnlessItsCategoryIsEnabled)
{
    TraceCapture capture(false);
    root.dumpTree(0, {}, &source);

    EXPECT_TRUE(capturedLines.isEmpty());
}

/// Source rows 3, 0 and 2 shown in this order, source row 1 hidden; row 3 has two children.
/// Grouped, the first group holds row 3 and the second rows 0 and 2.
class FilterNodeRemoval : public testing::Test
{
protected:
    // nodePath leads to the parent of the removed child, row is the child's place in it, and
    // tablesPath leads to the node whose tables are compared afterwards.
    struct Case
    {
        const char* what;
        bool grouped;
        QList<int> nodePath;
        int row;
        QList<int> tablesPath;
        QList<int> sorted;
        QList<int> reverse;
    };

    // Starts from a new tree each time, because a removal changes the tables. The second group
    // begins at position 1, so its child 1 stands at position 1 + 1 = 2, which shows source row 2.
    void build(bool grouped)
    {
        root = std::make_unique<CFilterNode>();
        root->setSorted({3, 0, 2});
        root->setReverse({1, -1, 2, 0});
        first.firstItem = 0;
        first.itemCount = 1;
        second.firstItem = 1;
        second.itemCount = 2;

        auto three = std::make_unique<CFilterNode>();
        three->addChild(std::make_unique<CFilterNode>());
        three->addChild(std::make_unique<CFilterNode>());
        three->setIdentityTables();
        if (!grouped) {
            root->addChild(std::move(three));
            root->addChild(std::make_unique<CFilterNode>());
            root->addChild(std::make_unique<CFilterNode>());
            return;
        }
        auto firstNode = std::make_unique<CFilterNode>();
        firstNode->setItemGroup(&first);
        firstNode->addChild(std::move(three));
        auto secondNode = std::make_unique<CFilterNode>();
        secondNode->setItemGroup(&second);
        secondNode->addChild(std::make_unique<CFilterNode>());
        secondNode->addChild(std::make_unique<CFilterNode>());
        root->addChild(std::move(firstNode));
        root->addChild(std::move(secondNode));
    }

    CFilterNode& nodeAt(const QList<int>& path)
    {
        CFilterNode* node = root.get();
        for (const int row : path)
            node = node->child(row);
        return *node;
    }

    CFilterModel::ItemGroup first;
    CFilterModel::ItemGroup second;
    std::unique_ptr<CFilterNode> root;
};

/// Every shown row maps back to its position, and every other source row is hidden.
void expectInverseTables(const CFilterNode& node)
{
    const QList<int>& sorted = node.sorted();
    const QList<int>& reverse = node.reverse();
    // The default of -2 is neither a position nor the mark of a hidden row, so a source row beyond
    // the end of the table fails too.
    for (int position = 0; position < sorted.size(); ++position)
        EXPECT_EQ(reverse.value(sorted[position], -2), position) << "position " << position;
    // Finds a stale entry for a row that is no longer shown, which the loop above cannot see.
    EXPECT_EQ(reverse.size() - reverse.count(-1), sorted.size());
}

TEST_F(FilterNodeRemoval, TablesStayInverseAndRowsCloseUp)
{
    // Removing an item takes its source row out as well. Position 1 shows row 0, so {3, 0, 2}
    // loses the 0 and the higher rows drop by one to {2, 1}; reverse loses its entry 0 and
    // positions above 1 drop by one, giving {-1, 1, 0}. Removing a group node leaves the tables as
    // they were.
    const QList<Case> cases = {
        {"top-level item", false, {}, 1, {}, {2, 1}, {-1, 1, 0}},
        {"last top-level item", false, {}, 2, {}, {2, 0}, {1, -1, 0}},
        {"item of the first group", true, {0}, 0, {}, {0, 2}, {0, -1, 1}},
        {"item of a later group", true, {1}, 1, {}, {2, 0}, {1, -1, 0}},
        {"group", true, {}, 0, {}, {3, 0, 2}, {1, -1, 2, 0}},
        {"child of an item", false, {0}, 0, {0}, {0}, {0}},
    };
    for (const Case& removal : cases) {
        SCOPED_TRACE(removal.what);
        build(removal.grouped);
        CFilterNode& node = nodeAt(removal.nodePath);
        const int childCount = node.childCount();

        node.deleteChild(removal.row);

        ASSERT_EQ(node.childCount(), childCount - 1);
        for (int row = 0; row < node.childCount(); ++row)
            EXPECT_EQ(node.child(row)->proxyRow(), row);
        const CFilterNode& tables = nodeAt(removal.tablesPath);
        EXPECT_EQ(tables.sorted(), removal.sorted);
        EXPECT_EQ(tables.reverse(), removal.reverse);
        expectInverseTables(tables);
    }
}

} // namespace
