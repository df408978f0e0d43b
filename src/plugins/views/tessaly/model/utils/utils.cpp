/*
 * Gives the message view its file names, temporary files, sizes, dates and answers about a phone's
 * abilities. Temporary files start from GetTempFolder; GetUniqueFileName then reserves a name
 * there, or SaveToFile replaces a file as a whole. Dates cross to the phone's records in UTC and
 * come back at the PC's offset for that moment. The functions are static, and the state they share
 * across calls is limited to a fallback folder and a name counter.
 */
#include "tessaly/model/utils/utils.h"

#include "phone/api/items.h"
#include "phone/devicemanager.h"
#include "platform/folders.h"
#include "tessaly/model/utils/localzone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <memory>

namespace {

constexpr char16_t kIllegalCharacters[] = u"<>|\"\\/:*?";
// From this number on, a name that is merely free is accepted, which ends the search in a folder
// where nothing can be created.
constexpr int kCandidatesThatMustBeCreated = 100;
const QString kTempFolderName = u"Kavrel Palisade - Messages"_qs;

// Compares what follows the last dot, so "a.b.MMS" counts as mms.
bool hasSuffix(const QString& path, QStringView suffix)
{
    return QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

bool createEmpty(const QString& path)
{
    if (QFileInfo::exists(path))
        return false;
    QFile file(path);
    // NewOnly makes the open fail if the file has appeared since the check above, so two callers
    // cannot both claim one name.
    if (!file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return false;
    file.close();
    return true;
}

/// A private folder of this run, for when the usual one cannot be made.
QString fallbackTempFolder()
{
    // Made on the first call and kept for the process, so later calls get the same folder.
    // QTemporaryDir removes it with its content when the static is destroyed at exit.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto made = std::make_unique<QTemporaryDir>(
            platform::knownFolder(platform::Folder::Temporary) + u"/Kavrel-Messages-XXXXXX"_qs);
        if (!made->isValid())
            made = std::make_unique<QTemporaryDir>();
        return made;
    }();
    return folder->path();
}

} // namespace

bool CUtils::IsMessageFile(const QString& path)
{
    return IsMMSFile(path) || IsVMGFile(path) || IsCSVFile(path);
}

bool CUtils::IsMMSFile(const QString& path)
{
    return hasSuffix(path, u"mms");
}

bool CUtils::IsVMGFile(const QString& path)
{
    return hasSuffix(path, u"vmg");
}

bool CUtils::IsCSVFile(const QString& path)
{
    return hasSuffix(path, u"csv");
}

QStringList CUtils::LocalPaths(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (const QString path = url.toLocalFile(); !path.isEmpty())
            paths.append(path);
    return paths;
}

QString CUtils::GetIllegalCharactersText()
{
    return u"\\ / : * ? < > |"_qs;
}

QString CUtils::ReplaceIllegalCharacters(const QString& name)
{
    QString replaced = name;
    for (QChar& character : replaced) {
        // Replaced one for one, so the length stays: "a:b?" becomes "a_b_".
        if (std::u16string_view(kIllegalCharacters).find(character.unicode())
            != std::u16string_view::npos)
            character = u'_';
    }
    return replaced;
}

// Tries the name itself, then numbers it: "Note.mms", "Note(1).mms", "Note(2).mms". In a folder
// that cannot be written to, 1 to 99 fail and "Note(100).mms" is returned without a file, provided
// it is free.
QString CUtils::GetUniqueFileName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.path();
    // Cleans the file name alone; the folder needs its separators.
    const QString name = ReplaceIllegalCharacters(info.fileName());
    const QString first = QDir(folder).filePath(name);
    if (createEmpty(first))
        return first;

    // Splits at the last dot, so "a.b.vmg" is numbered as "a.b(1).vmg".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    for (int n = 1;; ++n) {
        const QString candidate =
            QDir(folder).filePath(u"%1(%2).%3"_qs.arg(base).arg(n).arg(suffix));
        if (createEmpty(candidate))
            return candidate;
        if (n >= kCandidatesThatMustBeCreated && !QFileInfo::exists(candidate))
            return candidate;
    }
}

bool CUtils::SaveToFile(const QByteArray& bytes, const QString& path)
{
    if (path.isEmpty())
        return false;
    // QSaveFile writes beside the target and replaces it in the commit, so after an early return
    // the old content is still there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A write that waits in the buffer fails only in the flush; the commit would not see it.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return file.commit();
}

int CUtils::GetSizeInKilobytes(qint64 bytes)
{
    // Rounds up: 1 and 1024 bytes give 1, 1025 gives 2. Negative sizes count as 0.
    return int((std::max<qint64>(bytes, 0) + 1023) / 1024);
}

