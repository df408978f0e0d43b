#pragma once

// The main window of the sync application with a virtual phone: the environment that its tests
// share, and the window opened as the program opens it.

#include "scriptedsheet.h"

#include "quenlo2/environment/environment.h"
#include "quenlo2/main/quenlo2dlg.h"
#include "quenlo2/run/synchhelper.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/registry.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/traybar.h"
#include "support/wait.h"
#include "syncdialogs/base/dialogenvironment.h"
#include "synch/synchfixture.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QDialog>
#include <QLabel>

#include <functional>
#include <memory>
#include <optional>

namespace mainwindowtest {

using namespace quenlo2;

using Dlg = CQuenlo2Dlg;

/// The flags of a tray menu item, greyed or not, or none when the menu lacks it.
inline std::optional<bool> greyed(const Dlg& dialog, std::uint32_t command)
{
    if (!dialog.TrayMenu())
        return std::nullopt;
    for (const platform::MenuItem& item : dialog.TrayMenu()->items.front().items) {
        if (item.id == command)
            return (item.flags & platform::MenuItem::Grayed) != 0;
    }
    return std::nullopt;
}

inline QString textOf(const Dlg& dialog, std::uint32_t id)
{
    auto* label = qobject_cast<QLabel*>(dialog.GetDlgItem(id));
    return label ? label->text() : QString();
}

inline bool enabled(const Dlg& dialog, std::uint32_t id)
{
    QWidget* item = dialog.GetDlgItem(id);
    return item && item->isEnabled();
}

inline void postTray(Dlg& dialog, std::int64_t mouse)
{
    ostrel::postSkinMessage(dialog.window(), Dlg::WM_TRAY_NOTIFY, 0, mouse);
}

class MainWindowEnvironment : public synchtest::SynchTest
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        if (m_withTray) {
            m_tray = std::make_unique<support::TrayBar>();
            ASSERT_TRUE(m_tray->isRunning());
            ASSERT_TRUE(support::waitUntil([] { return Dlg::HasTray(); }));
        }
        syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
        const auto* language = environment.LoadLanguageResources(u"Quenlo2"_qs);
        const auto* theme = environment.LoadThemeLibrary(u"Quenlo2"_qs);
        ASSERT_TRUE(language && theme);
        environment.SetResourceLibraries(language, theme);
        syncdialogs::SetEnvironmentControl(&environment);
        SetPartnershipPages(&m_pages);
        m_pages.pcKey = u"MEMB"_qs;
        environment.SetMessageBoxHook(
            [](QWidget*, const QString&, const QString&, int) { return 1; });
    }

    void TearDown() override
    {
        support::dropWaitingAnswers();
        SetPartnershipPages(nullptr);
        GetEnvironmentControl().SetMessageBoxHook({});
        SynchTest::TearDown();
    }

    /// The window made and shown as DoModal does, with its helpers made as at its first idle
    /// moment.
    void open(Dlg& dialog, bool shown = true)
    {
        ASSERT_TRUE(dialog.Create());
        if (shown)
            dialog.window()->show();
        ostrel::postSkinMessage(dialog.window(), Dlg::WM_CREATE_HELPERS);
        ASSERT_TRUE(support::waitUntil([&] { return dialog.GetSynchHelper() != nullptr; }));
    }

    void setTestingLevel(std::uint32_t level)
    {
        platform::Registry::user().setNumber(GetEnvironmentControl().GetSettingsKey(),
                                             u"TestingLevel"_qs, level);
    }

    ScriptedPages m_pages;
    bool m_withTray = true;
    std::unique_ptr<support::TrayBar> m_tray;
};

class WithoutTray : public MainWindowEnvironment
{
protected:
    void SetUp() override
    {
        m_withTray = false;
        MainWindowEnvironment::SetUp();
    }
};

class MainWindow : public MainWindowEnvironment
{
protected:
    void SetUp() override
    {
        MainWindowEnvironment::SetUp();
        open(m_dialog, !m_hidden);
        ASSERT_TRUE(support::waitUntil([&] { return m_dialog.GetSynchHelper()->IsConnected(); }));
        ASSERT_TRUE(support::waitUntil([&] { return enabled(m_dialog, Dlg::kSynchroniseButton); }));
    }

    /// The in-memory engine is no PC application that a phone lists, so each Synchronise goes
    /// through the wizard again, whose last page asks for the run.
    void makePartnership()
    {
        ASSERT_EQ(m_dialog.GetSynchHelper()->Configure(nullptr, false, false, nullptr), 0);
        m_pages.synchroniseNow = true;
    }

    bool waitForRunEnd()
    {
        return support::waitUntil([&] { return !(m_dialog.m_nState & Dlg::STATE_SYNCHRONISING); });
    }

    void cancelTheQuestionAboutManyDeletions(const std::function<void(QDialog&)>& answer);

    bool m_hidden = false;
    support::VirtualPhone m_phone{{QStringLiteral("--model"), QStringLiteral("KV-500")}};
    Dlg m_dialog{0};
};

class HiddenMainWindow : public MainWindow
{
protected:
    void SetUp() override
    {
        m_hidden = true;
        MainWindow::SetUp();
    }
};

} // namespace mainwindowtest
