#include "harvane/mainwindow/systemtrayicon.h"
#include "support/wait.h"

#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace harvane;
using namespace std::chrono_literals;
using support::waitUntil;

namespace {

/// Longer than the toolkit waits before it takes in that a window has lost the focus.
constexpr unsigned long kHeldLongerThanTheFocusNews = 300;

/// The tray icon's menu, kept open, and a window that has the focus until it is minimised.
class TrayMenu : public testing::Test
{
protected:
    void SetUp() override
    {
        m_menu.addAction(u"Exit"_qs);
        m_tray.keepMenuOpen(&m_menu);
        m_window.resize(300, 200);
        m_window.show();
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == window(); }));
    }

    QWindow* window() const { return m_window.windowHandle(); }

    /// Minimises the window and, before the toolkit has taken in the lost focus, opens the menu
    /// with a click on the icon, while the launcher is held up as a loaded machine may hold it.
    void openJustAfterMinimising()
    {
        m_window.showMinimized();
        ASSERT_TRUE(waitUntil([&] { return !window()->isExposed(); }));
        m_menu.popup({800, 500});
        QThread::msleep(kHeldLongerThanTheFocusNews);
    }

    static void letTheToolkitCatchUp()
    {
        (void)waitUntil([] { return false; }, 500ms);
    }

    QellSystemTrayIcon m_tray;
    QMenu m_menu;
    QWidget m_window;
};

TEST_F(TrayMenu, StaysOpenWhenItOpensJustAfterTheWindowWithTheFocusWasMinimised)
{
    openJustAfterMinimising();
    const QPoint place = m_menu.pos();
    letTheToolkitCatchUp();
    ASSERT_TRUE(m_menu.isVisible()) << "the menu closed by itself";
    EXPECT_EQ(m_menu.pos(), place);

    QTest::keyClick(&m_menu, Qt::Key_Escape);
    letTheToolkitCatchUp();
    EXPECT_FALSE(m_menu.isVisible()) << "the user's Escape did not close it";
}

} // namespace
