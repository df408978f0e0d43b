// The statistics library's store of events, as the launcher's threads use it.

#include "pormica/pormica.h"
#include "platform/folders.h"

#include "support/files.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// An empty or unreadable JSON text gives an empty array, so a store that was never written shows
// up as a wrong count.
QJsonArray keptEvents()
{
    const QString file =
        platform::knownFolder(platform::Folder::AppData) + u"/Pormica/events.json"_qs;
    return QJsonDocument::fromJson(support::readFile(file)).array();
}

} // namespace

TEST(StatisticsStore, EventsStoredAtOnceByManyThreadsAreAllKept)
{
    constexpr int kThreads = 8;
    constexpr int kEventsEach = 20;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread] {
            for (int event = 0; event < kEventsEach; ++event) {
                // Every event has a group of its own, from dc0-0 to dc7-19, so none can be taken
                // for a repetition of another.
                const QString group = u"dc%1-%2"_qs.arg(thread).arg(event);
                StatisticsStoreValues(u"DeviceConnect"_qs, group,
                                      {{u"IMEI"_qs, group, u"string"_qs, group}}, false);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Read after all threads have joined: 8 * 20 = 160 events, provided the store was empty
    // before.
    EXPECT_EQ(keptEvents().size(), kThreads * kEventsEach);
}
