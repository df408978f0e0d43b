#include "corbane/contacts/contactmanager.h"
#include "corbane/filter/filtermodel.h"
#include "corbane/recipients/contactslist.h"
#include "corbane/recipients/recipientselectiondialog.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <utility>

namespace {

/// The processor time that the calling thread has used, which other processes do not inflate.
double threadTimeMs()
{
    timespec time{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

/// A manager for a phone with as many contacts as the benchmark's argument says.
struct PhoneBook
{
    explicit PhoneBook(const benchmark::State& state)
    {
        phone.seed(int(state.range()));
        manager.SetPhoneImei(phone.serial());
    }

    support::VirtualPhone phone;
    CContactManager manager;
};

/// The recipient dialog is open meanwhile, since building its list is part of the wait.
void readInBackground(benchmark::State& state)
{
    PhoneBook book(state);
    CRecipientSelectionDialog dialog(nullptr, {}, &book.manager, ERecipientAll, false, false);
    dialog.show();
    support::processPendingEvents();

    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    double workAtTick = threadTimeMs();
    double longestWork = 0;
    const auto tick = [&] {
        longestStall = qMax(longestStall, sinceTick.restart());
        const double before = std::exchange(workAtTick, threadTimeMs());
        longestWork = qMax(longestWork, workAtTick - before);
    };
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, tick);
    heartbeat.start(1);

    for ([[maybe_unused]] auto iteration : state) {
        sinceTick.start();
        book.manager.Read(CContactManager::ReadEverythingInBackground);
        QEventLoop loop;
        QObject::connect(&book.manager, &CContactManager::ContactsEvent, &loop, &QEventLoop::quit);
        loop.exec();
        tick();
    }
    state.counters["longestStallMs"] = double(longestStall);
    state.counters["longestStallCpuMs"] = longestWork;
}
BENCHMARK(readInBackground)
    ->Arg(500)
    ->Arg(5000)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// Every number is new to the manager, so its cache of answers does not help.
void nameForNumber(benchmark::State& state)
{
    PhoneBook book(state);
    book.manager.Read(CContactManager::ReadContacts);

    int question = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const CContact* contact =
            book.manager.GetContactAt(question % book.manager.GetContactCount());
        const QString number = QString::number(question++) + contact->GetDefaultNumber().right(7);
        benchmark::DoNotOptimize(book.manager.FindContact(number));
    }
}
BENCHMARK(nameForNumber)->Arg(500)->Arg(5000)->Iterations(20000)->Unit(benchmark::kMicrosecond);

/// One keystroke: filtering and painting, without the pause that waits for the next key.
void filterRecipients(benchmark::State& state)
{
    PhoneBook book(state);
    book.manager.Read(CContactManager::ReadContacts | CContactManager::ReadGroups);
    CRecipientSelectionDialog dialog(nullptr, {}, &book.manager, ERecipientAll, false, false);
    dialog.show();
    support::processPendingEvents();

    auto* list = dialog.findChild<CContactsList*>();
    auto* filter = dialog.findChild<CFilterModel*>();
    const QStringList typed = {"a", "an", "ann", "an", "a", ""};
    qsizetype key = 0;
    for ([[maybe_unused]] auto iteration : state) {
        list->FindRecipient(typed.at(key++ % typed.size()));
        filter->onFilterContent();
        support::processPendingEvents();
    }
}
BENCHMARK(filterRecipients)->Arg(5000)->Iterations(24)->Unit(benchmark::kMillisecond);

} // namespace
