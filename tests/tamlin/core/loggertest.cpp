#include "tamlin/base/logger.h"
#include "tamlin/immcu.h"

#include "support/files.h"
#include "support/wait.h"

#include <gmock/gmock.h>

#include <QString>

#include <unistd.h>

#include <mutex>

using namespace tamlin;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Notes the callbacks that it is given.
class Listener final : public IComponent
{
public:
    void deliver(const CallbackEntry& entry) override
    {
        if (reaction)
            reaction();
        const std::lock_guard lock(m_mutex);
        m_received.push_back({entry.type, entry.text});
    }

    std::vector<std::pair<int, std::u16string>> received() const
    {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }

    std::function<void()> reaction;

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<int, std::u16string>> m_received;
};

QString logText()
{
    Logger::instance().flushLog();
    const QByteArray bytes = support::readFile(QString::fromStdString(Logger::filePath()));
    return QString(reinterpret_cast<const QChar*>(bytes.data()), bytes.size() / 2);
}

/// A component that is registered as a unit registers itself, for the calling thread.
class LoggerTest : public testing::Test
{
protected:
    LoggerTest()
    {
        Logger::instance().registerComponent(&component, u"Unit", 2004, 1999);
        Logger::instance().admitComponent(&component);
        Logger::setCallContext(&component, 0, {});
    }
    ~LoggerTest() override
    {
        Logger::setCallContext(nullptr, 0, {});
        Logger::instance().unregisterComponent(&component);
    }

    Listener component;
};

TEST_F(LoggerTest, WritesEveryLevelAndPostsOnlyCallbackTypes)
{
    const ILogger logger("Part");
    logger.log(kLogDetail, "detail %d", 3);
    logger.log(kLogError, "an error");
    logger.log(IMMCU::CALLBACK_TYPE_ERROR, "for the client");
    Logger::instance().flush();

    // The unit's name is cut to eight characters, and the header padded to forty.
    const QString header = "\r\n?\?/0/Uni:" + QString::number(::gettid()) + ":Part::";
    const QString log = logText();
    EXPECT_TRUE(log.contains(header.leftJustified(40) + "detail 3"));
    EXPECT_TRUE(log.contains((header + "#E# ").leftJustified(40) + "an error"));
    EXPECT_TRUE(log.contains((header + "#C# ").leftJustified(40) + "for the client"));
    EXPECT_THAT(component.received(), ElementsAre(std::pair(0, std::u16string(u"for the client"))));
}

TEST_F(LoggerTest, AThreadOfNoUnitLogsWithEmptyColumnsAndPostsNothing)
{
    std::thread([] {
        ILogger("Stranger").log(IMMCU::CALLBACK_TYPE_ERROR, "nobody hears this");
    }).join();
    Logger::instance().flush();

    EXPECT_TRUE(logText().contains(QString("\r\n::Stranger::#C# ").leftJustified(40)
                                   + "nobody hears this"));
    EXPECT_THAT(component.received(), IsEmpty());
}

TEST_F(LoggerTest, ACallbackThatFlushesDoesNotWaitForItself)
{
    component.reaction = [] { Logger::instance().flushCallbacks(); };
    Logger::instance().postCallback(&component, IMMCU::CALLBACK_TYPE_WARNING, 201, u"one");
    Logger::instance().postCallback(&component, IMMCU::CALLBACK_TYPE_WARNING, 202, u"two");
    Logger::instance().flushCallbacks();
    EXPECT_EQ(component.received().size(), 2u);
}

TEST(Logger, StartsAgainAfterTheLastUnitAndKeepsTheFile)
{
    for (const char* line : {"first life", "second life"}) {
        Listener component;
        Logger::instance().registerComponent(&component, {}, 2004, 1999);
        Logger::setCallContext(&component, 0, {});
        ILogger("Part").log(kLogInfo, line);
        Logger::instance().flush();
        Logger::setCallContext(nullptr, 0, {});
        Logger::instance().unregisterComponent(&component);
    }
    const QString log = logText();
    EXPECT_TRUE(log.startsWith(u"\uFEFFHarvane/Tamlin log file"));
    EXPECT_EQ(log.count("Harvane/Tamlin log file"), 1);
    EXPECT_TRUE(log.contains("first life") && log.contains("second life"));
}

} // namespace
