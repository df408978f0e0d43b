#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace quenlo2 {

// Data types, one bit each, as the setup records have them.
inline constexpr std::uint16_t kAppointments = 0x01;
inline constexpr std::uint16_t kEvents = 0x02;
inline constexpr std::uint16_t kAnniversaries = 0x04;
inline constexpr std::uint16_t kTodos = 0x08;
inline constexpr std::uint16_t kContacts = 0x10;
inline constexpr std::uint16_t kBookmarks = 0x20;
inline constexpr std::uint16_t kEmail = 0x40;
inline constexpr std::uint16_t kNotes = 0x80;
inline constexpr std::uint32_t kFilesAndFolders = 0x10000;

// Custom client options.
inline constexpr std::uint32_t kOptionReadGeneration = 0x10;
inline constexpr std::uint32_t kOptionGeneration72 = 0x100;
inline constexpr std::uint32_t kOptionFilesByDefault = 0x1000;
inline constexpr std::uint32_t kOptionPhoneStartsSessions = 0x2000;
inline constexpr std::uint32_t kOptionTelVoice = 0x100000;
inline constexpr std::uint32_t kOptionNoTodoRepeats = 0x400000;
inline constexpr std::uint32_t kOptionTodoPriority1 = 0x800000;
inline constexpr std::uint32_t kOptionTodoPriority3 = 0x1000000;
inline constexpr std::uint32_t kOptionTodoPriority2 = 0x2000000;
inline constexpr std::uint32_t kOptionCellVoice = 0x4000000;
inline constexpr std::uint32_t kOptionEmailContentType = 0x8000000;
inline constexpr std::uint32_t kOptionNoMemoRepeats = 0x10000000;
inline constexpr std::uint32_t kOptionMemosEndNextDay = 0x20000000;
inline constexpr std::uint32_t kOptionRssFeeds = 0x80000000;

// Run flags.
inline constexpr std::uint16_t kRunAnnualEvents = 0x2000;
inline constexpr std::uint16_t kRunAnniversaryMode = 0x4000;

/// The limits of proprietary synchronisation, in the order that the records keep them.
enum class Limit {
    MaxNames,
    MaxOrgs,
    MaxTexts,
    MaxNumbers,
    CalTextSize,
    TodoTextSize,
    ConNameSize,
    ConTextSize,
    ConNumberSize,
    CalNumberSize,
    CalLocationSize,
    NoteTextSize,
};
inline constexpr int kLimitCount = 12;

/// One supported model as the table of supported devices gives it.
struct SupportedDeviceRecord
{
    std::uint32_t value = 0;
    std::int16_t deviceList = 0;
    QString deviceType;
    QString modelName;
    QString thirdName;
    std::uint16_t runFlags = 0;
    std::uint16_t supportedDataTypes = 0;
    std::uint16_t secondValue = 0;
    QString minimumStartTime;
    std::uint32_t customClientOptions = 0;
    std::uint16_t supportedSyncModes = 0;
    std::int16_t maxEmailSize = 0;
    std::int16_t defaultEmailSize = 0;
    std::uint32_t folderMask = 0;
    std::uint32_t supportedPCApplications = 0;
    std::int16_t dataOptions = 0;
    std::array<std::int16_t, kLimitCount> limits{};
};

/// The capabilities of one phone model, which the transport object answers from. Built from the
/// table's record, completed by the configuration server when a phone of the model attaches.
class CDeviceDetails : public SupportedDeviceRecord
{
public:
    explicit CDeviceDetails(const SupportedDeviceRecord& record);

    std::int16_t& limit(Limit which) { return limits[std::size_t(which)]; }
    std::int16_t limit(Limit which) const { return limits[std::size_t(which)]; }

    /// A text of labelled lines for the log; changes nothing. Answers 0.
    int FormatReport(QString& output) const;

    QString preUpdateReport;
    QString postUpdateReport;
    QString capabilityText;
    std::int16_t bookmarkNestingLevel = -1;
    std::uint16_t addAsReplaceMask = 0;
    std::uint16_t nonDeltaMask = 0;
    std::uint32_t extendedDataTypes = 0;
    bool present = false;
};

} // namespace quenlo2
