// The menu bar's buttons and mnemonics, without opening popups.

#include "skinfixture.h"

#include "ostrel/frame/menubar.h"

#include "platform/resources/menu.h"
#include "support/wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

using namespace ostrel;
using namespace ostreltest;

namespace {

/// Counts the commands that reach it.
class Target : public QWidget
{
public:
    // Raised in event() for each WM_COMMAND, whichever control sent it.
    int commands = 0;

protected:
    // The type is tested first because the cast is valid only for a MessageEvent. The event is
    // counted and still passed on to QWidget.
    bool event(QEvent* event) override
    {
        if (event->type() == platform::MessageEvent::eventType()
            && static_cast<platform::MessageEvent*>(event)->message() == WM_COMMAND)
            ++commands;
        return QWidget::event(event);
    }
};

// Text that cannot be read gives an empty menu, so a mistake in a test's JSON shows as a wrong
// button count.
platform::Menu menuOf(const char* json)
{
    return platform::readMenu(json).value_or(platform::Menu());
}

} // namespace

using MenuBar = SkinTest;

TEST_F(MenuBar, ButtonsStandInMenuOrderAndMnemonicsRepeatInIt)
{
    Target window;
    window.resize(300, 90);
    CZeltMenuBarCtrl bar;
    ASSERT_NE(bar.Create(menuOf(R"({"items": [{"text": "&File", "items": []},
        {"text": "&Fonts", "items": []}, {"text": "View", "items": []}]})"),
                         &window, QPoint(0, 30), &window),
              nullptr);
    ASSERT_EQ(bar.buttonCount(), 3);
    EXPECT_EQ(bar.button(0)->GetHWND()->pos(), QPoint(11, 5));
    // right() is the last pixel inside the button, so a step of 7 leaves 6 free pixels between the
    // two.
    EXPECT_EQ(bar.button(1)->GetHWND()->x(), bar.button(0)->GetHWND()->geometry().right() + 7);
    // View has no ampersand and so no entry. The number beside each letter is the button's index.
    const std::vector<std::pair<QChar, int>> expected{{QLatin1Char('F'), 0}, {QLatin1Char('F'), 1}};
    EXPECT_EQ(bar.accelerators(), expected) << "both, in item order";
    const QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
    // Two buttons share the letter F and the answer is 1. The next test gets 0 where no mnemonic
    // matches.
    EXPECT_EQ(bar.TranslateMenuAccelerator(&altF), 1);

    // Pressing and releasing a bar button opens its popup and sends no command.
    QWidget* view = bar.button(2)->GetHWND();
    // The timer starts before the click, so it can close the popup even if the click does not
    // return while the popup is open. It repeats because a tick may come before there is a popup.
    bool opened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    closer.start(20);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    // Waiting for both conditions makes sure that the popup was seen and that the bar has let go
    // of it.
    ASSERT_TRUE(support::waitUntil([&] { return opened && !bar.openPopup(); }));
    // A command that was posted would arrive only now, so the count is read after this.
    support::processPendingEvents();
    EXPECT_EQ(window.commands, 0);
}

TEST_F(MenuBar, AMenuWithoutItemsOrMnemonicsHasNoButtonsOrAccelerators)
{
    Target window;
    window.resize(300, 90);
    CZeltMenuBarCtrl empty;
    // A menu without items still gives a window, only one with no buttons in it.
    ASSERT_NE(empty.Create(menuOf(R"({"items": []})"), &window, QPoint(0, 30), &window), nullptr);
    EXPECT_EQ(empty.buttonCount(), 0);
    CZeltMenuBarCtrl plain;
    ASSERT_NE(plain.Create(menuOf(R"({"items": [{"text": "File", "items": []}]})"), &window,
                           QPoint(0, 30), &window),
              nullptr);
    EXPECT_TRUE(plain.accelerators().empty());
    const QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(plain.TranslateMenuAccelerator(&altF), 0);
}

TEST_F(MenuBar, OutlivesTheWindowThatHoldsItsShortcuts)
{
    // Held by pointers so that the test picks the order. As plain locals the bar, made last, would
    // be destroyed first.
    auto window = std::make_unique<Target>();
    window->resize(300, 90);
    auto bar = std::make_unique<CZeltMenuBarCtrl>();
    ASSERT_NE(bar->Create(menuOf(R"({"items": [{"text": "&File", "items": []}]})"), window.get(),
                          QPoint(0, 30), window.get()),
              nullptr);
    // Without a registered mnemonic, the window's destruction would take no shortcut with it and
    // the test would show nothing.
    ASSERT_EQ(bar->accelerators().size(), 1u);
    // A dialog's window goes before the frame that made its menu bar.
    window.reset();
    bar.reset();
}
