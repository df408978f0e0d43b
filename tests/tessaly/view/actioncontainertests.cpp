/*
 * Checks that one command container keeps an action, a button, a plain widget and a shortcut in
 * step and turns their triggers into a single signal. The fixture registers one of each under the
 * same name and counts the signal, so each test changes the container or one object and then looks
 * at the count and at the objects' state.
 */
#include "tessaly/dialogbase/actioncontainer.h"

#include <QAction>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

/// A container with one object of each kind under "Primary".
class Container : public testing::Test
{
protected:
    Container()
    {
        container.SetAction(action, CActionContainer::kPrimary);
        container.SetButton(button, CActionContainer::kPrimary);
        container.SetWidget(separator, CActionContainer::kPrimary);
        container.SetShortcut(shortcut, CActionContainer::kPrimary);
    }

    // The window is declared first because everything else is built with it; it is also destroyed
    // last and deletes its child objects.
    QWidget window;
    CActionContainer container{&window};
    QAction* action = new QAction(&window);
    QPushButton* button = new QPushButton(&window);
    QWidget* separator = new QWidget(&window);
    QShortcut* shortcut = new QShortcut(QKeySequence("Ctrl+J"), &window);
    QSignalSpy activated{&container, &CActionContainer::Activated};
};

} // namespace

TEST_F(Container, EveryTriggerRaisesTheOneSignal)
{
    action->trigger();
    button->click();
    emit shortcut->activated();
    EXPECT_EQ(activated.count(), 3);
}

TEST_F(Container, TriggerRunsOnlyAnAvailableCommand)
{
    // Only this call gets through. The later ones find the container hidden or disabled, so the
    // final count is 1.
    container.Trigger();
    container.SetVisible(false);
    container.Trigger();
    container.SetVisible(true);
    container.SetEnabled(false);
    container.Trigger();
    EXPECT_EQ(activated.count(), 1);

    // What the container leaves to each kind of object.
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(shortcut->isEnabled());
    // A plain widget follows the container's visibility but not its enabled state.
    EXPECT_TRUE(separator->isEnabled());
    container.SetVisible(false);
    EXPECT_FALSE(action->isVisible());
    EXPECT_TRUE(separator->isHidden());
}

TEST_F(Container, ToolTipsReachActionsAndButtonsOnly)
{
    button->setToolTip("Before");
    // A name under which no tip was stored changes nothing.
    container.SetToolTip("Missing", CActionContainer::kAll);
    EXPECT_EQ(button->toolTip(), "Before");

    container.AddToolTip("Open message", CActionContainer::kPrimary);
    container.AddToolTip("Select one message", "Multiselection");
    // The first argument names the stored tip and the second the objects that receive it.
    container.SetToolTip(CActionContainer::kPrimary, CActionContainer::kAll);
    EXPECT_EQ(action->toolTip(), "Open message");
    EXPECT_EQ(button->toolTip(), "Open message");
    EXPECT_TRUE(separator->toolTip().isEmpty());

    container.SetToolTip("Multiselection", CActionContainer::kPrimary);
    EXPECT_EQ(button->toolTip(), "Select one message");
    // Names are matched exactly: the lower-case "all" reaches no object, so the button keeps its
    // tip.
    container.SetToolTip(CActionContainer::kPrimary, "all");
    EXPECT_EQ(button->toolTip(), "Select one message");
}

TEST_F(Container, ReplacingOrClearingATriggerDisconnectsTheOldOne)
{
    auto* second = new QPushButton(&window);
    container.SetButton(second, CActionContainer::kPrimary);
    button->click();
    second->click();
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(container.GetButton(CActionContainer::kPrimary), second);

    container.SetAction(nullptr, CActionContainer::kPrimary);
    action->trigger();
    EXPECT_EQ(activated.count(), 1);
    // Clearing the trigger cuts its connection, but the container still returns the action and
    // still controls whether it is enabled.
    EXPECT_EQ(container.GetAction(CActionContainer::kPrimary), action);
    container.SetEnabled(false);
    EXPECT_FALSE(action->isEnabled());
}
