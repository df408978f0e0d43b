// The configuration server's values for a phone model, applied over the table's record. A key
// that is missing, or not "1" or "0" where a flag is meant, leaves the field as it was unless a
// default is named.

#include "quenlo2/devices/capabilityupdate.h"

#include "quenlo2/devices/devicesupport.h"
#include "quenlo2/devices/kavrelhelper.h"
#include "quenlo2/environment/environment.h"

#include "phone/info/confserverclient.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QDate>

#include <algorithm>
#include <limits>

namespace quenlo2 {
namespace {

const QString kBlankLine = u"\r\n\r\n"_qs;
const QString kEarliestStart = u"19800101T000000"_qs;
constexpr std::uint16_t kAllFolderBits = 0xF;
constexpr std::int16_t kDefaultMaxEmailSize = 4096;
constexpr std::int16_t kLargestDefaultEmailSize = 100;
constexpr std::uint16_t kBasicSyncModes = 7;

/// Reads the keys of one record.
class RecordUpdate
{
public:
    RecordUpdate(ICapabilitySource& source, CDeviceDetails& record, const QString& serialNumber)
        : m_source(source)
        , m_record(record)
        , m_serial(serialNumber)
    {}

    QString value(const QString& key) const
    {
        return m_source.Value(m_record.deviceType, m_serial, key);
    }

    /// 1 or 0 for exactly those texts, otherwise none.
    std::optional<bool> flag(const QString& key) const
    {
        const QString text = value(key);
        if (text == u"1")
            return true;
        if (text == u"0")
            return false;
        return std::nullopt;
    }

    template<typename Field>
    void applyFlag(const QString& key, Field& field, std::uint32_t bit) const
    {
        if (const std::optional<bool> isSet = flag(key))
            field = Field(*isSet ? field | bit : field & ~bit);
    }

