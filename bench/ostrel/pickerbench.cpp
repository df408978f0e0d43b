// The recipient picker lists a phone's 1,000 and 10,000 contacts: the reading and the sorting
// must cost n log n, so ten times the contacts take at most twelve times as long.

#include "ostrel/recipients/recipientpicker.h"

#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

/// From the picker's start until its contact list is filled.
void listContacts(benchmark::State& state)
{
    support::VirtualPhone phone;
    phone.seed(int(state.range()));
    for ([[maybe_unused]] auto iteration : state) {
        QElapsedTimer timer;
        double listed = 0;
        int rows = 0;
        support::whenModal([&](QDialog& dialog) {
            QTreeWidget* contacts = dialog.findChildren<QTreeWidget*>().value(0);
            if (!support::waitUntil(
                    [&] { return contacts->isEnabled() && contacts->topLevelItemCount() > 1; }))
                state.SkipWithError("The contacts were not listed.");
            listed = double(timer.nsecsElapsed()) / 1e9;
            rows = contacts->topLevelItemCount();
            dialog.reject();
        });
        ostrel::CSeRecipentDlg picker;
        timer.start();
        picker.DoModal(nullptr);
        state.SetIterationTime(listed);
        state.counters["rows"] = rows;
    }
}
BENCHMARK(listContacts)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
