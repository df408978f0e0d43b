#include "callbackinterface.h"

#include "sync/fenlow/module/fenlowapp.h"
#include "sync/fenlow/run/operationtexts.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/property.h"
#include "syncmodel/vobject/stream.h"

#include "phone/api/conversions.h"

#include "platform/resources/formatmessage.h"
#include "platform/storage/memorystream.h"
#include "platform/storage/stream.h"

#include <algorithm>
#include <chrono>

namespace fenlow {
namespace {

constexpr int kBackupFolderString = 20126;
constexpr std::uint32_t kPhoneMemoryFull = 0x80300001;
/// "The file %s could not be synchronised."
constexpr int kFileNotSynchronisedString = 20140;
/// Operations below this move the progress within its first 100 steps.
constexpr std::uint32_t kFirstItemOperation = 9;
constexpr std::int16_t kRunStage = 8;
/// A change of a file this large is shown before its copy begins, which takes a while.
constexpr std::uint64_t kShownAtOnce = 1 << 20;

/// Log entry types.
constexpr std::int16_t kAddEntry = 2;
constexpr std::int16_t kModifyEntry = 3;
constexpr std::int16_t kDeleteEntry = 4;
constexpr std::int16_t kWarningEntry = 8;

bool isItemChange(std::uint32_t operation)
{
    return operation == phone::kFolderSyncDeleted || operation == phone::kFolderSyncModified
           || operation == phone::kFolderSyncAdded;
}

bool isPhase(std::uint32_t operation)
{
    return operation == phone::kFolderSyncComparing || operation == phone::kFolderSyncPreparing
           || operation == phone::kFolderSyncCopying || operation == phone::kFolderSyncEnded
           || operation == phone::kFolderSyncStateSaved;
}

bool isFailure(std::uint32_t operation)
{
    return operation == phone::kFolderSyncReadFailed || operation == phone::kFolderSyncStateFailed
           || operation == phone::kFolderSyncConnectionLost
           || operation == phone::kFolderSyncFileFailed
           || operation == phone::kFolderSyncFolderFailed;
}

std::int16_t entryTypeOf(std::uint32_t operation)
{
    switch (operation) {
    case phone::kFolderSyncDeleted:
        return kDeleteEntry;
    case phone::kFolderSyncModified:
        return kModifyEntry;
    default:
        return kAddEntry;
    }
}

QString trimmedOfBackslashes(QString path)
{
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    while (path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

bool isSafeName(const QString& name)
{
    return !name.isEmpty() && name != u"."_qs && name != u".."_qs && !name.contains(u'/')
           && !name.contains(QChar(0));
}

QString conflictLine(const char16_t* format, const phone::FolderSyncEntry* entry)
{
    const std::uint64_t time = entry->modified;
    return platform::formatMessage(format, IFFCallbackInterface::GetItemFolder(entry),
                                   phone::fromWide(entry->name), std::int64_t(entry->bytes),
                                   std::uint32_t(time >> 32), std::uint32_t(time));
}

/// A name that the vObject writer puts into its line as it stands: plain ASCII without a line
/// break, which takes no encoding and no character set.
bool isWrittenAsItStands(const QString& name)
{
    return std::all_of(name.begin(), name.end(), [](QChar character) {
        return character.unicode() < 0x80 && character != u'\r' && character != u'\n';
    });
}

void appendDigits(QString& text, std::int64_t value, int width)
{
    char16_t digits[4];
    for (int at = width - 1; at >= 0; --at, value /= 10)
        digits[at] = char16_t(u'0' + value % 10);
    text.append(QStringView(digits, width));
}

/// "yyyyMMddThhmmssZ" of seconds since 1970 in a year of four digits, as the date writer gives
/// it, without the cost of its formatting, which each change's record would pay.
QString utcDateTimeText(std::int64_t seconds)
{
    using namespace std::chrono;
    const sys_seconds instant{std::chrono::seconds(seconds)};
    const sys_days day = floor<days>(instant);
    const year_month_day date(day);
    const hh_mm_ss time(instant - day);

    QString text;
    text.reserve(16);
    appendDigits(text, int(date.year()), 4);
    appendDigits(text, unsigned(date.month()), 2);
    appendDigits(text, unsigned(date.day()), 2);
    text += u'T';
    appendDigits(text, time.hours().count(), 2);
    appendDigits(text, time.minutes().count(), 2);
    appendDigits(text, time.seconds().count(), 2);
    text += u'Z';
    return text;
}

const char16_t* policyText(ConflictPolicy policy)
{
    switch (policy) {
    case kPolicyNeutral:
        return u"'Neutral' conflict resolution is currently implemented.";
    case kPolicySourceWins:
        return u"'Source' conflict resolution is currently implemented.";
    case kPolicyTargetWins:
        return u"'Target' conflict resolution is currently implemented.";
    case kPolicyNoAction:
        return u"'No Action' conflict resolution is currently implemented.";
    }
    return u"";
}

} // namespace

IFFCallbackInterface::IFFCallbackInterface(platform::ComponentPtr<IProgress3> sink,
                                           const QObject* sinkThread, const QString& pcLocation,
                                           std::uint32_t filterKilobytes, bool pcIsSource,
                                           ConflictPolicy policy)
    : m_progress(CFenlowApp::instance().abortClock())
    , m_calls(sinkThread)
    , m_sink(std::move(sink))
    , m_backupFolderName(CFenlowApp::instance().string(kBackupFolderString))
    , m_pcLocation(pcLocation)
    , m_filterKilobytes(filterKilobytes)
    , m_pcIsSource(pcIsSource)
    , m_policy(policy)
    , m_backups(pcLocation, m_backupFolderName)
{}

IFFCallbackInterface::~IFFCallbackInterface()
{
    ReleaseProgress();
}

bool IFFCallbackInterface::AttachProgress()
{
    if (!m_released && m_sink && !m_progress.IsAttached())
        m_progress.AttachDispatch(m_sink.get(), false);
    return m_progress.IsAttached() != nullptr;
}

void IFFCallbackInterface::ReleaseProgress()
{
    m_calls.deliver();
    m_progress.DetachDispatch();
    m_sink = {};
    m_released = true;
}

phone::Code IFFCallbackInterface::Notify(std::uint32_t operation, std::uint32_t value,
                                         const phone::FolderSyncChange* item)
{
    if (const phone::Code code = PutBackupsOnDisk(); phone::failed(code))
        return code;
    if (!AttachProgress())
        return phone::SARV_OK;

    const QString text = FolderSyncOperationText(operation, item);
    if (isItemChange(operation)) {
        OnItemChanged(operation, item, text);
    } else if (isPhase(operation)) {
        FlushPendingChange();
        FlushPendingMessage();
        SetStageText(text);
        if (operation == phone::kFolderSyncEnded && value == 100) {
            ReleaseProgress();
            m_waitBudget = 0;
            return phone::SARV_OK;
        }
    } else if (isFailure(operation)) {
        OnFailure(operation, text);
    }

    ReportProgress(operation, value);
    if (!isItemChange(operation) || (item && item->bytes >= kShownAtOnce))
        m_calls.deliver();
    if (m_progress.Aborted()) {
        ReleaseProgress();
        m_waitBudget = 0;
        return kCancelled;
    }
    return phone::SARV_OK;
}

void IFFCallbackInterface::OnItemChanged(std::uint32_t operation,
                                         const phone::FolderSyncChange* item, const QString& text)
{
    FlushPendingChange();
    FlushPendingMessage();
    SetStageText(text);
    if (!item)
        return;
    // The side is the one that the change happens on; the log names the application it reached.
    const bool onSource = item->side == phone::kFolderSyncOnSource;
    const std::int32_t application = onSource == m_pcIsSource ? 1 : 0;
    const QString name = trimmedOfBackslashes(phone::fromWide(item->path));
    SetPendingChange(operation, application, name, VFileRecord(name, item->modified, item->bytes));
}

void IFFCallbackInterface::OnFailure(std::uint32_t operation, const QString& text)
{
    const std::uint32_t dropped = m_pendingOperation;
    ResetPendingChange();
    QString message = text;
    QString detail;
    const bool itemFailed =
        operation == phone::kFolderSyncFileFailed || operation == phone::kFolderSyncFolderFailed;
    if (itemFailed && dropped == phone::kFolderSyncAdded) {
        QString full;
        ConnectivityErrorTexts(kPhoneMemoryFull, full, &detail);
        message += u"\n\n"_qs + full;
    }
    LogEx(kWarningEntry, 1, 0, 0, FolderSyncFunctionName(kFunctionSynchronize), message, detail);
}

void IFFCallbackInterface::ReportProgress(std::uint32_t operation, std::uint32_t value)
{
    std::int16_t stageValue = std::int16_t(2 * value + 100);
    if (operation < kFirstItemOperation) {
        if (value <= 10)
            return;
        stageValue = std::int16_t(value);
    }
    m_calls.add([this, stageValue] { m_progress.SetStageValue(kRunStage, stageValue); });
}

void IFFCallbackInterface::SetStageText(const QString& text)
{
    m_calls.add([this, text] { m_progress.SetStageText(-1, text); });
}

void IFFCallbackInterface::LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                                 std::int32_t number3, const QString& text1, const QString& text2,
                                 const QString& text3)
{
    m_calls.add(
        [=, this] { m_progress.LogEx(type, number1, number2, number3, text1, text2, text3); });
}

void IFFCallbackInterface::FlushPendingChange()
{
    if (AttachProgress() && isItemChange(m_pendingOperation))
        LogEx(entryTypeOf(m_pendingOperation), 16, m_pendingApplication, 0, m_pendingName,
              m_pendingRecord, QString());
    ResetPendingChange();
}

void IFFCallbackInterface::FlushPendingMessage()
{
    if (AttachProgress() && !m_messageTitle.isEmpty())
        LogEx(kWarningEntry, 0, 0, 0, m_messageTitle, m_messageText, m_messageText2);
    m_messageTitle.clear();
    m_messageText.clear();
    m_messageText2.clear();
}

void IFFCallbackInterface::SetPendingChange(std::uint32_t operation, std::int32_t application,
                                            const QString& name, const QString& record)
{
    m_pendingOperation = operation;
    m_pendingApplication = application;
    m_pendingName = name;
    m_pendingRecord = record;
}

void IFFCallbackInterface::ResetPendingChange()
{
    SetPendingChange(0, 2, QString(), QString());
}

void IFFCallbackInterface::SetPendingMessage(const QString& title, const QString& text,
                                             const QString& text2)
{
    m_messageTitle = title;
    m_messageText = text;
    m_messageText2 = text2;
}

std::int32_t IFFCallbackInterface::FilterFile(const phone::FolderSyncEntry* file)
{
    if (m_filterKilobytes == 0 || !file)
        return 0;
    return file->bytes > std::uint64_t(m_filterKilobytes) * 1024 ? phone::kFolderSyncKeep : 0;
}

std::int32_t IFFCallbackInterface::FilterFolder(const phone::FolderSyncEntry* folder)
{
    if (!folder)
        return 0;
    const bool topLevel = !folder->parent || phone::fromWide(folder->parent->name).isEmpty();
    if (topLevel && phone::fromWide(folder->name) == m_backupFolderName)
        return phone::kFolderSyncKeep;
    return 0;
}

std::int32_t IFFCallbackInterface::BeforeFileDelete(const phone::FolderSyncEntry* file)
{
    if (BackUp(file))
        return 0;
    // The layer keeps the file; the user must learn that the folders stay apart.
    const QString name = file ? phone::fromWide(file->name) : QString();
    WarnKept(trimmedOfBackslashes(GetItemFolder(file) + name));
    return phone::kFolderSyncKeep;
}

void IFFCallbackInterface::WarnKept(const QString& path)
{
    if (!AttachProgress())
        return;
    const QString format = CFenlowApp::instance().string(kFileNotSynchronisedString);
    LogEx(kWarningEntry, 0, 0, 0, FolderSyncFunctionName(kFunctionSynchronize),
          format.isEmpty() ? path : platform::formatMessage(format, path), QString());
    m_calls.deliver();
}

bool IFFCallbackInterface::BackUp(const phone::FolderSyncEntry* file)
{
    if (!file || m_backupFolderName.isEmpty())
        return false;
    const std::optional<QString> folder = RelativeFolder(file);
    if (!folder)
        return false;
    // The file is deleted once the layer has asked about all that it deletes; the backup reaches
    // the disk with the others before that (PutBackupsOnDisk).
    return m_backups.backUp(folder->split(u'/', Qt::SkipEmptyParts), phone::fromWide(file->name));
}

phone::Code IFFCallbackInterface::PutBackupsOnDisk()
{
    const QStringList lost = m_backups.putOnDisk();
    for (const QString& path : lost)
        WarnKept(QString(path).replace(u'/', u'\\'));
    return lost.isEmpty() ? phone::SARV_OK : kCancelled;
}

std::int32_t IFFCallbackInterface::BeforeFolderDelete(const phone::FolderSyncEntry*)
{
    return 0;
}

std::int32_t IFFCallbackInterface::ResolveConflict(const phone::FolderSyncEntry* source,
                                                   const phone::FolderSyncEntry* target)
{
    // Whatever the logging level: the log names every file that a side's edit lost to the other's.
    if (source && target) {
        const QString text =
            conflictLine(u"SOURCE: %s%s, FileSize: %I64d, FileTime: 0x%08lX%08lX", source) + u'\n'
            + conflictLine(u"TARGET: %s%s, FileSize: %I64d, FileTime: 0x%08lX%08lX", target);
        SetPendingMessage(u"Resolve Conflict"_qs, text, QString::fromUtf16(policyText(m_policy)));
    }
    return m_policy;
}

QString IFFCallbackInterface::GetItemFolder(const phone::FolderSyncEntry* entry)
{
    if (!entry || !entry->parent)
        return u"\\"_qs;
    const phone::FolderSyncEntry* parent = entry->parent;
    const QString parentName = phone::fromWide(parent->name);
    const QString parentPath = phone::fromWide(parent->folder);
    if (parentName.isEmpty())
        return parentPath;
    return parentPath + parentName + u'\\';
}

std::optional<QString> IFFCallbackInterface::RelativeFolder(const phone::FolderSyncEntry* entry)
{
    QStringList names;
    for (const phone::FolderSyncEntry* parent = entry ? entry->parent : nullptr;
         parent && parent->parent; parent = parent->parent) {
        const QString name = phone::fromWide(parent->name);
        if (!isSafeName(name))
            return std::nullopt;
        names.prepend(name);
    }
    if (names.isEmpty())
        return QString();
    return names.join(u'/') + u'/';
}

QString IFFCallbackInterface::FileTimeToVDateTime(phone::FileTime time, bool force)
{
    // The file time's instant as it stands, with no zone conversion.
    constexpr std::uint64_t kTicksPerSecond = phone::kFileTimeTicksPerMillisecond * 1000;
    constexpr std::int64_t kSecondsFrom1601To1970 = phone::kMillisecondsFrom1601To1970 / 1000;
    const std::int64_t seconds = std::int64_t(time / kTicksPerSecond) - kSecondsFrom1601To1970;
    const syncmodel::CDateTime date = syncmodel::CDateTime::FromUnixSeconds(seconds);
    if (date.IsValid() && syncmodel::IsDateInRange(date))
        return utcDateTimeText(seconds);
    // Past the years that a date may have: the writer's own rules.
    QString text;
    syncmodel::FormatUtcDateTime(date, text, force);
    return text;
}

QString IFFCallbackInterface::VFileRecord(const QString& name, phone::FileTime modified,
                                          std::uint64_t bytes)
{
    if (!isWrittenAsItStands(name))
        return VFileRecordOfWriter(name, modified, bytes);
    // What the vObject writer makes of such a name, at a small part of its cost: the record is
    // made for every file that a run copies.
    QString record;
    record.reserve(name.size() + 96);
    record += u"BEGIN:VFILE\r\nUID:\r\nNAME:";
    record += name;
    record += u"\r\n";
    if (modified != 0) {
        record += u"DATE:";
        record += FileTimeToVDateTime(modified, false);
        record += u"\r\n";
    }
    if (bytes != 0) {
        record += u"SIZE:";
        record += QString::number(std::int64_t(bytes)); // as "%I64d" writes it
        record += u"\r\n";
    }
    record += u"END:VFILE\r\n";
    return record;
}

QString IFFCallbackInterface::VFileRecordOfWriter(const QString& name, phone::FileTime modified,
                                                  std::uint64_t bytes)
{
    syncmodel::CEntry entry(0, syncmodel::kVFile);
    entry.GetData()->AddProperty(
        std::make_unique<syncmodel::CvProperty>(u"NAME"_qs, QString(), name));
    if (modified != 0)
        entry.GetData()->AddProperty(std::make_unique<syncmodel::CvProperty>(
            u"DATE"_qs, QString(), FileTimeToVDateTime(modified, false)));
    if (bytes != 0)
        entry.GetData()->AddProperty(std::make_unique<syncmodel::CvProperty>(
            u"SIZE"_qs, QString(), platform::formatMessage(u"%I64d", std::int64_t(bytes))));

    auto memory = platform::createMemoryStream();
    if (!memory)
        return {};
    syncmodel::CvStream stream(memory.get());
    stream.SetOption(syncmodel::VSF_BARE_OBJECTS | syncmodel::VSF_DECODE_QP, true);
    // Names of any script reach the log whole.
    stream.SetCodePage(syncmodel::kVersitUtf8);
    stream.WriteEntry(entry, false);

    std::uint64_t size = 0;
    memory->size(size);
    memory->seek(0, platform::SeekOrigin::Start);
    QByteArray written(qsizetype(size), Qt::Uninitialized);
    std::uint32_t got = 0;
    memory->read(written.data(), std::uint32_t(size), &got);
    written.resize(got);
    return QString::fromUtf8(written);
}

} // namespace fenlow
