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
        QObject::connect(&contacts, &CContactManager::ContactsEvent, [&read](int event) {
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

/// Opening the editor reads the contacts again; until that read ends the To and Cc buttons are
/// disabled. Measures how long they stay so, and the longest the GUI thread is busy meanwhile.
void openEditor(benchmark::State& state)
{
    Editor editor(state);
    double disabledMs = 0;
    double longestStallMs = 0;
    for ([[maybe_unused]] auto iteration : state) {
        CMEE opened(&editor.context, 0, nullptr);
        opened.SetPhone(&editor.phone);
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestStallMs = std::max(longestStallMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });

        QElapsedTimer timer;
        timer.start();
        opened.SetMessage(CMessageUtils::CreateNewSMS(&editor.manager));
        opened.show();
        sinceTick.start();
        ticker.start();
        QWidget* to = opened.form().mp_buttonTo;
        if (!support::waitUntil([&] { return to->isEnabled(); }))
            throw std::runtime_error("the To button stayed disabled");
        disabledMs = std::max(disabledMs, timer.nsecsElapsed() / 1e6);
    }
    state.counters["toDisabledMs"] = disabledMs;
    state.counters["longestStallMs"] = longestStallMs;
}
BENCHMARK(openEditor)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