    ICapabilitySource& source() const { return m_source; }
    CDeviceDetails& record() const { return m_record; }
    const QString& serial() const { return m_serial; }

private:
    ICapabilitySource& m_source;
    CDeviceDetails& m_record;
    QString m_serial;
};

/// Leading decimal digits, with a sign, as a C library reads a 32-bit long: 0 without digits,
/// the nearest limit for a number beyond them.
std::int32_t decimal(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    const bool negative = at < trimmed.size() && trimmed[at] == u'-';
    if (at < trimmed.size() && (trimmed[at] == u'-' || trimmed[at] == u'+'))
        ++at;
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    for (; at < trimmed.size() && trimmed[at] >= u'0' && trimmed[at] <= u'9'; ++at)
        magnitude = std::min(kLimit, magnitude * 10 + (trimmed[at].unicode() - u'0'));
    if (negative)
        return std::int32_t(-magnitude);
    return std::int32_t(std::min(magnitude, kLimit - 1));
}

/// The text without blanks, between commas, so that ",3," finds the item 3.
QString commaList(const QString& text)
{
    QString list = text;
    list.remove(u' ');
    return u',' + list + u',';
}

bool contains(const QString& list, int item)
{
    return list.contains(u',' + QString::number(item) + u',');
}

bool isValidStartDate(const QString& text)
{
    if (text.size() < 8)
        return false;
    bool isNumber = false;
    const int year = text.left(4).toInt(&isNumber);
    const int month = isNumber ? text.mid(4, 2).toInt(&isNumber) : 0;
    const int day = isNumber ? text.mid(6, 2).toInt(&isNumber) : 0;
    return isNumber && QDate(year, month, day).isValid();
}

void applyMinimumStartTime(const RecordUpdate& update)
{
    const QString text = update.value(u"Harvane_MinStartTime"_qs);
    if (text.isEmpty())
        return;
    if (isValidStartDate(text))
        update.record().minimumStartTime = text;
    else if (text == u"1980101T000000")
        update.record().minimumStartTime = kEarliestStart;
}

struct KeyBit
{
    const char16_t* key;
    std::uint32_t bit;
};

constexpr KeyBit kSupportedKeys[] = {
    {u"Harvane_AptSupported", kAppointments},  {u"Harvane_EveSupported", kEvents},
    {u"Harvane_AnnSupported", kAnniversaries}, {u"Harvane_TodoSupported", kTodos},
    {u"Harvane_ConSupported", kContacts},      {u"Harvane_NoteSupported", kNotes},
    {u"Harvane_EmailSupported", kEmail},       {u"Harvane_BkMkSupported", kBookmarks},
};

void applySupportedDataTypes(const RecordUpdate& update)
{
    std::uint16_t mask = 0;
    for (const KeyBit& entry : kSupportedKeys) {
        if (update.flag(QString::fromUtf16(entry.key)).value_or(false))
            mask |= std::uint16_t(entry.bit);
    }
    if (mask != 0)
        update.record().supportedDataTypes = mask;
}

void applyFiles(const RecordUpdate& update)
{
    CDeviceDetails& record = update.record();
    std::uint32_t files = record.customClientOptions & kOptionFilesByDefault ? kFilesAndFolders : 0;
    update.applyFlag(u"Harvane_FilesSupported"_qs, files, kFilesAndFolders);
    if (files != 0)
        record.extendedDataTypes = files;
}

void applyFolderMask(const RecordUpdate& update)
{
    const QString text = update.value(u"Harvane_FolderMask"_qs);
    if (text.isEmpty())
        return;
    static constexpr std::uint32_t kFolderBits[] = {0x8, 0x2, 0x1, 0x4};
    const QString list = commaList(text);
    std::uint32_t mask = 0;
    for (int folder = 1; folder <= 4; ++folder) {
        if (contains(list, folder))
            mask += kFolderBits[folder - 1];
    }
    update.record().folderMask = mask;
}

struct KeyLimit
{
    const char16_t* key;
    Limit limit;
};

constexpr KeyLimit kLimitKeys[] = {
    {u"Harvane_MaxNames", Limit::MaxNames},
    {u"Harvane_MaxOrgs", Limit::MaxOrgs},
    {u"Harvane_MaxTexts", Limit::MaxTexts},
    {u"Harvane_MaxNumbers", Limit::MaxNumbers},
    {u"Harvane_CalTextSize", Limit::CalTextSize},
    {u"Harvane_CalNumberSize", Limit::CalNumberSize},
    {u"Harvane_CalLocationSize", Limit::CalLocationSize},
    {u"Harvane_TodoTextSize", Limit::TodoTextSize},
    {u"Harvane_ConNameSize", Limit::ConNameSize},
    {u"Harvane_ConTextSize", Limit::ConTextSize},
    {u"Harvane_ConNumberSize", Limit::ConNumberSize},
    {u"Harvane_NoteTextSize", Limit::NoteTextSize},
};

void applyLimits(const RecordUpdate& update)
{
    for (const KeyLimit& entry : kLimitKeys) {
        const QString text = update.value(QString::fromUtf16(entry.key));
        if (!text.isEmpty())
            update.record().limit(entry.limit) = std::int16_t(decimal(text));
    }
}

void applyDataOptions(const RecordUpdate& update)
{
    const QString text = update.value(u"Harvane_DataOptions"_qs);
    if (text.isEmpty())
        return;
    static constexpr std::uint16_t kOptionBits[] = {0x1,  0x2,   0x4,   0x8,    0x10,  0x20,  0x40,
                                                    0x80, 0x100, 0x200, 0x1000, 0x800, 0x2000};
    const QString list = commaList(text);
    auto options = std::uint16_t(update.record().dataOptions);
    for (int option = 1; option <= 13; ++option) {
        if (contains(list, option))
            options |= kOptionBits[option - 1];
    }
    update.record().dataOptions = std::int16_t(options);
}

void applyBookmarksVersion(const RecordUpdate& update)
{
    const QString version = update.source().ObjectVersion(u"Bookmarks"_qs, update.serial());
    if (!version.isEmpty() && version < u"1001") {
        update.record().addAsReplaceMask |= kBookmarks;
        update.record().nonDeltaMask |= kBookmarks;
    }
}

bool hasMailFolders(const CDeviceDetails& record)
{
    return (record.supportedDataTypes & kEmail) && (record.folderMask & kAllFolderBits);
}

void applyEmailSizes(const RecordUpdate& update)
{
    CDeviceDetails& record = update.record();
    QString maximum = update.value(u"Harvane_MaxEmailSize"_qs);
    if (maximum.isEmpty())
        maximum = update.value(u"Harvane_EmailMaxSize"_qs);
    if (!maximum.isEmpty())
        record.maxEmailSize = std::int16_t(decimal(maximum));
    else if (hasMailFolders(record) && record.maxEmailSize == 0)
        record.maxEmailSize = kDefaultMaxEmailSize;

    const QString standard = update.value(u"Harvane_DefEmailSize"_qs);
    if (!standard.isEmpty())
        record.defaultEmailSize = std::int16_t(decimal(standard));
    else if (hasMailFolders(record) && record.defaultEmailSize == 0)
        record.defaultEmailSize = std::min(record.maxEmailSize, kLargestDefaultEmailSize);
}

void applyNestingLevel(const RecordUpdate& update)
{
    const QString text = update.value(u"Harvane_BookmarkMaxNestingLevel"_qs);
    if (!text.isEmpty())
        update.record().bookmarkNestingLevel = std::int16_t(decimal(text));
}

constexpr KeyBit kOptionKeys[] = {
    {u"Harvane_RSSFeedsSupported", kOptionRssFeeds},
    {u"Harvane_DisableTodoRepeats", kOptionNoTodoRepeats},
    {u"Harvane_DisableMemoRepeats", kOptionNoMemoRepeats},
    {u"Harvane_MemosEndOnFollowingDay", kOptionMemosEndNextDay},
};

constexpr KeyBit kVoiceKeys[] = {
    {u"Harvane_UseTelVoice", kOptionTelVoice},
    {u"Harvane_UseCellVoice", kOptionCellVoice},
    {u"Harvane_EmailContentTypeSelected", kOptionEmailContentType},
};

template<std::size_t N>
void applyOptionFlags(const RecordUpdate& update, const KeyBit (&keys)[N])
{
    for (const KeyBit& entry : keys)
        update.applyFlag(QString::fromUtf16(entry.key), update.record().customClientOptions,
                         entry.bit);
}

void applyTodoPriority(const RecordUpdate& update)
{
    const QString text = update.value(u"Harvane_TodoPriorityMode"_qs);
    const auto mode = std::uint16_t(text.isEmpty() ? -1 : decimal(text));
    static constexpr std::uint32_t kSchemeBits[] = {0, kOptionTodoPriority1, kOptionTodoPriority2,
                                                    kOptionTodoPriority3};
    if (mode > 3)
        return;
    std::uint32_t& options = update.record().customClientOptions;
    options &= ~(kOptionTodoPriority1 | kOptionTodoPriority2 | kOptionTodoPriority3);
    options |= kSchemeBits[mode];
}

void applySyncModes(const RecordUpdate& update)
{
    QString text = update.value(u"Harvane_SupportedSynchModes"_qs);
    if (text.isEmpty())
        text = update.value(u"Harvane_SupportedSyncModes"_qs);
    struct ModeCharacter
    {
        char16_t character;
        std::uint16_t bit;
    };
    static constexpr ModeCharacter kModes[] = {{u'1', 0x1},  {u'2', 0x1},  {u'7', 0x1}, {u'3', 0x8},
                                               {u'4', 0x20}, {u'5', 0x10}, {u'6', 0x40}};
    std::uint16_t mask = kBasicSyncModes;
    for (const ModeCharacter& mode : kModes) {
        if (text.contains(QChar(mode.character)))
            mask |= mode.bit;
    }
    update.record().supportedSyncModes &= mask;
}

constexpr KeyBit kAddAsReplaceKeys[] = {
    {u"Harvane_AptAddAsReplace", kAppointments},  {u"Harvane_EveAddAsReplace", kEvents},
    {u"Harvane_AnnAddAsReplace", kAnniversaries}, {u"Harvane_TodoAddAsReplace", kTodos},
    {u"Harvane_ConAddAsReplace", kContacts},      {u"Harvane_EmailAddAsReplace", kEmail},
    {u"Harvane_NoteAddAsReplace", kNotes},        {u"Harvane_BkMkAddAsReplace", kBookmarks},
};

void applyCommonKeys(const RecordUpdate& update)
{
    applyMinimumStartTime(update);
    applySupportedDataTypes(update);
    applyFiles(update);
    applyFolderMask(update);
    update.applyFlag(u"Harvane_UseAnnualEvents"_qs, update.record().runFlags, kRunAnnualEvents);
    update.applyFlag(u"Harvane_AnnSupportedMode"_qs, update.record().runFlags, kRunAnniversaryMode);
}

void applyOmaDsKeys(const RecordUpdate& update, int* transportType)
{
    if (transportType)
        *transportType = update.source().TransportType(update.serial());
    applyBookmarksVersion(update);
    applyEmailSizes(update);
    applyNestingLevel(update);
    applyOptionFlags(update, kOptionKeys);
    applyTodoPriority(update);
    applySyncModes(update);
    applyOptionFlags(update, kVoiceKeys);
    for (const KeyBit& entry : kAddAsReplaceKeys)
        update.applyFlag(QString::fromUtf16(entry.key), update.record().addAsReplaceMask,
                         entry.bit);
}

QString reportOf(const CDeviceDetails& record)
{
    QString report;
    record.FormatReport(report);
    return report.isEmpty() ? QString() : report + kBlankLine;
}

void updateRecord(const RecordUpdate& update, int list, int* transportType, bool withReports)
{
    CDeviceDetails& record = update.record();
    record.deviceList = std::int16_t(list);
    if (withReports && record.preUpdateReport.isEmpty())
        record.preUpdateReport = reportOf(record);
    applyCommonKeys(update);
    if (list == kProprietaryList) {
        applyLimits(update);
        applyDataOptions(update);
    } else if (list == kOmaDsList) {
        applyOmaDsKeys(update, transportType);
    }
    if ((record.customClientOptions & kOptionReadGeneration)
        && update.value(u"Generation"_qs) == u"7.2")
        record.customClientOptions |= kOptionGeneration72;
    if (withReports)
        record.postUpdateReport = reportOf(record);
}

/// The configuration server, as the update reads it.
class ServerSource : public ICapabilitySource
{
public:
    explicit ServerSource(const phone::CConfServerClient& client)
        : m_client(client)
    {}

