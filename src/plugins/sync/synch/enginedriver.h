#pragma once

#include "syncapi/synchapp2.h"
#include "syncapi/synchappu.h"

#include "platform/component.h"
#include "platform/disksync.h"

#include <QString>

#include <cstdint>

namespace synch {

/// One engine of a run as the synchronizer calls it: a PC-side `ISynchAppU`, or the phone side's
/// `ISynchApp2` for all data types. An exception out of the engine becomes 0x80020009. What the
/// engine leaves for a later flush during a call goes to `written`, the list of the run's
/// settings file, whose commits put it on the disk.
class EngineDriver
{
public:
    static constexpr std::int32_t kException = std::int32_t(0x80020009u);

    EngineDriver(platform::ComponentPtr<ISynchAppU> engine, platform::UnflushedFiles& written);
    /// The phone side; the caller keeps the reference.
    EngineDriver(ISynchApp2* phoneSide, platform::UnflushedFiles& written);

    std::int32_t init(IProgress3* sink, platform::IComponent* mainSetup,
                      platform::IComponent* applicationSetup);
    std::int32_t term(IProgress3* sink);
    std::int32_t open(IProgress3* sink);
    std::int32_t close(IProgress3* sink);
    /// `CheckSource`, or `CheckSource2` of that data type on the phone side.
    std::int32_t checkSource(IProgress3* sink, std::int16_t dataType);
    std::int32_t readSource(IProgress3* sink, platform::IComponent* stream, std::int16_t dataType,
                            std::int16_t entryState, const QString& shadowTime);
    std::int32_t writeSource(IProgress3* sink, platform::IComponent* stream, std::int16_t dataType,
                             std::int16_t entryState, const QString& shadowTime);
    /// Only the phone side answers; a PC engine gives 0x80004001.
    std::int32_t updateSource(IProgress3* sink, platform::IComponent* stream, std::int16_t dataType,
                              std::int16_t entryState, const QString& shadowTime);

private:
    template<typename Call>
    std::int32_t guarded(Call call);

    platform::ComponentPtr<ISynchAppU> m_engine;
    ISynchApp2* m_phoneSide = nullptr;
    platform::UnflushedFiles& m_written;
};

} // namespace synch
