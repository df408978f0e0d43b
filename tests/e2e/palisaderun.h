#pragma once

#include "palisade/palisadeprogram.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QJsonArray>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

/// The whole workspace with its three views, started as a user starts it, around a virtual phone
/// that it finds plugged in, and driven from outside by keys and mouse as a user would.
class PalisadeRun : public testing::Test
{
protected:
    PalisadeRun();
    void TearDown() override;

    /// Starts Palisade on the view with that id, and waits for its main window.
    void start(const QString& viewId);

    /// Presses the keys, one after another, in that window once it has the focus.
    [[nodiscard]] static bool press(const QString& window, const QStringList& keys);
    /// Types the text where that window has its focus.
    [[nodiscard]] static bool type(const QString& window, const QString& text);
    /// Chooses an entry of the main window's menus: the File menu's "New" entry's second line is
    /// `chooseMenu("f", {"n", "Down"})`.
    [[nodiscard]] bool chooseMenu(const QString& menuKey, const QStringList& keys) const;

    /// Chooses the menu entry until it opens the window with that title, which it does once the
    /// view has what the entry needs: until then the entry is dimmed, and the menus are closed
    /// again. The window, or empty when it never came.
    QString openByMenu(const QString& menuKey, const QStringList& keys, const QString& title) const;

    /// The window with that title, once it is shown; empty when none came.
    static QString waitForWindow(const QString& title,
                                 std::chrono::milliseconds deadline = support::kPatience);
    static bool isShown(const QString& window);
    [[nodiscard]] static bool waitUntilGone(const QString& window);

    /// Waits until the phone's items of that kind hold one that `matches`.
    [[nodiscard]] bool phoneGets(const QString& what,
                                 const std::function<bool(const QJsonObject&)>& matches) const;

    const QString& mainWindow() const { return m_mainWindow; }

    support::VirtualPhone phone;
    PalisadeProgram palisade{{"Tessaly", "Rostik", "Almery"}};

private:
    QString m_mainWindow;
};
