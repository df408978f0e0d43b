// The threads of a whole SyncML session, from the phone's cards into Windows Contacts: a session
// of many cards runs on the same threads as one of a few, none made for an item or a package.

#include "smlserver/support/agenttransport.h"
#include "smlserver/support/profile.h"
#include "smlserver/support/taskrun.h"

#include "support/engines/recordingsink.h"
#include "support/phone/virtualphone.h"
#include "support/surroundings.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/folders.h"

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace {

constexpr int kFewCards = 10;
constexpr int kManyCards = 600;
constexpr std::chrono::milliseconds kLookEvery{1};

QByteArray cards(int count)
{
    QByteArray all;
    for (int index = 0; index < count; ++index) {
        const QByteArray n = QByteArray::number(index);
        all += "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Person" + n + ";Thread\r\nTEL;CELL:+35840" + n
               + "\r\nEND:VCARD\r\n";
    }
    return all;
}

QStringList threadsNow()
{
    return QDir(u"/proc/self/task"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

/// The threads of the process while it lives, looked at every millisecond from a thread of its
/// own, which counts among them.
class ThreadWatch
{
public:
    ThreadWatch()
        : m_thread([this](std::stop_token stop) { watch(stop); })
    {}

    /// The most that there were at once.
    int mostAtOnce()
    {
        const std::lock_guard lock(m_mutex);
        return m_most;
    }
    /// Every thread seen, those that ended between two looks left out.
    int seen()
    {
        const std::lock_guard lock(m_mutex);
        return int(m_seen.size());
    }

private:
    void watch(std::stop_token stop)
    {
        while (!stop.stop_requested()) {
            const QStringList threads = threadsNow();
            {
                const std::lock_guard lock(m_mutex);
                m_most = std::max(m_most, int(threads.size()));
                m_seen.insert(threads.begin(), threads.end());
            }
            std::this_thread::sleep_for(kLookEvery);
        }
    }

    std::mutex m_mutex;
    int m_most = 0;
    std::set<QString> m_seen;
    std::jthread m_thread;
};

struct SessionThreads
{
    int mostAtOnce = 0;
    int seen = 0;
};

/// A new phone's slow sync of `count` cards into an empty Windows Contacts, and its threads.
SessionThreads slowSync(int count)
{
    support::Surroundings::startAfresh();
    const QString contacts = platform::knownFolder(platform::Folder::Contacts);
    QDir().mkpath(contacts);
    const QString profile = support::scratchPath(u"profile.qsf"_qs);
    EXPECT_TRUE(smlservertest::writeContactsProfile(profile));
    EXPECT_TRUE(smlservertest::editSynchSettings(profile, [](syncmodel::CSynchSetup& setup) {
        setup.SetApplicationKey(0, syncmodel::kContacts, u"SYNCML"_qs);
        setup.SetApplicationKey(1, syncmodel::kContacts, u"VISTAPIM"_qs);
        setup.SetDeleteThreshold(30000);
    }));
    const support::VirtualPhone phone({u"--model"_qs, u"KV-500"_qs});
    phone.set({u"syncml"_qs, u"version"_qs, u"1.2"_qs});
    phone.set({u"syncml"_qs, u"encoding"_qs, u"wbxml"_qs});
    phone.importData(u"vcf"_qs, cards(count));
    phone.select();

    ThreadWatch watch;
    {
        smlservertest::AgentTransport transport(phone.wideSerial(), 0x12, true);
        platform::ComponentPtr<support::RecordingSink> sink(new support::RecordingSink);
        const smlservertest::TaskResults task =
            smlservertest::runTask(profile, transport, sink.get(), std::chrono::minutes(5));
        EXPECT_EQ(task.inOrder, (std::vector<std::int64_t>{0, 0}));
        EXPECT_GT(transport.packagesSent(), 2);
    }
    EXPECT_EQ(QDir(contacts, u"*.contact"_qs).count(), uint(count));
    return {watch.mostAtOnce(), watch.seen()};
}

TEST(SessionThreads, ASessionOfManyCardsRunsOnTheThreadsOfOneOfAFew)
{
    const SessionThreads few = slowSync(kFewCards);
    const SessionThreads many = slowSync(kManyCards);
    EXPECT_EQ(many.mostAtOnce, few.mostAtOnce);
    EXPECT_EQ(many.seen, few.seen) << "threads were made for the items or the packages";
    EXPECT_EQ(few.seen, few.mostAtOnce);
}

} // namespace