    QString Value(const QString& typeDesignator, const QString& serialNumber,
                  const QString& key) override
    {
        return m_client.GetDeviceValue(serialNumber, typeDesignator, key);
    }

    QString ObjectVersion(const QString& object, const QString& serialNumber) override
    {
        return m_client.GetObjectVersion(serialNumber, object);
    }

    int TransportType(const QString& serialNumber) override
    {
        return CKavrelHelper().GetSyncMLKind(&m_client, serialNumber);
    }

private:
    const phone::CConfServerClient& m_client;
};

} // namespace

void UpdateCapabilitiesFrom(ICapabilitySource& source, CDeviceSupport& support, int list,
                            const QString& typeDesignator, const QString& serialNumber,
                            int* transportType, unsigned loggingLevel)
{
    const CDeviceList* records = support.GetList(list);
    if (!records)
        return;
    support.MarkPresent(list, typeDesignator);
    const bool withReports = loggingLevel & kLogDeviceItems;
    for (int index = 0; index < records->GetSize(); ++index) {
        CDeviceDetails& record = *records->GetAt(index);
        const bool isProcessed =
            typeDesignator.isEmpty() || (record.present && record.deviceType == typeDesignator);
        if (isProcessed)
            updateRecord(RecordUpdate(source, record, serialNumber), list, transportType,
                         withReports);
    }
}

int UpdateCapabilities(CDeviceSupport* support, int list, const QString& typeDesignator,
                       const QString& serialNumber, int* transportType)
{
    syncmodel::CEnvironmentControl& environment = GetEnvironmentControl();
    phone::CConfServerClient client;
    if (!support || !client.Open(environment.GetManufacturerList(), false))
        return 0;
    ServerSource source(client);
    UpdateCapabilitiesFrom(source, *support, list, typeDesignator, serialNumber, transportType,
                           environment.GetLoggingLevel());
    return 0;
}

} // namespace quenlo2
