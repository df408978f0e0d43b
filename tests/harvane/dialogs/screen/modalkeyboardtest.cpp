// A launcher box that stands over another of its dialogs keeps the keyboard while it shows, under
// a window manager.

#include "harvane/dialogs/messagebox/messagebox.h"
#include "support/keys.h"
#include "support/wait.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace harvane;
using namespace std::chrono_literals;
using support::waitUntil;

namespace {

bool isActive(const QWidget& window)
{
    return QGuiApplication::focusWindow() == window.windowHandle();
}

/// Every window that the toolkit makes the active one, in turn.
class Activations
{
public:
    Activations()
    {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &m_context,
                         [this](QWindow* window) { m_windows.append(window); });
    }

    [[nodiscard]] bool contains(const QWidget& window) const
    {
        return m_windows.contains(window.windowHandle());
    }

private:
    QObject m_context;
    QList<QPointer<QWindow>> m_windows;
};

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

/// The news that reaches the launcher when one of its windows asks to be activated: the request
/// goes to the screen's root, where the launcher listens too. A window that a modal box blocks,
/// such as a busy dialog that is mapped only after it was hidden, asks for the activation, and the
/// toolkit passes that request on to the dialog that the box stands over.
void tellActivationAskedFor(const QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = atomNamed(connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 1; // from an application
    std::array<char, 32> wire{};
    std::memcpy(wire.data(), &message, sizeof message);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, wire.data());
    xcb_flush(connection);
}

TEST(ModalBox, KeepsTheKeyboardWhenTheToolkitActivatesTheDialogItStandsOver)
{
    // The dialog that asks, as the meeting editor does, and the box with its outcome.
    QellMessageBox owner(nullptr);
    owner.setText(u"Saving"_qs);
    owner.show();
    ASSERT_TRUE(waitUntil([&] { return isActive(owner); }));
    QellMessageBox box(&owner);
    box.setText(u"The item was saved."_qs);
    box.open();
    ASSERT_TRUE(waitUntil([&] { return isActive(box); }));

    const Activations activations;
    tellActivationAskedFor(owner);
    ASSERT_TRUE(waitUntil([&] { return activations.contains(owner); }))
        << "the toolkit never activated the owner: nothing here to take back";

    EXPECT_TRUE(waitUntil([&] { return isActive(box); }, 10s))
        << "the owner kept the activation while the box was up";
    bool pressed = false;
    support::runBesideEventLoop(
        [&] { pressed = support::pressKeysIn(QString::number(box.winId()), u"Return"_qs); });
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(waitUntil([&] { return !box.isVisible(); }, 10s))
        << "the user's Return on the box was lost";
}

} // namespace
