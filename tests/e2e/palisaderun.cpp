#include "e2e/palisaderun.h"

#include "support/keys.h"
#include "support/process.h"
#include "support/wait.h"
#include "viewapi/constants.h"

#include <QJsonObject>

namespace {

/// The pattern for xdotool that matches exactly that title.
QString exactly(const QString& title)
{
    QString pattern = "^";
    for (const QChar character : title) {
        if (QStringView(u".[]()*+?{}|^$\\").contains(character))
            pattern += '\\';
        pattern += character;
    }
    return pattern + '$';
}

} // namespace

PalisadeRun::PalisadeRun()
    : phone({"--name", "Test phone"})
{}

void PalisadeRun::TearDown()
{
    // What the screen showed when the run went wrong.
    const QString folder = qEnvironmentVariable("KAVREL_SCREENSHOTS");
    if (!HasFailure() || folder.isEmpty())
        return;
    const QString name =
        QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
    support::run("ffmpeg", {"-loglevel", "error", "-y", "-f", "x11grab", "-i",
                            qEnvironmentVariable("DISPLAY"), "-frames:v", "1",
                            folder + "/e2e-" + name + ".png"});
}

void PalisadeRun::start(const QString& viewId)
{
    palisade.launch({viewId, QString::number(viewapi::kFrameOperation)});
    m_mainWindow = PalisadeProgram::waitForWindow();
    ASSERT_FALSE(m_mainWindow.isEmpty()) << "Palisade shows no window";
}

bool PalisadeRun::press(const QString& window, const QStringList& keys)
{
    if (keys.isEmpty() || !support::pressKeysIn(window, keys.first()))
        return false;
    // The rest go on once the first has been taken, even when it opened a menu that now holds
    // the keyboard.
    return keys.size() == 1
           || support::run("xdotool", QStringList{"key"} + keys.mid(1)).exitCode == 0;
}

bool PalisadeRun::type(const QString& window, const QString& text)
{
    // End moves no further than the end of the field, so it only waits for the focus.
    return support::pressKeysIn(window, "End")
           && support::run("xdotool", {"type", "--delay", "20", text}).exitCode == 0;
}

bool PalisadeRun::chooseMenu(const QString& menuKey, const QStringList& keys) const
{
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
        return !window.isEmpty() || !press(m_mainWindow, {"Escape", "Escape", "Escape"});
    });
    return opened ? window : QString();
}

QString PalisadeRun::waitForWindow(const QString& title, std::chrono::milliseconds deadline)
{
    QString id;
    const QString pattern = exactly(title);
    const bool shown = support::waitUntil(
        [&] {
            const QStringList search{"search", "--onlyvisible", "--name", pattern};
            id = QString::fromUtf8(support::run("xdotool", search).output).section('\n', 0, 0);
            return !id.isEmpty();
        },
        deadline);
    return shown ? id : QString();
}

bool PalisadeRun::isShown(const QString& window)
{
    const auto shown = support::run("xdotool", {"search", "--onlyvisible", "--name", "."});
    return QString::fromUtf8(shown.output).split('\n').contains(window);
}

bool PalisadeRun::waitUntilGone(const QString& window)
{
    return support::waitUntil([&] { return !isShown(window); });
}

bool PalisadeRun::phoneGets(const QString& what,
                            const std::function<bool(const QJsonObject&)>& matches) const
{
    return support::waitUntil([&] {
        const QJsonArray items = phone.dump(what);
        return std::any_of(items.begin(), items.end(),
                           [&](const QJsonValue& item) { return matches(item.toObject()); });
    });
}
