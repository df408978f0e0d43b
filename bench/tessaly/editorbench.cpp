#include "corbane/contacts/contactmanager.h"
#include "platform/settings.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"
#include "tessaly/editor/content/contentviewsms.h"
#include "tessaly/editor/mee.h"
#include "tessaly/editor/meeform.h"
#include "tessaly/editor/recipients/recipientfield.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/messageutils.h"
#include "tessaly/plugin/messagestextedit.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

/// A phone with as many contacts as the benchmark's argument says, and the message editor open on
/// a new text message once it has read them.
struct Editor
{
    explicit Editor(const benchmark::State& state)
    {
        device.seed(int(state.range()));
        context.SetSettings(&settings);
        phone.ReadDeviceInfo(device.serial());
        contacts.SetPhoneImei(device.serial());
        manager.SetPhone(&phone);
        manager.SetContactManager(&contacts);

        bool read = false;
        // Gone with this constructor, so that later reads do not reach its variable.
        QObject watcher;
        QObject::connect(&contacts, &CContactManager::ContactsEvent, &watcher, [&read](int event) {
            read = read || event == CContactManager::ReadFinished;
        });
        editor.SetPhone(&phone);
        editor.SetMessage(CMessageUtils::CreateNewSMS(&manager));
        editor.show();
        if (!support::waitUntil([&] { return read; }))
            throw std::runtime_error("the contacts were not read");
        support::processPendingEvents();
    }

    support::VirtualPhone device;
    platform::Settings settings;
    CContext context;
    CPhoneDevice phone;
    CContactManager contacts;
    CMessageManager manager{&context, nullptr};
    CMEE editor{&context, 0, nullptr};
};

/// One keystroke with all that it causes, painting included. Keeps the slowest.
double timeKey(QWidget* target, Qt::Key key)
{
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(target, key);
    support::processPendingEvents();
    return timer.nsecsElapsed() / 1e6;
}

/// Keystrokes in the To field that type the start of a common first name and take it back, each
/// showing the proposals it finds.
void typeRecipient(benchmark::State& state)
{
    Editor editor(state);
    QWidget* field = editor.editor.form().mp_texteditTo;
    field->setFocus();
    const Qt::Key keys[] = {Qt::Key_A,         Qt::Key_L,         Qt::Key_I,
                            Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace};
    std::size_t next = 0;
    double slowest = 0;
    for ([[maybe_unused]] auto iteration : state)
        slowest = std::max(slowest, timeKey(field, keys[next++ % std::size(keys)]));
    state.counters["slowestKeyMs"] = slowest;
}
BENCHMARK(typeRecipient)->Arg(500)->Arg(5000)->Iterations(60)->Unit(benchmark::kMillisecond);

/// Keystrokes in the text of the message, each counting characters and parts again.
void typeText(benchmark::State& state)
{
    Editor editor(state);
    auto* view = qobject_cast<CMEE_ContentViewSMS*>(editor.editor.GetContentView());
    QWidget* body = view->GetTextEdit();
    body->setFocus();
    double slowest = 0;
    for ([[maybe_unused]] auto iteration : state)
        slowest = std::max(slowest, timeKey(body, Qt::Key_W));
    state.counters["slowestKeyMs"] = slowest;
}
BENCHMARK(typeText)->Arg(5000)->Iterations(400)->Unit(benchmark::kMillisecond);

/// Opening the editor reads the contacts again, as here; until that read ends no contact is
/// proposed. Measures how long that lasts, and the longest the GUI thread is busy meanwhile.
void rereadContacts(benchmark::State& state)
{
    Editor editor(state);
    int reads = 0;
    QObject watcher;
    QObject::connect(&editor.contacts, &CContactManager::ContactsEvent, &watcher,
                     [&reads](int event) { reads += event == CContactManager::ReadFinished; });
    double readMs = 0;
    double longestStallMs = 0;
    for ([[maybe_unused]] auto iteration : state) {
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestStallMs = std::max(longestStallMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });

        const int before = reads;
        QElapsedTimer timer;
        timer.start();
        if (!editor.contacts.Read(CContactManager::ReadEverythingInBackground))
            throw std::runtime_error("the contacts are not read again");
        sinceTick.start();
        ticker.start();
        if (!support::waitUntil([&] { return reads > before; }))
            throw std::runtime_error("the read did not end");
        readMs = std::max(readMs, timer.nsecsElapsed() / 1e6);
    }
    state.counters["readMs"] = readMs;
    state.counters["longestStallMs"] = longestStallMs;
}
BENCHMARK(rereadContacts)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
