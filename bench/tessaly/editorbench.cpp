#include "corbane/contacts/contactmanager.h"
#include "platform/settings.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"
#include "tessaly/editor/recipients/recipientfield.h"
#include "tessaly/model/folders/messagemanager.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/phone/phonedevice.h"
#include "tessaly/model/utils/context.h"
#include "tessaly/model/utils/messageutils.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

/// A phone with as many contacts as the benchmark's argument says, read, and a new text message
/// whose To field has the focus.
struct Editor
{
    explicit Editor(const benchmark::State& state)
    {
        device.seed(int(state.range()));
        context.SetSettings(&settings);
        phone.ReadDeviceInfo(device.serial());
        contacts.SetPhoneImei(device.serial());
        contacts.Read(CContactManager::ReadContacts);
        if (!support::waitUntil([this] { return contacts.IsContactsLoaded(); }))
            throw std::runtime_error("the contacts were not read");
        manager.SetPhone(&phone);
        manager.SetContactManager(&contacts);

        auto* layout = new QVBoxLayout(&window);
        field = new CMEE_RecipientField(&window);
        layout->addWidget(field);
        window.resize(600, 400);
        window.show();
        field->SetMessage(CMessageUtils::CreateNewSMS(&manager), 1);
        field->setFocus();
        support::processPendingEvents();
    }

    support::VirtualPhone device;
    platform::Settings settings;
    CContext context;
    CPhoneDevice phone;
    CContactManager contacts;
    CMessageManager manager{&context, nullptr};
    QWidget window;
    CMEE_RecipientField* field = nullptr;
};

/// One keystroke in the To field, with the proposals it shows and their painting. The keys type
/// the start of a common first name and take it back again.
void typeRecipient(benchmark::State& state)
{
    Editor editor(state);
    const QList<int> keys = {Qt::Key_A,         Qt::Key_L,         Qt::Key_I,
                             Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace};
    qsizetype next = 0;
    double slowest = 0;
    for ([[maybe_unused]] auto iteration : state) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(editor.field, Qt::Key(keys.at(next++ % keys.size())));
        support::processPendingEvents();
        slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
    }
    state.counters["slowestKeyMs"] = slowest;
    state.counters["proposals"] = double(editor.field->GetProposals()->count());
}
BENCHMARK(typeRecipient)->Arg(500)->Arg(5000)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace
