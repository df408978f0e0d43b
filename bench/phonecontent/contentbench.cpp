/*
 * Measures how fast text messages are read and how long the search for a contact by its number
 * takes, each on a virtual phone seeded with the size given as argument. The phone and the
 * connection are set up before the loop, so only the calls on the connection are timed.
 */
#include "phone/contentconnection.h"
#include "support/phone/virtualphone.h"

#include <benchmark/benchmark.h>

using namespace phone;

namespace {

/// Lists every folder and reads each message, through the binder.
void readMessages(benchmark::State& state)
{
    const support::VirtualPhone device;
    device.seed(0, int(state.range()));
    const auto messages = ContentConnection::open(device.serial(), Target::TextMessages);
    std::int64_t count = 0;
    for (auto _ : state) {
        for (const std::uint32_t folder : {kFolderInbox, kFolderSent, kFolderDrafts})
            messages->readAll<CA_DATA_MSG>([&](const auto&) { ++count; }, {.folderId = folder});
    }
    state.SetItemsProcessed(count);
}

/// Should take the same time however many contacts there are.
void findContactByNumber(benchmark::State& state)
{
    const support::VirtualPhone device;
    device.seed(int(state.range()));
    const auto contacts = ContentConnection::open(device.serial(), Target::Contacts);
    char16_t number[] = u"+15552000400";
    // The filter points to this record and the record to the number's buffer, so both have to
    // outlive the loop.
    CA_FIELD_RECORD criterion{.category = kCategoryNumber, .value = {.text = number}};
    const CA_DATA_CONTACT filter{.numberCount = 1, .numberFields = &criterion};
    std::int64_t hits = 0;
    for (auto _ : state)
        contacts->findContacts(filter, kSearchExact, [&](const auto&) { return ++hits > 0; });
    // The total over all iterations, which the library turns into hits per second.
    state.SetItemsProcessed(hits);
}

BENCHMARK(readMessages)->Arg(5'000)->Arg(50'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(findContactByNumber)
    ->Arg(500)
    ->Arg(50'000)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
