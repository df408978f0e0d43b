/*
 * Checks what the phone tool bar tells its observers when a view is chosen, and how disabled
 * buttons and the add-on layout affect it. The tests call the click handlers directly and compare
 * the codes that a recording observer collected.
 */
#include "harvane/messagepane/asmsbrowser.h"
#include "harvane/phonepane/observer.h"
#include "harvane/phonepane/phonetoolbar.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace harvane;

namespace {

// Both lists grow together, so an index names the same update in each.
struct RecordingObserver : QellObserver
{
    void update(int action, QWidget* source) override
    {
        actions.append(action);
        sources.append(source);
    }

    QList<int> actions;
    QList<QWidget*> sources;
};

} // namespace

TEST(PhoneToolBar, TellsEachObserverOnceOfTheChosenView)
{
    QellPhoneToolBar bar;
    RecordingObserver first;
    RecordingObserver second;
    bar.attach(&first);
    // The second attach must add nothing, or each click would be recorded twice.
    bar.attach(&first);
    bar.addObserver(&second);
    RecordingObserver never;
    // Detaching an observer that was never attached must leave the others in place.
    bar.detach(&never);

    bar.calButtonClicked();
    bar.msgButtonClicked();
    bar.closeButtonClicked();
    bar.cliButtonClicked();
    EXPECT_EQ(first.actions, (QList<int>{1, 0, 3, 2}));
    EXPECT_EQ(second.actions, first.actions);
    EXPECT_EQ(first.sources.first(), &bar);

    bar.detach(&second);
    bar.msgButtonClicked();
    EXPECT_EQ(second.actions.size(), 4);
    EXPECT_EQ(first.actions.size(), 5);
    EXPECT_EQ(qobject_cast<QellSubject*>(&bar), static_cast<QellSubject*>(&bar));
}

TEST(PhoneToolBar, ADisabledButtonChangesNothing)
{
    QellPhoneToolBar bar;
    RecordingObserver observer;
    bar.attach(&observer);
    bar.enableButtons(false, true);
    EXPECT_FALSE(bar.msgview->isEnabled());
    EXPECT_FALSE(bar.smsbrowser->isEnabled());
    EXPECT_TRUE(bar.calview->isEnabled());
    // A direct call bypasses the button's disabled state, so the handler has to check it itself.
    bar.msgButtonClicked();
    EXPECT_TRUE(observer.actions.isEmpty());

    bar.calButtonClicked();
    EXPECT_EQ(observer.actions, QList<int>{1});
    EXPECT_FALSE(bar.smsbrowser->isEnabled());
    bar.enableButtons();
    EXPECT_TRUE(bar.msgview->isEnabled());
    EXPECT_TRUE(bar.smsbrowser->isEnabled());
}

TEST(PhoneToolBar, MovesUpForTheAddOnLayoutOnly)
{
    QellPhoneToolBar bar;
    bar.move(10, 200);
    bar.moveRequested(false);
    EXPECT_EQ(bar.pos(), QPoint(10, 200));
    bar.moveRequested(true);
    // Repeating the request must not move the bar again: 200 becomes 120 once, not 40.
    bar.moveRequested(true);
    EXPECT_EQ(bar.pos(), QPoint(10, 120));
}
