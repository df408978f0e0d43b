/*
 * Keeps what is known of one phone and renews it from the phone. A memory reading runs in
 * readMemoryList(), either on the thread that called memoryList() or on a worker begun by
 * getAvailableMemory(true). Both starters count it in m_readingsUnderWay beforehand, and
 * readMemoryList() takes it off at the end, which wakes the callers waiting in memoryList().
 * m_stateLock guards the values that readings replace and is released before the phone is asked,
 * so the getters don't block on a slow phone.
 */
#include "flickwell/core/phone/deviceinfo.h"

#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/phone/availablememoryreadthread.h"
#include "flickwell/core/phone/phoneicon.h"
#include "flickwell/core/phone/phonetrace.h"

namespace flickwell {

DeviceInfo::DeviceInfo(const phone::Device& device)
    : m_serial(device.serial)
    , m_model(device.model)
    , m_friendlyName(device.friendlyName)
    , m_connectionMedia(int(device.bestMedia()))
{
    saveSettings();
}

DeviceInfo::~DeviceInfo()
{
    // The reading uses this object's members, which go before its children do.
    delete m_memoryThread;
}

QString DeviceInfo::friendlyName() const
{
    const QMutexLocker locker(&m_stateLock);
    return m_friendlyName;
}

int DeviceInfo::connectionMedia() const
{
    const QMutexLocker locker(&m_stateLock);
    return m_connectionMedia;
}

DeviceInfo::MediaKind DeviceInfo::mediaKind() const
{
    // Keeps the highest set bit, so that a value with several bits still matches one case: 6
    // becomes 4, and 0 stays 0.
    switch (std::bit_floor(std::uint32_t(connectionMedia()))) {
    case phone::kMediaInfrared:
    case phone::kMediaSerial:
        return MediaKind::Serial;
    case phone::kMediaBluetooth:
        return MediaKind::Bluetooth;
    case phone::kMediaUsb:
        return MediaKind::Usb;
    default:
        return MediaKind::Unknown;
    }
}

QIcon DeviceInfo::icon()
{
    // A missing result is not kept, so the next call tries again once the phone's picture may have
    // come. An icon that has been made stays for the life of the object.
    if (!m_icon)
        m_icon = makeIcon();
    return m_icon.value_or(QIcon());
}

std::optional<QIcon> DeviceInfo::makeIcon() const
{
    const bool reachable = connectionMedia() != 0;
    Kavrel_API::API_PhoneIcon picture;
    // A phone that is not reachable still gets its configured picture if a profile is stored for
    // it.
    if (reachable || readPhoneProfile(m_serial))
        picture.loadFromConfiguration(m_serial, FileManager::dataFolder());
    if (reachable && !picture.hasIcon()) {
        QMutexLocker locker(&m_stateLock);
        const std::optional<QByteArray> fromPhone = m_phonePicture;
        locker.unlock();
        // Unset means that the first reading has not delivered yet. An empty array means that it
        // has, and brought no picture.
        if (!fromPhone)
            return std::nullopt;
        picture.loadFromData(*fromPhone);
    }
    return picture.icon();
}

void DeviceInfo::fetchPhonePicture()
{
    const QString folder = FileManager::dataFolder();
    QByteArray picture;
    if (connectionMedia() != 0 && !Kavrel_API::API_PhoneIcon::isConfigured(m_serial, folder))
        picture = Kavrel_API::API_PhoneIcon::readFromPhone(m_serial, m_model, folder);
    const QMutexLocker locker(&m_stateLock);
    // Stored even when empty, because that ends the waiting state in makeIcon().
    m_phonePicture = picture;
}

void DeviceInfo::setConnected(bool connected)
{
    // Set before the signal, so that a directly called slot already finds isConnected() false.
    m_connected = connected;
    if (!connected)
        emit sig_DeviceDisconnected();
}

void DeviceInfo::refresh()
{
    const auto manager = phone::DeviceManager::open();
    if (!manager)
        return;
    // A phone that the manager does not find keeps its last known name and connection.
    if (const auto device = manager->device(m_serial)) {
        const QMutexLocker locker(&m_stateLock);
        m_friendlyName = device->friendlyName;
        m_connectionMedia = int(device->bestMedia());
    }
}

std::uint32_t DeviceInfo::deviceType()
{
    return typeRecord().deviceType;
}

std::uint32_t DeviceInfo::deviceTypeDetail()
{
    return typeRecord().detail;
}

phone::DeviceTypeRecord DeviceInfo::typeRecord()
{
    QMutexLocker locker(&m_stateLock);
    // Type 0 stands for not yet known, so a phone that gave no answer is asked again at the next
    // call.
    if (m_type.deviceType != 0)
        return m_type;
    // The other fields stay readable while the phone answers.
    locker.unlock();
    phone::DeviceTypeRecord type;
    if (const auto manager = phone::DeviceManager::open())
        type = manager->type(m_serial).valueOr({});

    locker.relock();
    // Another thread may have stored a type while the lock was open; the one stored first stays.
    if (m_type.deviceType == 0)
        m_type = type;
    return m_type;
}

QList<MemoryRecord> DeviceInfo::memoryList(bool reread, std::stop_token stop)
{
    std::unique_lock readings(m_readingsLock);
    const int readBefore = m_readings;
    const bool ended =
        m_readingEnded.wait(readings, stop, [this] { return m_readingsUnderWay == 0; });
    // The count rises with successful readings alone. If it went from 2 to 3 during the wait, that
    // result serves this caller; if the awaited reading failed, it stays 2 and a reread asks the
    // phone itself.
    const bool joinedOne = m_readings != readBefore;
    const bool mayRead = ended && !stop.stop_requested();
    // memoryNames() takes m_stateLock while m_readingsLock is held. Taking the two in the opposite
    // order elsewhere could deadlock.
    if (mayRead && ((reread && !joinedOne) || memoryNames().isEmpty())) {
        // Counted before the lock opens, so that a second caller waits for this reading and
        // doesn't start its own.
        ++m_readingsUnderWay;
        readings.unlock();
        readMemoryList();
    }

    // After a failed reading this is still the earlier list.
    const QMutexLocker locker(&m_stateLock);
    return m_memories;
}

bool DeviceInfo::readMemoryList()
{
    const bool read = readAndKeepMemories();
    // The new memories are in place before the count drops, so a woken caller finds them.
    std::unique_lock readings(m_readingsLock);
    --m_readingsUnderWay;
    // A failed reading doesn't raise the count, so the first success is the one that sees 0,
    // however many failures came before.
    const bool isFirst = read && m_readings++ == 0;
    readings.unlock();
    m_readingEnded.notify_all();

    if (isFirst) {
        saveSettings();
        // Here rather than on the GUI thread, which makes the icon from it.
        fetchPhonePicture();
    }
    // Comes after the picture has been fetched, so a receiver that now asks for the icon can get
    // it.
    if (read)
        emit sig_MemoryUpdated(m_serial, availableMemory());
    return read;
}

bool DeviceInfo::readAndKeepMemories()
{
    const auto memories = readMemories(m_serial, m_model);
    if (!memories)
        return false;

    QMutexLocker locker(&m_stateLock);
    m_memories = *memories;
    locker.unlock();

    // applyProfile() takes m_stateLock itself, and the mutex is not recursive, so it has to be
    // open by now.
    applyProfile();
    return true;
}

void DeviceInfo::applyProfile()
{
    // Without a profile the index and quality stay as they were, at first 0 and medium.
    if (const auto profile = readPhoneProfile(m_serial)) {
        const QMutexLocker locker(&m_stateLock);
        m_memoryIndex = profile->memory;
        m_qualityLevel = profile->quality;
    }
}

QStringList DeviceInfo::memoryTexts(QString MemoryRecord::*text) const
{
    const QMutexLocker locker(&m_stateLock);
    QStringList texts;
    // The texts keep the order of m_memories, so one index means the same memory in the names,
    // second texts and folders, as long as no reading comes between the calls.
    for (const MemoryRecord& memory : m_memories)
        texts.append(memory.*text);
    return texts;
}

QStringList DeviceInfo::memoryNames() const
{
    return memoryTexts(&MemoryRecord::name);
}

QStringList DeviceInfo::memorySecondTexts() const
{
    return memoryTexts(&MemoryRecord::secondText);
}

QStringList DeviceInfo::memoryFolders() const
{
    return memoryTexts(&MemoryRecord::folder);
}

int DeviceInfo::memoryIndex() const
{
    const QMutexLocker locker(&m_stateLock);
    return m_memoryIndex;
}

int DeviceInfo::qualityLevel() const
{
    const QMutexLocker locker(&m_stateLock);
    return m_qualityLevel;
}

qint64 DeviceInfo::availableMemory() const
{
    const QMutexLocker locker(&m_stateLock);
    // value() gives an empty record for an index outside the list, so the result is 0 before the
    // first reading, or for index 1 when there is one memory.
    return m_memories.value(m_memoryIndex).free;
}

// Doesn't wait: it returns the figure known now. Several requests during one reading lead to a
// single further reading, since they only set a flag.
qint64 DeviceInfo::getAvailableMemory(bool readAgain)
{
    // A reading that is under way may have begun before the change that the caller knows of.
    if (readAgain && m_memoryThread)
        m_memoryReadingWanted = true;
    else if (readAgain)
        startMemoryReading();
    return availableMemory();
}

void DeviceInfo::startMemoryReading()
{
    // Counted at once, so that memoryList() waits for it even before the thread runs.
    const std::lock_guard readings(m_readingsLock);
    ++m_readingsUnderWay;
    m_memoryThread = new CAvailableMemoryReadThread(this);
    connect(m_memoryThread, &CAvailableMemoryReadThread::sig_FinishedReadingMemory, this,
            &DeviceInfo::onDoneThreadMemoryReading);
    m_memoryThread->start();
}

void DeviceInfo::traceMemoryRead() const
{
    constexpr qint64 kBytesPerMiB = 0x100000;
    // The division drops the remainder: 1,572,864 bytes appear as 1.
    qCDebug(phoneTrace).noquote() << QString(53, '!') + " finished reading the memory for "
                                         + m_serial + ": "
                                         + QString::number(availableMemory() / kBytesPerMiB);
}

void DeviceInfo::onDoneThreadMemoryReading(bool status)
{
    // The signal came queued, so the thread is past its emission and about to end.
    delete std::exchange(m_memoryThread, nullptr);
    if (status)
        traceMemoryRead();
    // m_memoryThread is clear by now, which startMemoryReading() needs, as it overwrites the
    // pointer. The flag is taken back first, so a request is served once, also when the last
    // reading failed.
    if (std::exchange(m_memoryReadingWanted, false))
        startMemoryReading();
}

bool DeviceInfo::readVideoFiles(std::stop_token stop)
{
    const auto report = [this](phone::Code code) {
        checkResult(code, QObject::tr("Failed to read the phone's file system."));
    };
    const auto videos = listVideos(m_serial, memoryFolders(), report, std::move(stop));
    // A stopped or interrupted search leaves the previous list in place. A single unreadable
    // folder is reported and doesn't end up here.
    if (!videos)
        return false;

    const QMutexLocker locker(&m_stateLock);
    m_videoFiles = *videos;
    return true;
}

QList<PhoneFileEntry> DeviceInfo::videoFiles() const
{
    const QMutexLocker locker(&m_stateLock);
    return m_videoFiles;
}

void DeviceInfo::saveSettings() const
{
    platform::Settings settings = productSettings();
    settings.beginGroup("Settings/" + m_serial);
    // No names are known when the constructor saves, and skipping the key then keeps the list
    // stored earlier. "DEV" and "MMC" are stored as "DEV$MMC".
    if (const QStringList names = memoryNames(); !names.isEmpty())
        settings.setValue("SupportedMemory", names.join('$'));
    settings.setValue("PhoneName", friendlyName());
}

} // namespace flickwell
