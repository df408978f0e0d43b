#pragma once

#include "flickwell/core/base/apibase.h"
#include "flickwell/core/base/quality.h"
#include "flickwell/core/phone/phonecontents.h"
#include "phone/devicemanager.h"

#include <QIcon>

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace flickwell {

class CAvailableMemoryReadThread;

/// One phone that has been seen. It is made on the GUI thread, where its icon and
/// getAvailableMemory() stay; the rest may be used from any thread.
class DeviceInfo : public Kavrel_API::API_Base
{
    Q_OBJECT

public:
    /// The theme has an icon for each but the first.
    enum class MediaKind { Unknown, Serial, Bluetooth, Usb };

    /// Asks the phone nothing: getAvailableMemory(true) reads its memories off the GUI thread.
    explicit DeviceInfo(const phone::Device& device);
    ~DeviceInfo() override;

    const QString& serial() const { return m_serial; }
    const QString& model() const { return m_model; }
    QString friendlyName() const;
    int connectionMedia() const;
    MediaKind mediaKind() const;
    /// Its pictures have the state QIcon::On; null when there is none, or while the picture is
    /// still to come from the phone with the first reading of its memories.
    QIcon icon();

    bool isConnected() const { return m_connected; }
    void setConnected(bool connected);
    /// Reads the name and the connection again.
    void refresh();

    /// 0 when the phone does not tell.
    std::uint32_t deviceType();
    std::uint32_t deviceTypeDetail();

    /// Asks the phone when `reread` is set or no memory is known. A reading under way on another
    /// thread is waited for, and serves as the one asked for: it began before the call, so that
    /// figures compared with later ones still show any change made since.
    /// Once `stop` is requested it waits no longer and reads nothing: the memories are those
    /// known then.
    QList<MemoryRecord> memoryList(bool reread = false, std::stop_token stop = {});
    /// Whether a reading has told the memories.
    bool knowsMemories() const { return m_readings > 0; }
    QStringList memoryNames() const;
    QStringList memorySecondTexts() const;
    QStringList memoryFolders() const;
    /// The memory that videos go to.
    int memoryIndex() const;
    int qualityLevel() const;
    /// Takes the memory index and the quality from the phone's stored profile.
    void applyProfile();

    /// The free bytes of that memory as last read. With `readAgain`, sig_MemoryUpdated() follows
    /// when the phone has answered.
    qint64 getAvailableMemory(bool readAgain = false);

    bool readVideoFiles(std::stop_token stop = {});
    QList<PhoneFileEntry> videoFiles() const;

signals:
    void sig_MemoryUpdated(const QString& serial, qint64 available);
    void sig_DeviceDisconnected();

private:
    friend class CAvailableMemoryReadThread;

    /// One reading, which the caller has counted among those under way.
    bool readMemoryList();
    bool readAndKeepMemories();
    void startMemoryReading();
    void traceMemoryRead() const;
    void onDoneThreadMemoryReading(bool status);
    QStringList memoryTexts(QString MemoryRecord::*text) const;
    qint64 availableMemory() const;
    phone::DeviceTypeRecord typeRecord();
    void saveSettings() const;
    /// None while the picture is still to come from the phone.
    std::optional<QIcon> makeIcon() const;
    /// The phone's own picture, unless the configuration names one that is there already.
    void fetchPhonePicture();

    const QString m_serial;
    const QString m_model;
    std::atomic<bool> m_connected = true;
    std::optional<QIcon> m_icon;

    /// Guards the two counts of readings of the memories, and is never held during one.
    std::mutex m_readingsLock;
    std::condition_variable_any m_readingEnded;
    int m_readingsUnderWay = 0;
    /// The readings that succeeded.
    std::atomic<int> m_readings = 0;

    mutable QMutex m_stateLock;
    QString m_friendlyName;
    int m_connectionMedia = 0;
    phone::DeviceTypeRecord m_type;
    QList<MemoryRecord> m_memories;
    int m_memoryIndex = 0;
    int m_qualityLevel = QualityMedium;
    QList<PhoneFileEntry> m_videoFiles;
    /// The picture file that the phone gave at its first reading; empty when none was needed.
    std::optional<QByteArray> m_phonePicture;

    bool m_memoryReadingWanted = false;
    /// A child, from the start of a reading until its end has been handled.
    CAvailableMemoryReadThread* m_memoryThread = nullptr;
};

} // namespace flickwell
