// The tooltip that the controls of one top-level window share.

#include "skinfixture.h"

#include "ostrel/skin/tooltip.h"

#include "support/screenshot.h"
#include "support/wait.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QScreen>

using namespace ostrel;
using namespace ostreltest;

using Tooltips = SkinTest;

TEST_F(Tooltips, ControlsOfOneWindowShareOneTooltipUntilTheLastIsRemoved)
{
    // Two top-level windows, because tooltips are shared by window: the tools of a and b count for
    // root, and c belongs to other. The CZeltTooltip objects are declared after the widgets and so
    // are destroyed before them.
    QWidget root, other;
    QPushButton a(&root), b(&root), c(&other);
    CZeltTooltip ta, tb, tc;
    ta.SetTooltip(&a, QStringLiteral("First"));
    tb.SetTooltip(&b, QStringLiteral("Second"));
    tc.SetTooltip(&c, QStringLiteral("Third"));
    QWidget* shared = CZeltTooltip::tooltipWindow(&root);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(CZeltTooltip::toolCount(&root), 2);
    EXPECT_NE(CZeltTooltip::tooltipWindow(&other), shared);

    ta.SetTooltip(&a, QStringLiteral("First again"));
    EXPECT_EQ(CZeltTooltip::toolCount(&root), 2) << "a new text adds no tool";
    // An empty text already removes the tool, so the call after it asks for a second removal,
    // which must not take b's tool out of the count.
    ta.SetTooltip(&a, QString());
    ta.UnregisterToolWindow(&a);
    EXPECT_EQ(CZeltTooltip::toolCount(&root), 1) << "removed twice, counted once";
    tb.UnregisterToolWindow(&b);
    // With the last tool gone the shared window is gone too, and the lookup gives null.
    EXPECT_EQ(CZeltTooltip::tooltipWindow(&root), nullptr);
}

TEST_F(Tooltips, ShowsTheTextOfItsControlAndDetachesWhenDeleted)
{
    QWidget root;
    QPushButton button(&root);
    root.show();
    {
        // The inner block ends the tooltip's life while the button lives on, which the checks
        // after it need.
        CZeltTooltip tooltip;
        tooltip.SetTooltip(&button, QStringLiteral("Close\nthe window"));
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
        // The help event is sent directly, so the test needs neither a mouse nor the hover delay.
        QCoreApplication::sendEvent(&button, &help);
        QWidget* shown = CZeltTooltip::tooltipWindow(&root);
        ASSERT_TRUE(shown && shown->isVisible());
        support::screenshot(*shown, QStringLiteral("ostrel-tooltip"));
        const QFontMetrics metrics(tooltip.font());
        // Two lines and the margin.
        EXPECT_GE(shown->height() - 20, 2 * metrics.height());
        // The upper bound shows that the line break made two lines and that the text was not
        // wrapped into a third.
        EXPECT_LT(shown->height() - 20, 3 * metrics.height());
        EXPECT_NEAR(shown->width() - 20, metrics.horizontalAdvance(QStringLiteral("the window")), 2)
            << "the longer line";
    }
    EXPECT_EQ(CZeltTooltip::toolCount(&root), 0);
    // The same event once more, now without a tooltip object: the button must no longer reach the
    // deleted one.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&button, &help);
}

TEST_F(Tooltips, NearTheBottomOfTheScreenItOpensAboveTheCursor)
{
    QWidget root;
    QPushButton button(&root);
    CZeltTooltip tooltip;
    tooltip.SetTooltip(&button, QStringLiteral("Low"));
    QWidget window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Ten pixels above the bottom edge leave too little room for a line of text and its margin
    // below the cursor.
    const QPoint low(100, area.bottom() - 10);
    tooltip.OnTTNShow(&window, low);
    // QRect::bottom() is the last row inside the rectangle, so the window ends on the row directly
    // above the cursor.
    EXPECT_EQ(window.geometry().bottom(), low.y() - 1);
    tooltip.OnTTNShow(&window, QPoint(100, 100));
    EXPECT_GT(window.geometry().top(), 100);
}
