#pragma once

// The base of every PC engine's `CSynchApp`: the frame of the seven `ISynchAppU` members and the
// steps they share. Each member selects nothing but this library's state, times itself with the
// library's debug timer when bit 0x2000 of the logging level is set, and answers
// `kSynchAppException` for an exception that escapes the engine's own part.
//
// `Init` attaches the first progress sink it is given (never releasing it) and keeps it for the
// object's life, logs the library's identity, loads the main settings, decides the engine's side
// from node 0's first application key, claims the engine's data types there and saves the main
// settings back; then it loads the engine settings, logs their snapshot (bit 0x8000) and calls
// `StartEngine`. `Term` calls `EndEngine`, logs the timing report (bit 0x2000), closes, and
// drops the sink. The shell enforces no order of calls: each member checks what it needs.

#include "engineshell/enginelibrary.h"

#include "syncapi/synchappu.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/results.h"
#include "syncmodel/setup/basesetup.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/component.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace engineshell {

class CSynchAppShell : public platform::Component<ISynchAppU>
{
public:
    std::int32_t Init(IProgress3* sink, platform::IComponent* mainSetup,
                      platform::IComponent* engineSetup) final;
    std::int32_t Term(IProgress3* sink) final;
    std::int32_t Open(IProgress3* sink) final;
    std::int32_t Close(IProgress3* sink) final;
    std::int32_t CheckSource(IProgress3* sink) final;
    std::int32_t ReadSource(IProgress3* sink, platform::IComponent* stream, std::int16_t dataType,
                            std::int16_t mode, const QString& text) final;
    std::int32_t WriteSource(IProgress3* sink, platform::IComponent* stream, std::int16_t dataType,
                             std::int16_t action, const QString& text) final;

    /// -1 until `Init` was given main settings; then the node that this engine serves.
    std::int16_t side() const { return m_side; }
    /// Whether a run of this partnership has read the data type whole from this engine's store.
    /// A store that has gone since then was removed, renamed or is on a disk that is not there:
    /// it fails the run, since read as empty it would delete every item on the other side.
    bool hasReadBefore(std::int16_t dataType) const;

protected:
    /// Takes a lock on the library for the object's life.
    CSynchAppShell();
    /// The engine's destructor calls `Term` first, so that its own end runs while it exists.
    ~CSynchAppShell() override;

    // The engine's own part of each member; the shell's frame runs around it.

    /// After both settings records were loaded: take the engine's settings. Only when `Init`
    /// was given engine settings.
    virtual void TakeEngineSettings() {}
    /// After the data types were claimed and before the main settings are saved back: a result
    /// other than 0 ends `Init` with it at once, nothing saved.
    virtual std::int32_t TakeMainSettings(syncmodel::CSynchSetup&) { return kSynchAppDone; }
    /// The last step of `Init`; its answer is `Init`'s.
    virtual std::int32_t StartEngine() { return kSynchAppDone; }
    /// The first step of `Term`: release the store.
    virtual void EndEngine() {}
    virtual std::int32_t OpenStore() = 0;
    virtual std::int32_t CloseStore() = 0;
    virtual std::int32_t CheckStore() { return kSynchAppDone; }
    virtual std::int32_t ReadStore(platform::IComponent* stream, std::int16_t dataType,
                                   std::int16_t mode, const QString& text) = 0;
    virtual std::int32_t WriteStore(platform::IComponent* stream, std::int16_t dataType,
                                    std::int16_t action, const QString& text) = 0;
    /// Claims the descriptor's data types on the side: their character set, no shadow times and
    /// no undeletes on that node, the engine key for each claimed type (the other types keep
    /// theirs) and bit 2 of the versit flags.
    virtual void ClaimDataTypes(syncmodel::CSynchSetup& setup, int side);

    CEngineLibrary& library() const { return CEngineLibrary::instance(); }
    /// A language text of the library; empty when there is none.
    QString string(int id) const { return library().string(id); }
    /// The progress client; null before the first `Init` and after `Term`.
    syncmodel::ISynchProgress3* progress() const { return m_progress.get(); }
    syncmodel::CSynchSetup& mainSettings() { return m_mainSettings; }
    const syncmodel::CSynchSetup& mainSettings() const { return m_mainSettings; }
    /// Only for an engine with a settings record of its own.
    syncmodel::CBaseSetup& engineSettings() { return *m_engineSettings; }
    /// The settings streams of the last `Init`; not referenced.
    platform::IComponent* mainSettingsStream() const { return m_mainStream; }
    platform::IComponent* engineSettingsStream() const { return m_engineStream; }

private:
    template<typename Work>
    std::int32_t framed(const QString& method, Work work);
    /// "ReadSource()", or with the data type's key for an engine that times per data type.
    QString perTypeMethod(const char* method, std::int16_t dataType);
    bool timing();
    void attachSink(IProgress3* sink);
    std::int32_t loadMainSettings(platform::IComponent* stream);
    void loadEngineSettings(platform::IComponent* stream);
    void logTimings();

    std::unique_ptr<syncmodel::ISynchProgress3> m_progress;
    std::int16_t m_side = -1;
    platform::IComponent* m_engineStream = nullptr;
    platform::IComponent* m_mainStream = nullptr;
    syncmodel::CSynchSetup m_mainSettings;
    std::unique_ptr<syncmodel::CBaseSetup> m_engineSettings;
};

} // namespace engineshell
