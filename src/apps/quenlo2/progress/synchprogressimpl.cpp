/*
 * Turns the values that stages report into one position on an overall bar, and filters and
 * collects the run's log entries. SetStageRangeOf gives a stage its limits, StoreStageValue and
 * CompleteStage move its value within them, and ComputeOverallPosition weighs the result by
 * m_stageWeights. The remaining functions don't touch the stages: they keep names per side and
 * type, pick the answer to a message box style and map run flags to a display mode.
 */
#include "quenlo2/progress/synchprogressimpl.h"

#include "logml/logtypes.h"

namespace quenlo2 {

namespace {

constexpr int kPercent = 100;

/// Entry types that only certain logging options let in, and the option bit of each.
struct LogOption
{
    std::int16_t type;
    std::uint16_t option;
};
constexpr std::array<LogOption, 4> kOptionalTypes = {{
    {kLogDbg, 0x1000},
    {kLogCfg, 0x8000},
    {kLogDbgXml, 0x4000},
    {kLogTmg, 0x2000},
}};

constexpr std::int16_t kButtonSetMask = 0xF;
constexpr std::int16_t kDefaultButtonMask = 0xF00;

/// Answers of the first, second and third default button of the message box button sets 0–5.
constexpr std::array<std::array<std::int16_t, 3>, 6> kDefaultAnswers = {{
    {1, 1, 1}, // OK
    {1, 2, 1}, // OK, Cancel
    {3, 4, 5}, // Abort, Retry, Ignore
    {6, 7, 2}, // Yes, No, Cancel
    {6, 7, 6}, // Yes, No
    {4, 2, 4}, // Retry, Cancel
}};

} // namespace

CSynchProgressImpl::CSynchProgressImpl()
{
    ResetProgressState();
}

// With every maximum back at 0, StoreStageValue refuses positive values for a stage until
// SetStageRangeOf has given it a new range.
void CSynchProgressImpl::ResetProgressState()
{
    m_nCurrentStage = 0;
    m_strLogFile.clear();
    m_strTitle.clear();
    m_strPendingText.clear();
    m_nLastTextTime = 0;
    m_stageMinimum.fill(0);
    m_stageMaximum.fill(0);
    m_stageValue.fill(0);
    for (int side : {0, 1}) {
        for (QString& name : m_friendlyNames[std::size_t(side)])
            name.clear();
    }
}

// Adds the weights of the stages before the current one and the current stage's share, rounding
// down at each division. With the default weights and range, stage 2 at 50 of 0 to 100 gives 15 +
// 5 + 7 = 27 percent, so position 2700.
int CSynchProgressImpl::ComputeOverallPosition() const
{
    int sum = 0;
    for (int stage = 0; stage < m_nCurrentStage && stage < kStageCount; ++stage)
        sum += m_stageWeights[std::size_t(stage)];
    // The first eight default weights add up to 100, so the sum wraps to 0 after them and the last
    // stage, weighing 100, fills the bar a second time.
    sum %= kPercent;
    if (isStage(m_nCurrentStage)) {
        const auto at = std::size_t(m_nCurrentStage);
        const int minimum = m_stageMinimum[at];
        const int maximum = m_stageMaximum[at];
        const int value = m_stageValue[at];
        // An empty or reversed range adds nothing, which also keeps the division below from
        // dividing by zero.
        if (value > minimum && maximum > minimum) {
            const int percent = (value - minimum) * kPercent / (maximum - minimum);
            sum += m_stageWeights[at] * percent / kPercent;
        }
    }
    return int(std::int64_t(sum) * m_nRange / kPercent);
}

// A value above the stage's maximum is dropped and the old one stays; one below the minimum is
// stored but counts as no progress.
bool CSynchProgressImpl::StoreStageValue(std::int16_t stage, std::int16_t value)
{
    if (!isStage(stage) || value > m_stageMaximum[std::size_t(stage)])
        return false;
    m_stageValue[std::size_t(stage)] = value;
    return true;
}

std::optional<int> CSynchProgressImpl::CompleteStage(std::int16_t stage)
{
    if (!isStage(stage))
        return std::nullopt;
    // Completing a later stage also completes those skipped on the way: from stage 2, completing 4
    // fills 2, 3 and 4 and makes 5 current, without moving the bar.
    if (stage > m_nCurrentStage) {
        for (int each = std::max<int>(m_nCurrentStage, 0); each <= stage; ++each)
            m_stageValue[std::size_t(each)] = m_stageMaximum[std::size_t(each)];
        m_nCurrentStage = std::int16_t(stage + 1);
        return std::nullopt;
    }
    m_stageValue[std::size_t(stage)] = m_stageMaximum[std::size_t(stage)];
    if (stage != m_nCurrentStage)
        return std::nullopt;
    // Computed before the stage advances: after default stage 7 the sum would otherwise wrap to 0
    // and the bar would drop instead of reaching its end.
    const int position = ComputeOverallPosition();
    ++m_nCurrentStage;
    return position;
}

void CSynchProgressImpl::SetStageRangeOf(std::int16_t stage, std::int16_t minimum,
                                         std::int16_t maximum)
{
    if (!isStage(stage))
        return;
    m_stageMinimum[std::size_t(stage)] = minimum;
    m_stageMaximum[std::size_t(stage)] = maximum;
    m_stageValue[std::size_t(stage)] = 0;
}

void CSynchProgressImpl::SetFriendlyNames(std::int16_t side, std::int16_t types,
                                          const QString& name)
{
    if (side < 0 || side >= kSideCount)
        return;
    // Here types is a bit mask, so 0x05 names types 0 and 2, whereas FriendlyName takes a single
    // type index.
    for (int type = 0; type < kReachableTypes; ++type) {
        if (types & (1 << type))
            m_friendlyNames[std::size_t(side)][std::size_t(type)] = name;
    }
}

QString CSynchProgressImpl::FriendlyName(std::int16_t side, std::int16_t type) const
{
    if (side < 0 || side >= kSideCount || type < 0 || type >= kReachableTypes)
        return {};
    return m_friendlyNames[std::size_t(side)][std::size_t(type)];
}

bool CSynchProgressImpl::IsLogged(std::int16_t type) const
{
    for (const LogOption& optional : kOptionalTypes) {
        if (optional.type == type)
            return (m_nLogOptions & optional.option) != 0;
    }
    return true;
}

bool CSynchProgressImpl::AddLogEntry(std::int16_t type, std::int32_t number1, std::int32_t number2,
                                     std::int32_t number3, const QString& title,
                                     const QString& text1, const QString& text2)
{
    if (!IsLogged(type))
        return false;
    auto entry = std::make_unique<logml::CLogObject>();
    entry->SetType(type);
    entry->m_nValue1 = number1;
    entry->m_nValue2 = number2;
    entry->m_nValue3 = number3;
    entry->m_strTitle = title;
    entry->m_strText1 = text1;
    entry->m_strText2 = text2;
    m_log.Add(std::move(entry));
    m_log.m_bModified = true;
    return true;
}

// Other style bits are masked out: 0x124 gives set 4 and the second button, so 7 (No). Sets or
// buttons outside the table answer 1.
std::int16_t CSynchProgressImpl::DefaultAnswer(std::int16_t style)
{
    const int buttonSet = style & kButtonSetMask;
    const int defaultButton = (style & kDefaultButtonMask) >> 8;
    if (buttonSet >= int(kDefaultAnswers.size()) || defaultButton > 2)
        return 1;
    return kDefaultAnswers[std::size_t(buttonSet)][std::size_t(defaultButton)];
}

int CSynchProgressImpl::DisplayModeOf(std::uint16_t flags)
{
    // The order decides when several flags are set: 0x0240 gives 3, not 1.
    if (flags & kProgressNoMainWindow)
        return 3;
    if (flags & kProgressMode1)
        return 1;
    if (flags & kProgressMode2)
        return 2;
    if (flags & kProgressMode4)
        return 4;
    return 0;
}

} // namespace quenlo2
