#pragma once

#include "tamlin/dsp/tempo/audiostream.h"

#include <vector>

namespace tonewell {

class IMeterObserver
{
public:
    virtual ~IMeterObserver() = default;
    /// `time` is in seconds from the start of the analysis.
    virtual void onBeat(int level, double value, double time) = 0;
};

/// Passes each beat to every observer, in the order in which they were added.
class MeterObserverMediator final : public IMeterObserver
{
public:
    void add(IMeterObserver& observer) { m_observers.push_back(&observer); }
    bool remove(IMeterObserver& observer) { return std::erase(m_observers, &observer) > 0; }

    void onBeat(int level, double value, double time) override
    {
        for (IMeterObserver* observer : m_observers)
            observer->onBeat(level, value, time);
    }

private:
    std::vector<IMeterObserver*> m_observers;
};

/// Something that finds beats and tells its observers.
class MeterAnalyzer : public trellis::IAudioStream
{
public:
    MeterAnalyzer() = default;
    MeterAnalyzer(const MeterAnalyzer&) = delete;
    MeterAnalyzer& operator=(const MeterAnalyzer&) = delete;

    void addObserver(trellis::Error& error, IMeterObserver& observer)
    {
        if (!error.pending())
            m_mediator.add(observer);
    }

    void removeObserver(trellis::Error& error, IMeterObserver& observer)
    {
        if (!error.pending() && !m_mediator.remove(observer))
            error.set(trellis::Error::DataNotFound);
    }

    IMeterObserver& observerHub() { return m_mediator; }

private:
    MeterObserverMediator m_mediator;
};

} // namespace tonewell
