/*
 * Looks at windows and sends input from outside the widgets, by running xdotool, xprop and ffmpeg
 * and reading what they print. Window ids travel as decimal text, so they can be compared as
 * strings. The waits for a titled window share one polling loop over `windowsNamed` and differ in
 * the test that a candidate must pass. Failure comes back as an empty string or rectangle, false
 * or a null image. The calls named "Later" start xdotool detached, which leaves the test's own
 * event loop free to take the input.
 */
#include "support/xwindows.h"

#include "support/keys.h"
#include "support/process.h"

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace support {
namespace {

/// The pattern for xdotool that matches exactly that title.
QString exactly(const QString& title)
{
    QString pattern = "^";
    for (const QChar character : title) {
        // xdotool reads a name as a regular expression, so "Notes (2)" has to become "^Notes
        // \(2\)$" to match itself and nothing longer.
        if (QStringView(u".[]()*+?{}|^$\\").contains(character))
            pattern += '\\';
        pattern += character;
    }
    return pattern + '$';
}

QStringList lines(const QByteArray& output)
{
    return QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
}

/// Windows come and go only so fast: a few searches in a row are not all cut short.
constexpr int kSearchAttempts = 20;

/// xdotool's words that move the pointer to that point of the widget, counted from the top left
/// of its window.
QStringList pointerMove(const QWidget* widget, QPoint point)
{
    const QWidget* window = widget->window();
    // The window manager may move the window at any time, so the point is given relative to it:
    // (5, 5) in a widget that lies at (10, 40) of its window becomes (15, 45).
    const QPoint place = widget->mapTo(window, point);
    return {"mousemove", "--window", QString::number(window->winId()), QString::number(place.x()),
            QString::number(place.y())};
}

} // namespace

QStringList searchWindows(const QStringList& criteria)
{
    Finished search;
    for (int attempt = 0; attempt < kSearchAttempts; ++attempt) {
        search = run("xdotool", QStringList{"search", "--onlyvisible"} + criteria);
        // Only an X error calls for another search; finding nothing is a valid answer. If the last
        // attempt fails as well, its partial list is returned.
        if (!search.errors.contains("X Error"))
            break;
    }
    return lines(search.output);
}

QStringList windowsNamed(const QString& title)
{
    return searchWindows({"--name", exactly(title)});
}

QString windowName(const QString& window)
{
    const Finished named = run("xdotool", {"getwindowname", window});
    return named.exitCode == 0 ? QString::fromUtf8(named.output).trimmed() : QString();
}

QString waitForWindow(const QString& title, std::chrono::milliseconds deadline)
{
    // With no known windows, the first one with the title is accepted.
    return waitForAnotherWindow(title, {}, deadline);
}

namespace {

/// The first visible window with that title that `wanted` accepts, once there is one.
QString waitForNamedWindow(const QString& title, const std::function<bool(const QString&)>& wanted,
                           std::chrono::milliseconds deadline)
{
    QString found;
    const bool shown = waitUntil(
        [&] {
            // Each poll searches afresh, as windows may have come or gone since the last one.
            for (const QString& window : windowsNamed(title)) {
                if (wanted(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        deadline);
    return shown ? found : QString();
}

} // namespace

QString waitForAnotherWindow(const QString& title, const QStringList& known,
                             std::chrono::milliseconds deadline)
{
    return waitForNamedWindow(
        title, [&](const QString& window) { return !known.contains(window); }, deadline);
}

QString ownerOf(const QString& window)
{
    // A line such as "WM_TRANSIENT_FOR(WINDOW): window id # 0xa0000e", or "... not found.".
    const QString property =
        QString::fromUtf8(run("xprop", {"-id", window, "WM_TRANSIENT_FOR"}).output);
    const QRegularExpressionMatch owner =
        QRegularExpression(QStringLiteral("# 0x([0-9a-fA-F]+)")).match(property);
    if (!owner.hasMatch())
        return {};
    bool read = false;
    // xprop prints ids in hexadecimal and xdotool in decimal: 0xa0000e becomes "10485774", which
    // can be compared with the ids from a search.
    const qulonglong id = owner.captured(1).toULongLong(&read, 16);
    return read ? QString::number(id) : QString();
}

QString waitForMainWindow(const QString& title, std::chrono::milliseconds deadline)
{
    return waitForNamedWindow(
        title, [](const QString& window) { return ownerOf(window).isEmpty(); }, deadline);
}

QString waitForDialogOf(const QString& title, const QString& owner,
                        std::chrono::milliseconds deadline)
{
    // The comparison is of text, so `owner` must be a decimal id as the searches return it.
    return waitForNamedWindow(
        title, [&](const QString& window) { return ownerOf(window) == owner; }, deadline);
}

namespace {

bool isMenu(const QString& window)
{
    const QByteArray type = run("xprop", {"-id", window, "_NET_WM_WINDOW_TYPE"}).output;
    // The property may list several types, so it is searched for either menu type. The property's
    // own name, which xprop prints too, matches neither.
    return type.contains("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU")
           || type.contains("_NET_WM_WINDOW_TYPE_POPUP_MENU");
}

} // namespace

QString waitForMenuOf(const QString& window, std::chrono::milliseconds deadline)
{
    // A menu is a top-level window of its own, not a part of `window`, so it is sought by the
    // process that both belong to. Without a process id there is nothing to wait for, and the
    // answer is empty at once.
    const QString program = QString::fromUtf8(run("xdotool", {"getwindowpid", window}).output);
    if (program.trimmed().isEmpty())
        return {};
    QString found;
    const bool shown = waitUntil(
        [&] {
            const QStringList windows = searchWindows({"--pid", program.trimmed()});
            const auto menu = std::ranges::find_if(windows, isMenu);
            if (menu == windows.end())
                return false;
            found = *menu;
            return true;
        },
        deadline);
    return shown ? found : QString();
}

QString activeWindow()
{
    return QString::fromUtf8(run("xdotool", {"getactivewindow"}).output.trimmed());
}

bool isShown(const QString& window)
{
    // The pattern "." needs at least one character, so a window without a title counts as not
    // shown.
    return searchWindows({"--name", "."}).contains(window);
}

bool waitUntilGone(const QString& window)
{
    return waitUntil([&] { return !isShown(window); });
}

QRect windowGeometry(const QString& window)
{
    // Lines such as "X=45", "WIDTH=930".
    QMap<QString, int> values;
    for (const QString& line :
         lines(run("xdotool", {"getwindowgeometry", "--shell", window}).output))
        values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    // A missing line counts as 0, so a window that is gone gives an empty rectangle.
    return {values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT")};
}

bool waitUntilPlaced(const QWidget& window, std::chrono::milliseconds deadline)
{
    const QString id = QString::number(window.winId());
    return waitUntil([&] { return windowGeometry(id) == window.geometry(); }, deadline);
}

bool pressKeys(const QString& window, const QStringList& keys)
{
    // Only the first key waits for the window's focus. For {"alt+f", "n"} the "n" is sent without
    // naming a window and reaches the menu that alt+f opened.
    if (keys.isEmpty() || !pressKeysIn(window, keys.first()))
        return false;
    return keys.size() == 1 || run("xdotool", QStringList{"key"} + keys.mid(1)).exitCode == 0;
}

bool typeText(const QString& window, const QString& text)
{
    // End moves no further than the end of a field, so it only waits for the focus.
    return pressKeysIn(window, "End")
           && run("xdotool", {"type", "--delay", "20", text}).exitCode == 0;
}

bool clickInWindow(const QString& window, QPoint at)
{
    return run("xdotool", {"mousemove", "--window", window, QString::number(at.x()),
                           QString::number(at.y()), "click", "1"})
               .exitCode
           == 0;
}

void pointLater(const QWidget* widget, QPoint point)
{
    // Waiting for xdotool here would block the event loop that has to handle the pointer's move.
    QProcess::startDetached("xdotool", pointerMove(widget, point));
}

void clickLater(const QWidget* widget, QPoint point, int clicks)
{
    // The button number must come last, after the option: a double click ends in "click --repeat 2
    // 1".
    QStringList arguments = pointerMove(widget, point) << "click";
    if (clicks > 1)
        arguments << "--repeat" << QString::number(clicks);
    QProcess::startDetached("xdotool", arguments << "1");
}

void clickLater(const QWidget* widget)
{
    clickLater(widget, widget->rect().center());
}

QImage grabScreen()
{
    // Tests run side by side, each on its own display: each grabs into a file of its own.
    const QTemporaryDir folder;
    const QString file = folder.filePath("screen.png");
    run("ffmpeg", {"-loglevel", "error", "-y", "-f", "x11grab", "-i",
                   qEnvironmentVariable("DISPLAY"), "-frames:v", "1", file});
    // QImage reads the file while it is constructed, before the temporary folder is deleted with
    // it. If ffmpeg wrote no file, the image is null.
    return QImage(file);
}

namespace {

bool hasSeveralColours(const QImage& picture)
{
    // In this format each pixel is one 32-bit QRgb, which lets the rows below be read as arrays of
    // them. The picture must not be null, as its first pixel is read unconditionally.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb first = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        if (std::any_of(line, line + pixels.width(), [&](QRgb pixel) { return pixel != first; }))
            return true;
    }
    return false;
}

} // namespace

bool waitUntilPainted(const QString& window, std::chrono::milliseconds deadline)
{
    QImage before;
    return waitUntil(
        [&] {
            const QRect place = windowGeometry(window);
            const QImage shown = place.isEmpty() ? QImage() : grabScreen().copy(place);
            // Since `before` starts null, the first grab never settles. A blank grab, a painted
            // one and the same painted one again settle on the third poll. The null check must
            // stay ahead of `hasSeveralColours`, which needs pixels.
            const bool settled = !shown.isNull() && shown == before && hasSeveralColours(shown);
            before = shown;
            return settled;
        },
        deadline);
}

void saveScreen(const QString& name)
{
    const QString folder = qEnvironmentVariable("KAVREL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // The option -y overwrites an earlier picture of the same name.
    run("ffmpeg",
        {"-loglevel", "error", "-y", "-f", "x11grab", "-i", qEnvironmentVariable("DISPLAY"),
         "-frames:v", "1", folder + '/' + name + ".png"});
}

} // namespace support
