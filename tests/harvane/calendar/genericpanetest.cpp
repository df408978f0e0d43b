// The generic pane and its size grip: collapsing, expanding and swapping the content, one timer
// tick at a time, without a main window.

#include "harvane/widgets/genericpane/genericpane.h"
#include "harvane/calendar/calendar.h"
#include "harvane/widgets/genericpane/genericpanesizegrip.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace harvane;

namespace {

constexpr int kBottom = 300;
constexpr int kExpanded = QellGenericPaneSizeGrip::kExpandedHeight;
constexpr int kCollapsed = 15;

/// A pane inside a window, its bottom edge at `kBottom`.
class GenericPane : public testing::Test
{
protected:
    GenericPane()
        : m_pane(new QellGenericPane(&m_window))
    {
        m_window.resize(400, 400);
        placePane(kExpanded);
        m_window.show();
    }

    void placePane(int height) { m_pane->setGeometry(0, kBottom - height, 150, height); }

    QellGenericPaneSizeGrip* grip() const { return m_pane->sizegrip; }

    /// The pane's heights after each tick of `step` until the animation ends.
    std::vector<int> heightsUntilIdle(void (QellGenericPaneSizeGrip::*step)())
    {
        std::vector<int> heights;
        for (int tick = 0; tick < 100 && m_pane->animating; ++tick) {
            (grip()->*step)();
            EXPECT_EQ(m_pane->geometry().bottom(), kBottom - 1);
            if (heights.empty() || heights.back() != m_pane->height())
                heights.push_back(m_pane->height());
        }
        return heights;
    }

    QWidget m_window;
    QellGenericPane* m_pane;
};

std::vector<int> stepsBetween(int from, int to)
{
    std::vector<int> heights;
    for (int height = from; height != to;) {
        height += std::clamp(to - height, -15, 15);
        heights.push_back(height);
    }
    return heights;
}

} // namespace

TEST_F(GenericPane, CollapsesAndExpandsInStepsOfFifteenKeepingItsBottomEdge)
{
    m_pane->minimised = false;
    grip()->minimisePane();
    EXPECT_TRUE(m_pane->minimised);
    // Nine steps of 15 and one of 10.
    EXPECT_EQ(heightsUntilIdle(&QellGenericPaneSizeGrip::updateSize),
              stepsBetween(kExpanded, kCollapsed));
    EXPECT_EQ(m_pane->height(), kCollapsed);

    grip()->maximisePane();
    EXPECT_FALSE(m_pane->minimised);
    // Refused while the expand runs.
    grip()->minimisePane();
    EXPECT_FALSE(m_pane->minimised);
    EXPECT_EQ(heightsUntilIdle(&QellGenericPaneSizeGrip::updateSize),
              stepsBetween(kCollapsed, kExpanded));
}

TEST_F(GenericPane, TheCalendarButtonSwapsTheCalendarInAtTheLowestPointAndRefreshesIt)
{
    QWidget* placeholder = m_pane->content;
    QSignalSpy refreshes(grip(), &QellGenericPaneSizeGrip::Sig_callRefresh);
    grip()->update(0, nullptr);
    EXPECT_FALSE(m_pane->animating);
    EXPECT_EQ(grip()->calendarContent(), nullptr);

    grip()->update(1, nullptr);
    Calendar* calendar = grip()->calendarContent();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(m_pane->content, calendar);
    EXPECT_EQ(calendar->geometry(), placeholder->geometry());
    EXPECT_EQ(refreshes.size(), 1);
    ASSERT_TRUE(m_pane->animating);
    EXPECT_FALSE(calendar->isVisible());

    // Down to the minimum, where the placeholder goes and the calendar comes, and up again.
    std::vector<int> expected = stepsBetween(kExpanded, kCollapsed);
    const std::vector<int> up = stepsBetween(kCollapsed, kExpanded);
    expected.insert(expected.end(), up.begin(), up.end());
    EXPECT_EQ(heightsUntilIdle(&QellGenericPaneSizeGrip::minMaxUpdate), expected);
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_FALSE(m_pane->minimised);

    // Asked again while it shows: the same calendar goes and comes back, refreshed.
    grip()->update(1, nullptr);
    EXPECT_EQ(grip()->calendarContent(), calendar);
    EXPECT_EQ(refreshes.size(), 2);
    heightsUntilIdle(&QellGenericPaneSizeGrip::minMaxUpdate);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(m_pane->height(), kExpanded);
}

TEST_F(GenericPane, TheCloseButtonCollapsesEvenAPaneMarkedCollapsed)
{
    m_pane->minimised = true;
    grip()->update(3, nullptr);
    EXPECT_TRUE(m_pane->minimised);
    EXPECT_EQ(heightsUntilIdle(&QellGenericPaneSizeGrip::updateSize).back(), kCollapsed);
}

TEST_F(GenericPane, APaneSqueezedToItsMinimumByTheLayoutGrowsBack)
{
    m_pane->minimised = false;
    placePane(kCollapsed);
    EXPECT_FALSE(m_pane->minimised);
    ASSERT_TRUE(m_pane->animating);
    EXPECT_EQ(heightsUntilIdle(&QellGenericPaneSizeGrip::updateSize).back(), kExpanded);
}
