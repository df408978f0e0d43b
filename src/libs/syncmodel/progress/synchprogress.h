#pragma once

#include "syncapi/logtypes.h"
#include "syncapi/progress3.h"

#include "platform/export.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace syncmodel {

/// When the last cancel query was asked of any sink. Each deliverable owns one and hands it to
/// all its progress clients, so that they ask at most once a second between them.
class KAVREL_EXPORT AbortQueryClock
{
public:
    /// Milliseconds, wrapping at 32 bits.
    using TickSource = std::function<std::uint32_t()>;

    AbortQueryClock();
    explicit AbortQueryClock(TickSource ticks);

    std::uint32_t now() const { return m_ticks(); }
    std::uint32_t lastQuery() const { return m_lastQuery.load(); }
    void setLastQuery(std::uint32_t ticks) { m_lastQuery.store(ticks); }

private:
    TickSource m_ticks;
    std::atomic<std::uint32_t> m_lastQuery = 0;
};

/// The most characters that one call of the log types from `kLogDbg` to `kLogTmg` carries in
/// its three texts; their longer texts are sent in pieces.
inline constexpr int kLogExSplitLimit = 510000;

/// The client of a progress sink. Members that check for a sink answer 0 (or an empty text)
/// without one; the others need a sink. A sink's exception reaches the caller, except from
/// `SetStageText`.
class KAVREL_EXPORT ISynchProgress
{
public:
    explicit ISynchProgress(AbortQueryClock& clock);
    virtual ~ISynchProgress();

    ISynchProgress(const ISynchProgress&) = delete;
    ISynchProgress& operator=(const ISynchProgress&) = delete;

    /// Holds a reference to the sink only with `autoRelease`.
    void AttachDispatch(IProgress3* sink, bool autoRelease);
    /// Attaches, with auto-release, a new sink of the class registered under the ProgID. False,
    /// with the sink attached before left as it was, when there is no such class or it has no
    /// progress interface.
    bool CreateDispatch(const QString& progId);
    /// Hands the sink back without releasing it.
    IProgress3* DetachDispatch();
    void ReleaseDispatch();
    /// The attached sink; the version is ignored.
    virtual IProgress3* IsAttached(std::int16_t = 0) const { return m_sink; }

    std::int32_t Init(std::int16_t flags, const QString& logFile, std::int16_t mode,
                      const QString& title);
    std::int32_t Term();
    void Clear(const QString& text);
    void SetSynchText(const QString& text);
    void SetRange(std::int16_t low, std::int16_t high);
    void SetValue(std::int16_t value);
    /// The sink's cancel answer, asked at most once a second (unless forced); a true answer is
    /// kept until `Init`.
    bool Aborted(bool force = false);
    std::int16_t Report(const QString& text, const QString& heading, std::int16_t style, bool beep);
    std::int32_t GetParentWnd();
    /// Types 11 to 14 are sent in pieces of at most 510,000 characters, the first text with
    /// each; a first text that alone reaches the limit goes in one call.
    std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                       std::int32_t number3, const QString& text1, const QString& text2,
                       const QString& text3);
    std::int32_t Abort();
    std::int32_t ShowComplete();
    std::int32_t Term2();

protected:
    IProgress3* m_sink = nullptr;

private:
    AbortQueryClock& m_clock;
    bool m_autoRelease = false;
    std::int32_t m_bAborted = 0;
};

class KAVREL_EXPORT ISynchProgress2 : public ISynchProgress
{
public:
    using ISynchProgress::ISynchProgress;

    IProgress3* IsAttached(std::int16_t version = 0) const override
    {
        return ISynchProgress::IsAttached(version);
    }
};

class KAVREL_EXPORT ISynchProgress3 : public ISynchProgress2
{
public:
    using ISynchProgress2::ISynchProgress2;

    IProgress3* IsAttached(std::int16_t version = 0) const override
    {
        return ISynchProgress2::IsAttached(version);
    }

    std::int32_t SetStage(std::int16_t stage);
    std::int32_t SetStageState(std::int16_t stage, std::int16_t state);
    std::int32_t Query(const QString& line1, const QString& line2, const QString& caption,
                       const QString& option1, const QString& option2, const QString& option3,
                       const QString& option4, const QString& option5, std::int16_t style,
                       bool flag);
    /// Drops any failure of the sink and answers 0 then.
    std::int32_t SetStageText(std::int16_t stage, const QString& text);
    std::int32_t SetStageRange(std::int16_t stage, std::int16_t low, std::int16_t high);
    std::int32_t SetStageValue(std::int16_t stage, std::int16_t value);
    std::int32_t SetStageComplete(std::int16_t stage);
    std::int32_t SetFriendlyName(std::int16_t side, std::int16_t types, const QString& name);
    QString GetFriendlyName(std::int16_t side, std::int16_t type);
};

/// The version text of the suite's libraries: the installation's build number.
KAVREL_EXPORT QString ModuleVersionText();

/// Logs the module's file name, folder and version (the suite's build number) as one version
/// entry. Nothing without a path or a driver.
KAVREL_EXPORT void LogModuleVersion(const QString& modulePath, ISynchProgress* progress);

} // namespace syncmodel