QString CUtils::GetSizeText(qint64 bytes)
{
    return QCoreApplication::translate("Label text", "%1 kB", "%1 is size in kilobytes")
        .arg(GetSizeInKilobytes(bytes));
}

QString CUtils::GetTempFolder()
{
    const QString folder =
        platform::knownFolder(platform::Folder::Temporary) + u'/' + kTempFolderName;
    // Checked on every call, so a folder deleted during the run is made again. One that exists but
    // is not writable leads to the fallback.
    if (QDir().mkpath(folder) && QFileInfo(folder).isWritable())
        return folder;
    return fallbackTempFolder();
}

void CUtils::CenterToParent(QWidget* dialog)
{
    if (!dialog || !dialog->parentWidget() || !dialog->parentWidget()->window())
        return;
    // The larger of the two minimums in each direction. The dialog gets this size first, as the
    // position below is worked out from it: at 400 x 300 its corner lies 200 left of and 150 above
    // the parent window's centre.
    const QSize size = dialog->minimumSize().expandedTo(dialog->minimumSizeHint());
    dialog->resize(size);
    const QRect frame = dialog->parentWidget()->window()->frameGeometry();
    dialog->move(frame.center() - QPoint(size.width() / 2, size.height() / 2));
}

QString CUtils::ToQString(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

std::u16string CUtils::ToWString(const QString& text)
{
    return text.toStdU16String();
}

bool CUtils::CopyBytes(const void* buffer, int length, QByteArray& bytes)
{
    if (!buffer || length <= 0)
        return false;
    // This constructor copies the bytes, so the buffer may be released afterwards.
    bytes = QByteArray(static_cast<const char*>(buffer), length);
    return true;
}

void CUtils::ToCADate(const QDateTime& dateTime, phone::CA_DATE_RECORD* record)
{
    if (!record)
        return;
    *record = phone::CA_DATE_RECORD{};
    // The record has been cleared by now, so an invalid date leaves none of its earlier values
    // behind.
    if (!dateTime.isValid())
        return;
    // Date and time are both taken from the converted value, since the conversion can change the
    // day: 23:30 at UTC-2 is 01:30 on the next day.
    const QDateTime utc = dateTime.toUTC();
    record->year = std::uint16_t(utc.date().year());
    record->month = std::uint8_t(utc.date().month());
    record->day = std::uint8_t(utc.date().day());
    record->hour = std::uint8_t(utc.time().hour());
    record->minute = std::uint8_t(utc.time().minute());
    record->second = std::uint8_t(utc.time().second());
}

QDateTime CUtils::FromCADate(const phone::CA_DATE_RECORD& record)
{
    if (record.isEmpty())
        return {};
    return AtLocalOffset(QDateTime(QDate(record.year, record.month, record.day),
                                   QTime(record.hour, record.minute, record.second), Qt::UTC));
}

// The offset is asked for the moment itself, not for now, so summer and winter dates each get
// their own. The instant stays the same; just its presentation changes.
QDateTime CUtils::AtLocalOffset(const QDateTime& moment)
{
    // Fixed at the offset from UTC then: a time in the system's zone asks the zone again for every
    // comparison, and a list sorts tens of thousands of them.
    return moment.toOffsetFromUtc(CLocalZone::OffsetFromUtc(moment));
}

QDateTime CUtils::LocalNow()
{
    return AtLocalOffset(QDateTime::currentDateTimeUtc());
}

QString CUtils::GenerateUniqueName(const QString& prefix)
{
    static std::atomic<quint64> counter = 0;
    // All prefixes share the one counter: "A" and then "B" give "A1" and "B2". The atomic
    // increment keeps numbers distinct across threads.
    return (prefix.isEmpty() ? u"ELID"_qs : prefix) + QString::number(++counter);
}

namespace {

/// The phone's capability words, or none when it cannot be asked.
std::optional<phone::DeviceCapabilityRecord> capabilitiesOf(const QString& serial)
{
    // Opened for each question and released on return; the caller gets its own copy of the record.
    const auto devices = phone::DeviceManager::open();
    if (!devices)
        return std::nullopt;
    const auto capabilities = devices->capabilities(serial);
    if (!capabilities)
        return std::nullopt;
    return *capabilities;
}

} // namespace

bool CUtils::IsMessagingSupported(const QString& serial)
{
    if (serial.trimmed().isEmpty())
        return false;
    const auto capabilities = capabilitiesOf(serial);
    // A phone that cannot be asked counts as unsupported here, the opposite of IsMMSSupported.
    return capabilities && (capabilities->sms & phone::kSupported);
}

bool CUtils::IsMMSSupported(const QString& serial)
{
    const auto capabilities = capabilitiesOf(serial);
    // MMS is denied only when the phone has answered and the bit is missing.
    return !capabilities || (capabilities->mms & phone::kSupported);
}
