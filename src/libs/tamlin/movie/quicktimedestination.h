#pragma once

#include "tamlin/base/enginethread.h"
#include "tamlin/immcu.h"
#include "tamlin/movie/quicktimecontext.h"
#include "tamlin/process/ichunkstreamer.h"

#include <condition_variable>
#include <mutex>

namespace tamlin {

/// Plays the movie that the QuickTime source hands over, into the surface in "process.handle".
class QuickTimeDestination : public Module, public IChunkStreamer
{
public:
    static constexpr char16_t kName[] = u"QuicktimeDestination";

    QuickTimeDestination(ParameterSet* parameters, ContentInfo* contentIn, ContentInfo* contentOut);
    ~QuickTimeDestination() override;

    const char16_t* name() const override { return kName; }
    void initialise(mcuIO* io) override;
    void deinitialise() override;

    bool getStatus(int& status) override;
    bool start() override;
    bool pause() override;
    void play() override;
    void stop() override;
    void seek(int milliseconds) override;
    bool waitForEnd() override;

private:
    void acceptTracks(const QuickTimeContext& context);
    void volumeNotify(ParameterElement& volume);
    /// To be called with the mutex held.
    mediagraph::IMoviePlayer& player() const;
    void setStatus(IMMCU::Status status);

    void playLoop();
    void advance(std::unique_lock<std::mutex>& lock);
    void notifyProgress(std::unique_lock<std::mutex>& lock);

    TSingleParamObserver<QuickTimeDestination, &QuickTimeDestination::volumeNotify>
        m_volumeObserver;
    ParameterSet* m_progress = nullptr;
    std::int32_t m_timeScale = 1;

    /// Guards what follows, and every call on the player. Never held while progress is notified.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unique_ptr<mediagraph::IMoviePlayer> m_player;
    std::atomic<IMMCU::Status> m_status = IMMCU::STATUS_STOPPED;
    bool m_hasNews = false;
    bool m_terminate = false;
    std::unique_ptr<EngineThread> m_thread;
};

} // namespace tamlin
