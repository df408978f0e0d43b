#include "glimmet/frame/mainframe.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/frame/captionbutton.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/resources/menu.h"
#include "support/modal.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "testservices.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace glimmet;

namespace {

constexpr std::uint32_t kInitMenuPopup = 0x0117;
constexpr std::uint32_t kRestore = 0xF120;
constexpr std::uint32_t kSize = 0xF000;
constexpr std::uint32_t kMaximize = 0xF030;
constexpr std::uint32_t kMinimize = 0xF020;
constexpr std::uint32_t kClose = 0xF060;

/// The frame over a view of the main view's size.
class MainFrame : public testing::Test
{
protected:
    void SetUp() override
    {
        auto* view = new QWidget;
        view->setFixedSize(450, 366);
        frame.SetView(view);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    /// The system menu after the frame had its say, as the skinned frame shows it.
    platform::MenuItem shownMenu()
    {
        platform::MenuItem menu = frame.SystemMenu();
        ostrel::sendSkinMessage(&frame, kInitMenuPopup, ostrel::pointerParameter(&menu),
                                std::int64_t(1) << 16);
        return menu;
    }

    static const platform::MenuItem* item(const platform::MenuItem& menu, std::uint32_t id)
    {
        for (const platform::MenuItem& entry : menu.items) {
            if (!entry.isSeparator() && entry.id == id)
                return &entry;
        }
        return nullptr;
    }

    static bool greyed(const platform::MenuItem* entry)
    {
        return entry && (entry->flags & platform::MenuItem::Grayed);
    }

    static bool isDefault(const platform::MenuItem* entry)
    {
        return entry && (entry->flags & platform::MenuItem::Default);
    }

    TestServices services;
    CMainFrame frame{services.Settings()};
};

TEST_F(MainFrame, TheSystemMenuEndsWithTheAboutItemAndNeverOffersSizeOrMaximize)
{
    const platform::MenuItem menu = shownMenu();
    ASSERT_GE(menu.items.size(), 2U);
    const platform::MenuItem& last = menu.items.back();
    EXPECT_EQ(last.id, CMainFrame::kAboutCommand);
    EXPECT_EQ(last.text, services.LoadText(52));
    EXPECT_FALSE(greyed(&last));
    EXPECT_TRUE(menu.items[menu.items.size() - 2].isSeparator());
    EXPECT_TRUE(greyed(item(menu, kSize)));
    EXPECT_TRUE(greyed(item(menu, kMaximize)));
    EXPECT_TRUE(greyed(item(menu, kRestore)));
    EXPECT_FALSE(greyed(item(menu, kMinimize)));
    EXPECT_TRUE(isDefault(item(menu, kClose)));
    EXPECT_FALSE(isDefault(item(menu, kRestore)));
}

TEST_F(MainFrame, AMinimisedWindowOffersRestoreAsTheDefault)
{
    frame.showMinimized();
    ASSERT_TRUE(support::waitUntil([&] { return frame.isMinimized(); }));
    const platform::MenuItem menu = shownMenu();
    EXPECT_FALSE(greyed(item(menu, kRestore)));
    EXPECT_TRUE(isDefault(item(menu, kRestore)));
    EXPECT_FALSE(isDefault(item(menu, kClose)));
    EXPECT_TRUE(greyed(item(menu, kMinimize)));
    EXPECT_TRUE(greyed(item(menu, kSize)));
}

TEST_F(MainFrame, TheAboutItemOpensTheAboutBox)
{
    support::screenshot(frame, u"glimmet-frame"_qs);
    QString caption;
    QSize captionIcon;
    support::whenModal([&](QDialog& box) {
        caption = box.windowTitle();
        if (const QWidget* icon =
                ostrel::dialogItem(&box, ostrel::CZeltCaptionButtonCtrl::kAppIconCommand))
            captionIcon = icon->size();
        support::screenshot(box, u"glimmet-about"_qs);
        box.reject();
    });
    ostrel::sendSkinMessage(&frame, ostrel::WM_SYSCOMMAND, CMainFrame::kAboutCommand);
    EXPECT_EQ(caption, services.LoadText(55));
    // The program's picture is the launcher's 48-pixel one; the caption shows it at its own size.
    EXPECT_EQ(captionIcon, QSize(16, 16));
}

} // namespace
