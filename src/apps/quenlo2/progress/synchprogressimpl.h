#pragma once

#include "logml/logobjectptrarray.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace quenlo2 {

/// Run flags of the sink's Init.
enum ProgressFlag : std::uint16_t {
    kProgressUnattended = 0x0002,
    kProgressLogAnswers = 0x0010,
    kProgressMode1 = 0x0040,
    kProgressMode2 = 0x0080,
    kProgressPhoneStarted = 0x0100,
    kProgressNoMainWindow = 0x0200,
    kProgressSignalTerminate = 0x0400,
    kProgressMode4 = 0x0800,
};

/// The state of one run that the progress sink keeps apart from any window: the stages and their
/// share of the overall bar, the friendly names, the log list and its filter, and the answers
/// of an unattended run.
class CSynchProgressImpl
{
public:
    static constexpr int kStageCount = 9;
    static constexpr int kSideCount = 4;
    static constexpr int kTypeCount = 16;
    static constexpr int kReachableTypes = 8;

    CSynchProgressImpl();
    virtual ~CSynchProgressImpl() = default;

    /// Shows a stage text where the sink shows it.
    virtual void ShowText(const QString& text) = 0;

    /// Back to the start of a run; weights, maximum stages, range, flags and log list stay.
    void ResetProgressState();
    /// The overall bar's position, from the stages completed and the current stage's value.
    int ComputeOverallPosition() const;
    /// True when the bar is to move to ComputeOverallPosition.
    bool StoreStageValue(std::int16_t stage, std::int16_t value);
    /// Marks stages complete; the position the bar is to move to, none when it stays.
    std::optional<int> CompleteStage(std::int16_t stage);
    void SetStageRangeOf(std::int16_t stage, std::int16_t minimum, std::int16_t maximum);

    void SetFriendlyNames(std::int16_t side, std::int16_t types, const QString& name);
    QString FriendlyName(std::int16_t side, std::int16_t type) const;

    /// Whether the logging options let an entry of that type into the log.
    bool IsLogged(std::int16_t type) const;
    /// Adds an entry; false when the options drop it.
    bool AddLogEntry(std::int16_t type, std::int32_t number1, std::int32_t number2,
                     std::int32_t number3, const QString& title, const QString& text1,
                     const QString& text2);

    /// The default button of a message box style: its button set and default-button bits.
    static std::int16_t DefaultAnswer(std::int16_t style);
    /// The display mode of the main window for a run's flags.
    static int DisplayModeOf(std::uint16_t flags);

    logml::CLogObjectPtrArray m_log;
    QString m_strLogFile;
    QString m_strTitle;
    bool m_bUnattended = false;
    bool m_bLogAnswers = false;
    bool m_bSignalTerminate = false;
    std::int32_t m_nMaxStages = 9;
    std::int32_t m_nRange = 10000;
    std::uint16_t m_nLogOptions = 0;
    std::uint16_t m_nFlags = 0;
    std::int16_t m_nCurrentStage = 0;
    std::array<std::int16_t, kStageCount> m_stageWeights{15, 5, 15, 15, 15, 10, 20, 5, 100};
    std::array<std::int16_t, kStageCount> m_stageMinimum{};
    std::array<std::int16_t, kStageCount> m_stageMaximum{};
    std::array<std::int16_t, kStageCount> m_stageValue{};
    std::array<std::array<QString, kTypeCount>, kSideCount> m_friendlyNames;
    std::int64_t m_nLastTextTime = 0;
    std::int32_t m_nMinTextInterval = 500;
    QString m_strPendingText;

protected:
    static bool isStage(std::int16_t stage) { return stage >= 0 && stage < kStageCount; }
};

} // namespace quenlo2
