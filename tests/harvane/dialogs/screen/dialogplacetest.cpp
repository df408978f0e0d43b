// Where a launcher dialog shows, under a window manager.

#include "harvane/dialogs/messagebox/messagebox.h"
#include "support/process.h"
#include "support/wait.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace harvane;
using support::waitUntil;

namespace {

/// The windows of the configuration notices that the server sends, itself, as it moves or
/// resizes a window. The toolkit does not trust their place: it asks the server for it anew, and
/// may so catch the place of a frame that the window manager has not yet moved.
class ServerConfigurations : public QAbstractNativeEventFilter
{
public:
    ServerConfigurations() { qApp->installNativeEventFilter(this); }
    ~ServerConfigurations() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const bool fromTheServer = (event->response_type & 0x80) == 0;
        if (type == "xcb_generic_event_t" && fromTheServer
            && (event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
            m_windows.append(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window);
        }
        return false;
    }

    [[nodiscard]] bool contains(const QWidget& window) const
    {
        return m_windows.contains(xcb_window_t(window.winId()));
    }

private:
    QList<xcb_window_t> m_windows;
};

/// Where the server has the window, as "X,Y".
QString placeOnScreen(const QWidget& window)
{
    const QByteArray shell = support::run(u"xdotool"_qs, {u"getwindowgeometry"_qs, u"--shell"_qs,
                                                          QString::number(window.winId())})
                                 .output;
    QStringList place;
    for (const QByteArray& line : shell.split('\n')) {
        if (line.startsWith("X=") || line.startsWith("Y="))
            place.append(QString::fromLatin1(line.mid(2)));
    }
    return place.join(u',');
}

TEST(DialogPlace, ADialogIsMadeOverItsOwnerWhereItShows)
{
    QellMessageBox owner(nullptr);
    owner.setText(u"Saving"_qs);
    owner.move(300, 200);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    const ServerConfigurations configurations;
    QellMessageBox box(&owner);
    box.setText(u"The item was saved."_qs);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    EXPECT_FALSE(configurations.contains(box)) << "the window was moved or sized after it was made";
    const QPoint middle = box.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(middle.manhattanLength(), 60) << middle.x() << ',' << middle.y();
    const QPoint place = box.windowHandle()->position();
    EXPECT_TRUE(waitUntil([&] {
        return placeOnScreen(box) == u"%1,%2"_qs.arg(place.x()).arg(place.y());
    })) << qPrintable(placeOnScreen(box));

    // Shown again, it is centred anew.
    box.hide();
    owner.move(500, 300);
    ASSERT_TRUE(waitUntil([&] { return owner.windowHandle()->position() == QPoint(500, 300); }));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QPoint moved = box.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(moved.manhattanLength(), 60) << moved.x() << ',' << moved.y();
}

} // namespace
