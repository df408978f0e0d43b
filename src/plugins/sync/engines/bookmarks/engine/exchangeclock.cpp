#include "sync/engines/bookmarks/engine/exchangeclock.h"

#include "platform/threads/pumpingwait.h"

namespace pindle {

namespace {

class CSteadyClock : public IExchangeClock
{
public:
    std::int64_t now() override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    }
    bool waitRound(platform::Event& event, std::chrono::milliseconds round) override
    {
        return platform::waitPumping(event, round);
    }
};

CSteadyClock g_steady;
IExchangeClock* g_clock = &g_steady;

} // namespace

IExchangeClock& exchangeClock()
{
    return *g_clock;
}

void setExchangeClock(IExchangeClock* clock)
{
    g_clock = clock ? clock : &g_steady;
}

} // namespace pindle
