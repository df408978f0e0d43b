/*
 * Passes progress calls on to one attached sink and answers 0, false or an empty text while there
 * is none. The sink pointer and the auto-release flag change together: attaching first drops the
 * old sink, and the destructor drops the last. Cancel queries are rationed by a clock that several
 * clients may share, and a true answer is latched. LogEx can turn one call into several, since it
 * cuts long texts for some log types.
 */
#include "syncmodel/progress/synchprogress.h"

#include "platform/componentfactory.h"
#include "platform/registry.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace syncmodel {

namespace {

/// The sink is asked at most once in this many milliseconds.
constexpr std::uint32_t kAbortQueryInterval = 1000;

std::uint32_t monotonicTicks()
{
    // The clock starts with the first call; the cast keeps the low 32 bits, which wrap after about
    // 49.7 days.
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return std::uint32_t(clock.elapsed() + 1);
}

bool splitsLongTexts(std::int16_t type)
{
    return type >= kLogDbg && type <= kLogTmg;
}

} // namespace

AbortQueryClock::AbortQueryClock()
    : AbortQueryClock(monotonicTicks)
{}

// Backdates the last query by 1001 ticks so that the first Aborted call is not held back: a start
// at tick 1 stores 1 - 1001, which wraps to 4294966296, and 1 minus that is 1001 again. m_ticks
// must stay declared before m_lastQuery, whose initializer calls it.
AbortQueryClock::AbortQueryClock(TickSource ticks)
    : m_ticks(std::move(ticks))
    , m_lastQuery(m_ticks() - kAbortQueryInterval - 1)
{}

// Keeps only a reference, so the clock must outlive this client.
ISynchProgress::ISynchProgress(AbortQueryClock& clock)
    : m_clock(clock)
{}

ISynchProgress::~ISynchProgress()
{
    ReleaseDispatch();
}

void ISynchProgress::AttachDispatch(IProgress3* sink, bool autoRelease)
{
    // Must run while the two members still describe the old sink, or its reference would be lost.
    ReleaseDispatch();
    m_sink = sink;
    m_autoRelease = autoRelease;
    if (m_sink && m_autoRelease)
        m_sink->addRef();
}

bool ISynchProgress::CreateDispatch(const QString& progId)
{
    const platform::ComponentPtr<IProgress3> sink =
        platform::createComponent(progId).as<IProgress3>();
    if (!sink)
        return false;
    AttachDispatch(sink.get(), true);
    return true;
}

// A reference taken through auto-release passes to the caller, who then has to release it;
// clearing the members keeps the destructor from doing so as well.
IProgress3* ISynchProgress::DetachDispatch()
{
    IProgress3* sink = m_sink;
    m_sink = nullptr;
    m_autoRelease = false;
    return sink;
}

void ISynchProgress::ReleaseDispatch()
{
    if (m_sink && m_autoRelease)
        m_sink->release();
    m_sink = nullptr;
    m_autoRelease = false;
}

std::int32_t ISynchProgress::Init(std::int16_t flags, const QString& logFile, std::int16_t mode,
                                  const QString& title)
{
    // Only the latch is cleared; the shared clock may still hold back the next query.
    m_bAborted = 0;
    return m_sink ? m_sink->Init(flags, logFile, mode, title) : 0;
}

std::int32_t ISynchProgress::Term()
{
    return m_sink ? m_sink->Term() : 0;
}

void ISynchProgress::Clear(const QString& text)
{
    if (m_sink)
        m_sink->Clear(text);
}

void ISynchProgress::SetSynchText(const QString& text)
{
    if (m_sink)
        m_sink->SetSynchText(text);
}

void ISynchProgress::SetRange(std::int16_t low, std::int16_t high)
{
    if (m_sink)
        m_sink->SetRange(low, high);
}

void ISynchProgress::SetValue(std::int16_t value)
{
    if (m_sink)
        m_sink->SetValue(value);
}

bool ISynchProgress::Aborted(bool force)
{
    if (m_bAborted != 0)
        return true;
    const std::uint32_t now = m_clock.now();
    // Unsigned subtraction stays right across a wrap of the ticks. After a query at 5000, tick
    // 6000 still answers false unasked and tick 6001 asks.
    if (!force && now - m_clock.lastQuery() < kAbortQueryInterval + 1)
        return false;
    // Stored before the sink is asked, so an unforced call that arrives within the interval while
    // the sink is still answering does not ask again.
    m_clock.setLastQuery(now);
    m_bAborted = (m_sink && m_sink->Aborted()) ? 1 : 0;
    return m_bAborted != 0;
}

std::int16_t ISynchProgress::Report(const QString& text, const QString& heading, std::int16_t style,
                                    bool beep)
{
    return m_sink ? m_sink->Report(text, heading, style, beep) : 0;
}

