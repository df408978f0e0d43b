#include "corbane/filter/filternode.h"

#include <QLoggingCategory>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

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
        capturedLines.clear();
        QLoggingCategory::setFilterRules(
            QStringLiteral("kavrel.corbane.filter.debug=%1").arg(enabled ? "true" : "false"));
        m_previous = qInstallMessageHandler(captureMessage);
    }
    ~TraceCapture()
    {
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
        root.setTables({2, 0}, 3);

        auto groupNode = std::make_unique<CFilterNode>(0);
        groupNode->setItemGroup(&group);
        auto gamma = std::make_unique<CFilterNode>(1);
        gamma->addChild(std::make_unique<CFilterNode>(2));
        gamma->addChild(std::make_unique<CFilterNode>(3));
        gamma->setIdentityTables();
        groupNode->addChild(std::move(gamma));
        groupNode->addChild(std::make_unique<CFilterNode>(4));
        root.addChild(std::move(groupNode));
    }

    QStandardItemModel source;
    CFilterModel::ItemGroup group;
    CFilterNode root{-1};
};

TEST_F(FilterNodeTree, DumpShowsEachNodeIndentedWithItsSourceText)
{
    TraceCapture capture(true);
    root.dumpTree(0, {}, &source);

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

} // namespace
