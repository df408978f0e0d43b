// The recipient picker lists a phone's 1,000 and 10,000 contacts: the reading and the sorting
// must cost n log n, so ten times the contacts take at most twelve times as long. Two phones hold
// the two sizes, plugged in one at a time and timed in turn; the counter "ratio" gives the median
// of the pairs' ratios.

#include "ostrel/recipients/recipientpicker.h"

#include "support/inturns.h"
#include "support/modal.h"
#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kFewer = 1000;
constexpr int kMore = 10000;

/// From the picker's start until its contact list is filled, in seconds.
double listContactsOnce(benchmark::State& state)
{
    QElapsedTimer timer;
    double listed = 0;
    support::whenModal([&](QDialog& dialog) {
        QTreeWidget* contacts = dialog.findChildren<QTreeWidget*>().value(0);
        if (!support::waitUntil(
                [&] { return contacts->isEnabled() && contacts->topLevelItemCount() > 1; }))
            state.SkipWithError("The contacts were not listed.");
        listed = double(timer.nsecsElapsed()) / 1e9;
        dialog.reject();
    });
    ostrel::CSeRecipentDlg picker;
    timer.start();
    picker.DoModal(nullptr);
    return listed;
}

/// Phones of both sizes, of which only the one being timed is plugged in.
class PhoneOfSize
{
public:
    PhoneOfSize()
    {
        for (const int size : {kFewer, kMore}) {
            auto phone = std::make_unique<support::VirtualPhone>();
            phone->seed(size);
            m_phones.emplace(size, std::move(phone));
        }
        m_phones.at(kMore)->unplug();
    }

    void plugOnly(int size)
    {
        if (size == m_plugged)
            return;
        m_phones.at(size)->plug();
        m_phones.at(m_plugged)->unplug();
        m_plugged = size;
    }

private:
    std::map<int, std::unique_ptr<support::VirtualPhone>> m_phones;
    int m_plugged = kFewer;
};

void listContacts(benchmark::State& state)
{
    PhoneOfSize phones;
    benchsupport::measurePairs(state, kFewer, kMore, [&](int size) {
        phones.plugOnly(size);
        return listContactsOnce(state);
    });
}
BENCHMARK(listContacts)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