std::int32_t ISynchProgress::GetParentWnd()
{
    return m_sink ? m_sink->GetParentWnd() : 0;
}

std::int32_t ISynchProgress::LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                                   std::int32_t number3, const QString& text1, const QString& text2,
                                   const QString& text3)
{
    if (!m_sink)
        return 0;
    const qsizetype limit = kLogExSplitLimit;
    const qsizetype length1 = text1.size();
    // A first text at or over the limit must leave here too: the pieces below would have no room
    // and the loop would never end.
    if (!splitsLongTexts(type) || length1 + text2.size() + text3.size() <= limit
        || length1 >= limit)
        return m_sink->LogEx(type, number1, number2, number3, text1, text2, text3);

    QString second = text2;
    QString third = text3;
    for (;;) {
        // Each piece fills its call up to the limit. With lengths 10, 600000 and 5, the first call
        // carries 509990 characters of the second text, and the remaining 90010 go with the third
        // in the last call.
        if (length1 + second.size() > limit) {
            const qsizetype piece = limit - length1;
            m_sink->LogEx(type, number1, number2, number3, text1, second.left(piece), QString());
            second.remove(0, piece);
        } else if (length1 + second.size() + third.size() > limit) {
            // The piece is empty when the second text just fills the call; clearing the second
            // still moves the loop on.
            const qsizetype piece = limit - length1 - second.size();
            m_sink->LogEx(type, number1, number2, number3, text1, second, third.left(piece));
            third.remove(0, piece);
            second.clear();
        } else {
            // Only this last result reaches the caller; those of the earlier pieces are dropped.
            return m_sink->LogEx(type, number1, number2, number3, text1, second, third);
        }
    }
}

std::int32_t ISynchProgress::Abort()
{
    return m_sink ? m_sink->Abort() : 0;
}

std::int32_t ISynchProgress::ShowComplete()
{
    return m_sink ? m_sink->ShowComplete() : 0;
}

std::int32_t ISynchProgress::Term2()
{
    return m_sink ? m_sink->Term2() : 0;
}

std::int32_t ISynchProgress3::SetStage(std::int16_t stage)
{
    return m_sink ? m_sink->SetStage(stage) : 0;
}

std::int32_t ISynchProgress3::SetStageState(std::int16_t stage, std::int16_t state)
{
    return m_sink ? m_sink->SetStageState(stage, state) : 0;
}

std::int32_t ISynchProgress3::Query(const QString& line1, const QString& line2,
                                    const QString& caption, const QString& option1,
                                    const QString& option2, const QString& option3,
                                    const QString& option4, const QString& option5,
                                    std::int16_t style, bool flag)
{
    return m_sink ? m_sink->Query(line1, line2, caption, option1, option2, option3, option4,
                                  option5, style, flag)
                  : 0;
}

std::int32_t ISynchProgress3::SetStageText(std::int16_t stage, const QString& text)
{
    if (!m_sink)
        return 0;
    try {
        return m_sink->SetStageText(stage, text);
    } catch (...) {
        return 0;
    }
}

std::int32_t ISynchProgress3::SetStageRange(std::int16_t stage, std::int16_t low, std::int16_t high)
{
    return m_sink ? m_sink->SetStageRange(stage, low, high) : 0;
}

std::int32_t ISynchProgress3::SetStageValue(std::int16_t stage, std::int16_t value)
{
    return m_sink ? m_sink->SetStageValue(stage, value) : 0;
}

std::int32_t ISynchProgress3::SetStageComplete(std::int16_t stage)
{
    return m_sink ? m_sink->SetStageComplete(stage) : 0;
}

std::int32_t ISynchProgress3::SetFriendlyName(std::int16_t side, std::int16_t types,
                                              const QString& name)
{
    return m_sink ? m_sink->SetFriendlyName(side, types, name) : 0;
}

QString ISynchProgress3::GetFriendlyName(std::int16_t side, std::int16_t type)
{
    return m_sink ? m_sink->GetFriendlyName(side, type) : QString();
}

QString ModuleVersionText()
{
    return platform::Registry::machine()
        .value(u"Software\\Kavrel"_qs, u"HarvaneBuildNumber"_qs)
        .toString();
}

void LogModuleVersion(const QString& modulePath, ISynchProgress* progress)
{
    if (modulePath.isEmpty() || !progress)
        return;
    // Works on the path text: "/opt/sync/core.so" gives "core.so" and "/opt/sync".
    const QFileInfo module(modulePath);
    progress->LogEx(kLogCompVer, 0, 0, 0, module.fileName(), module.absolutePath(),
                    ModuleVersionText());
}

} // namespace syncmodel
