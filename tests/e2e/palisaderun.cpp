/*
 * Drives the workspace from outside and checks what reaches the virtual phone. A test calls
 * start() first, since it sets the main window that the menu methods send their keys to. Editors
 * and boxes are then handled by the window strings the waits return, where an empty one means that
 * none came. What a test did is judged by polling the phone's own items.
 */
#include "e2e/palisaderun.h"

#include "support/process.h"
#include "support/wait.h"
#include "support/xwindows.h"
#include "viewapi/constants.h"

#include <QJsonObject>

PalisadeRun::PalisadeRun()
    : phone({"--name", "Test phone"})
{}

void PalisadeRun::TearDown()
{
    // What the screen showed when the run went wrong.
    if (HasFailure())
        support::saveScreen(
            "e2e-"
            + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name()));
}

void PalisadeRun::start(const QString& viewId)
{
    palisade.launch({viewId, QString::number(viewapi::kFrameOperation)});
    m_mainWindow = PalisadeProgram::waitForWindow();
    // A failure here ends only start(): the test's body runs on with an empty main window.
    ASSERT_FALSE(m_mainWindow.isEmpty()) << "Palisade shows no window";
}

bool PalisadeRun::press(const QString& window, const QStringList& keys)
{
    return support::pressKeys(window, keys);
}

bool PalisadeRun::type(const QString& window, const QString& text)
{
    return support::typeText(window, text);
}

bool PalisadeRun::chooseMenu(const QString& menuKey, const QStringList& keys) const
{
    // With "f" and {"n", "Down"} the keys are alt+f, n, Down, Return.
    return press(m_mainWindow, QStringList{"alt+" + menuKey} + keys + QStringList{"Return"});
}

QString PalisadeRun::openByMenu(const QString& menuKey, const QStringList& keys,
                                const QString& title) const
{
    using namespace std::chrono_literals;
    QString window;
    const bool opened = support::waitUntil([&] {
        if (!chooseMenu(menuKey, keys))
            return false;
        window = waitForWindow(title, 3s);
        // Escapes that cannot be pressed end the wait at once, with `window` still empty, so the
        // caller gets the same empty result as after a timeout.
        return !window.isEmpty() || !press(m_mainWindow, {"Escape", "Escape", "Escape"});
    });
    return opened ? window : QString();
}

QString PalisadeRun::waitForWindow(const QString& title, std::chrono::milliseconds deadline)
{
    return support::waitForWindow(title, deadline);
}

bool PalisadeRun::isShown(const QString& window)
{
    return support::isShown(window);
}

bool PalisadeRun::waitUntilGone(const QString& window)
{
    return support::waitUntilGone(window);
}

bool PalisadeRun::phoneGets(const QString& what,
                            const std::function<bool(const QJsonObject&)>& matches) const
{
    return support::waitUntil([&] {
        // Dumped anew at each try, as the item may arrive between two; an empty dump matches
        // nothing and the wait goes on.
        const QJsonArray items = phone.dump(what);
        return std::any_of(items.begin(), items.end(),
                           [&](const QJsonValue& item) { return matches(item.toObject()); });
    });
}
