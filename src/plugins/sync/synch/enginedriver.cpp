/*
 * Forwards each step of a run to one engine, choosing between two interfaces by whether
 * `m_phoneSide` is set. Forwarded calls go through `guarded`, which notes the files the engine
 * leaves unflushed and turns an exception into a result code. The engine's own result codes pass
 * through unchanged. No order of calls is enforced here.
 */
#include "enginedriver.h"

#include <exception>

namespace synch {

namespace {
constexpr std::int32_t kNotImplemented = std::int32_t(0x80004001u);
}

// `m_phoneSide` stays null, which sends the calls to `m_engine`. `written` is kept by reference
// and must outlive the driver.
EngineDriver::EngineDriver(platform::ComponentPtr<ISynchAppU> engine,
                           platform::UnflushedFiles& written)
    : m_engine(std::move(engine))
    , m_written(written)
{}

// `phoneSide` must not be null, since a null would select `m_engine`, which is empty here. Only
// the raw pointer is kept, so the object must live for as long as the driver is used.
EngineDriver::EngineDriver(ISynchApp2* phoneSide, platform::UnflushedFiles& written)
    : m_phoneSide(phoneSide)
    , m_written(written)
{}

template<typename Call>
std::int32_t EngineDriver::guarded(Call call)
{
    // Opened outside the `try`, so it still stands while an exception is caught and ends only when
    // the result is returned.
    const platform::UnflushedFiles::Scope noting(m_written);
    try {
        return call();
    } catch (...) {
        return kException;
    }
}

std::int32_t EngineDriver::init(IProgress3* sink, platform::IComponent* mainSetup,
                                platform::IComponent* applicationSetup)
{
    return guarded([&] {
        return m_phoneSide ? m_phoneSide->Init2(sink, mainSetup, applicationSetup)
                           : m_engine->Init(sink, mainSetup, applicationSetup);
    });
}

std::int32_t EngineDriver::term(IProgress3* sink)
{
    return guarded([&] { return m_phoneSide ? m_phoneSide->Term2(sink) : m_engine->Term(sink); });
}

std::int32_t EngineDriver::open(IProgress3* sink)
{
    return guarded([&] { return m_phoneSide ? m_phoneSide->Open2(sink) : m_engine->Open(sink); });
}

std::int32_t EngineDriver::close(IProgress3* sink)
{
    return guarded([&] { return m_phoneSide ? m_phoneSide->Close2(sink) : m_engine->Close(sink); });
}

std::int32_t EngineDriver::checkSource(IProgress3* sink, std::int16_t dataType)
{
    return guarded([&] {
        // The phone side checks one data type at a time; a PC engine is not told the type.
        return m_phoneSide ? m_phoneSide->CheckSource2(sink, dataType)
                           : m_engine->CheckSource(sink);
    });
}

std::int32_t EngineDriver::readSource(IProgress3* sink, platform::IComponent* stream,
                                      std::int16_t dataType, std::int16_t entryState,
                                      const QString& shadowTime)
{
    return guarded([&] {
        return m_phoneSide
                   ? m_phoneSide->ReadSource2(sink, stream, dataType, entryState, shadowTime)
                   : m_engine->ReadSource(sink, stream, dataType, entryState, shadowTime);
    });
}

std::int32_t EngineDriver::writeSource(IProgress3* sink, platform::IComponent* stream,
                                       std::int16_t dataType, std::int16_t entryState,
                                       const QString& shadowTime)
{
    return guarded([&] {
        return m_phoneSide
                   ? m_phoneSide->WriteSource2(sink, stream, dataType, entryState, shadowTime)
                   : m_engine->WriteSource(sink, stream, dataType, entryState, shadowTime);
    });
}

std::int32_t EngineDriver::updateSource(IProgress3* sink, platform::IComponent* stream,
                                        std::int16_t dataType, std::int16_t entryState,
                                        const QString& shadowTime)
{
    // Answered before `guarded`, so the PC engine is not called at all.
    if (!m_phoneSide)
        return kNotImplemented;
    return guarded(
        [&] { return m_phoneSide->UpdateSource2(sink, stream, dataType, entryState, shadowTime); });
}

} // namespace synch
