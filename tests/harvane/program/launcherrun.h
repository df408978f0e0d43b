#pragma once

#include "support/traybar.h"

#include <QRect>

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

#include <gtest/gtest.h>

/// A launcher started in a process of its own, as a user starts it, beside a notification area;
/// it is killed with the fixture when it still runs. After a failure the whole screen is saved
/// under the name the test gives.
class LauncherRun : public testing::Test
{
protected:
    explicit LauncherRun(QString failureScreen);
    ~LauncherRun() override;

    void SetUp() override;
    void TearDown() override;

    /// Starts the launcher; its main window once it shows, else empty.
    QString launch();
    /// Asks the running launcher to end, as "Harvane -exit" does; whether it ended within
    /// `limit`.
    [[nodiscard]] bool exitWithin(std::chrono::milliseconds limit);

    QString m_window;

private:
    QString m_failureScreen;
    support::TrayBar m_tray;
    QProcess m_launcher;
};

/// The serial of the phone that the launcher has selected; empty for none or one in a USB mode
/// that hides its serial.
QString selectedPhone();

/// The process that shows the window.
qint64 launcherId(const QString& window);

/// The middle of the grid's cell at `index`, from the main window's top left, with the cells
/// of its width.
QPoint gridCell(int index, int windowWidth);

/// Whether the main window's grid shows an item's picture in the cell at `index`. The window
/// shows before the grid has found its programs, with empty cells that a click passes through.
bool gridCellShowsPicture(const QString& window, int index);

/// Clicks the grid's item at `index` in the main window, once the grid shows it.
[[nodiscard]] bool clickGridItem(const QString& window, int index);

/// Clicks the answer button of the call balloon.
[[nodiscard]] bool clickAnswer(const QString& balloon);

/// The launcher's visible windows other than `known` that are wider than a tray icon: its
/// dialogs, balloons and menus.
QStringList otherWindowsOf(qint64 launcher, const QStringList& known);
