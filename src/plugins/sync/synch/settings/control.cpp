#include "control.h"

#include "heldfiles.h"
#include "journalmarker.h"

#include "sync/synch/codes.h"

#include "syncmodel/bytes/scramblebytes.h"

#include "platform/disksync.h"
#include "platform/storage/compoundfile.h"
#include "platform/storage/memorystream.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>
#include <utility>
#include <vector>

using namespace platform;

namespace synch {

namespace {

constexpr std::int32_t kInvalidName = std::int32_t(0x8007007Bu);
constexpr std::uint32_t kStorageMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
constexpr std::uint32_t kStreamMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr std::uint32_t kCopyPiece = 256;

const QString kSetupStorage = u"Setup"_qs;
const QString kMainSetup = u"Setup"_qs;
const QString kMapping = u"Mapping"_qs;

QString applicationSetupName(int application)
{
    return u"AppSetup[%1]"_qs.arg(application);
}

QString externalEngineName(int slot)
{
    return u"ExternalEngine_%1"_qs.arg(slot);
}

/// Opens an element, or makes it when (and only when) it is missing.
template<typename Element, typename Open, typename Create>
IStorage::Opened<Element> openOrCreate(Open open, Create create)
{
    IStorage::Opened<Element> opened = open();
    if (opened || opened.error() != STG_E_FILENOTFOUND)
        return opened;
    return create();
}

/// Writes `bytes` at the target's position unless the same bytes lie there already: 0, or the
/// target's failure.
StorageStatus WriteIfChanged(IStream* target, const std::uint8_t* bytes, std::uint32_t count)
{
    QByteArray present(int(count), Qt::Uninitialized);
    std::uint32_t read = 0;
    if (const StorageStatus status = target->read(present.data(), count, &read); status < 0)
        return status;
    if (read == count && std::equal(bytes, bytes + count, present.constData()))
        return 0;
    if (const StorageStatus status = target->seek(-std::int64_t(read), SeekOrigin::Current);
        status < 0)
        return status;
    return target->write(bytes, count);
}

/// Settings in the stored form.
QByteArray encoded(QByteArray plain)
{
    syncmodel::ScrambleBytes(reinterpret_cast<std::uint8_t*>(plain.data()),
                             std::uint32_t(plain.size()));
    return plain;
}

} // namespace

QString EncodedName(const QString& plainName)
{
    return u"Encoded"_qs + plainName;
}

StorageStatus CopyEncoded(IStream* source, IStream* target)
{
    std::uint64_t size = 0;
    if (const StorageStatus status = source->size(size); status < 0)
        return status;
    for (IStream* stream : {source, target}) {
        if (const StorageStatus status = stream->seek(0, SeekOrigin::Start); status < 0)
            return status;
    }
    std::uint64_t copied = 0;
    std::uint8_t buffer[kCopyPiece];
    while (copied < size) {
        std::uint32_t read = 0;
        if (const StorageStatus status = source->read(buffer, kCopyPiece, &read); status < 0)
            return status;
        // A stream that ends before its own size cannot be copied whole.
        if (read == 0)
            return STG_E_READFAULT;
        syncmodel::ScrambleBytes(buffer, read);
        if (const StorageStatus status = WriteIfChanged(target, buffer, read); status < 0)
            return status;
        copied += read;
    }
    // A tail that the record no longer holds would load again at the next open.
    std::uint64_t targetSize = 0;
    if (const StorageStatus status = target->size(targetSize); status < 0)
        return status;
    return targetSize > copied ? target->setSize(copied) : 0;
}

CControl::CControl(std::chrono::milliseconds markAfter)
    : m_markAfter(markAfter)
{}

CControl::~CControl()
{
    Close();
}

std::int32_t CControl::Open(const QString& path, std::int32_t parentWindow, HolderWait wait)
{
    try {
        if (path.isEmpty())
            return kInvalidName;
        m_strPath = QFileInfo(path).absoluteFilePath();
        m_hWndParent = parentWindow;
        const bool opening = !m_pRoot;

        if (std::int32_t result = openRoot(wait); result < 0)
            return result;
        if (std::int32_t result = openSetupStorage(); result < 0)
            return result;
        if (std::int32_t result = openPair(kMainSetup, m_pSetup, m_pEncodedSetup); result < 0)
            return result;
        for (int application = 0; application < 2; ++application) {
            const QString name = applicationSetupName(application);
            if (std::int32_t result =
                    openPair(name, m_pAppSetup[application], m_pEncodedAppSetup[application]);
                result < 0)
                return result;
        }
        if (std::int32_t result = openPair(kMapping, m_pMapping, m_pEncodedMapping); result < 0)
            return result;
        SetupStreamPair& external = m_ExternalEngine[0];
        if (std::int32_t result = openPair(externalEngineName(0), external.twin, external.stored);
            result < 0)
            return result;
        if (opening)
            keepSavedSettings();
        return 0;
    } catch (const std::exception&) {
        return kFailure;
    }
}

std::int32_t CControl::openRoot(HolderWait wait)
{
    if (m_pRoot)
        return 0;
    auto opened = openHeldFile(wait);
    if (!opened)
        return opened.error();
    m_pRoot = *opened;
    m_journal.follow(m_strPath);
    m_markPending = false;
    m_flushFailed = false;
    m_processFlushFailures = UnflushedFiles::ofProcess().failedFlushes();
    if (const std::int32_t replayed = replayJournal(); replayed < 0) {
        // Nothing may be committed over what the journal holds.
        m_pRoot = {};
        m_journal.release();
        releaseHold();
        return replayed;
    }
    return 0;
}

/// What a run wrote after the file's last commit goes into the file before anything reads it. A
/// journal that cannot be read is the failure, and stays: what it holds, the stores hold too.
std::int32_t CControl::replayJournal()
{
    const auto pending = m_journal.pending();
    if (!pending)
        return pending.error();
    const std::vector<JournalRecord>& records = *pending;
    if (records.empty()) {
        m_journal.forget();
        return 0;
    }
    for (const JournalRecord& record : records) {
        if (const StorageStatus written = writeRecord(record); written < 0)
            return written;
    }
    // The run that journaled these records left the entries that they count for its later
    // flushes, and ended before them: the system still holds them, but a power cut after this
    // commit would take them, and the next run would take them for deleted on the PC.
    syncAllFileSystems();
    if (const StorageStatus committed = m_pRoot->commit(); committed < 0)
        return committed;
    m_journal.forget();
    return 0;
}

StorageStatus CControl::writeRecord(const JournalRecord& record)
{
    auto storage = openOrCreate<IStorage>(
        [&] { return m_pRoot->openStorage(record.storage, kStorageMode); },
        [&] { return m_pRoot->createStorage(record.storage, kStorageMode); });
    if (!storage)
        return storage.error();
    IStorage* parent = storage->get();
    auto stream =
        openOrCreate<IStream>([&] { return parent->openStream(record.stream, kStreamMode); },
                              [&] { return parent->createStream(record.stream, kStreamMode); });
    if (!stream)
        return stream.error();
    IStream* target = stream->get();
    if (const StorageStatus emptied = target->setSize(0); emptied < 0)
        return emptied;
    if (const StorageStatus written =
            target->write(record.bytes.constData(), std::uint32_t(record.bytes.size()));
        written < 0)
        return written;
    *stream = {};
    return parent->commit();
}

/// The root, counted among the openers of this process from before it is opened until it is
/// released, so that an opening that waits for them never misses one that holds the file.
IStorage::Opened<IStorage> CControl::openHeldFile(HolderWait wait)
{
    CHeldFiles& openers = CHeldFiles::ofProcess();
    const CHeldFiles::Clock::time_point deadline = CHeldFiles::Clock::now() + kLongestHolderWait;
    const QString canonical = QFileInfo(m_strPath).canonicalFilePath();
    const QString path = canonical.isEmpty() ? m_strPath : canonical;
    for (;;) {
        m_heldPath = path;
        const CHeldFiles::Releases seen = openers.hold(path);
        auto opened = openFile();
        if (opened)
            return opened;
        if (opened.error() != STG_E_SHAREVIOLATION || wait != HolderWait::kForThisProcess) {
            releaseHold();
            return opened;
        }
        m_heldPath.clear();
        if (!openers.waitAfterRefusal(path, seen, deadline))
            return opened;
    }
}

void CControl::releaseHold()
{
    if (m_heldPath.isEmpty())
        return;
    CHeldFiles::ofProcess().release(m_heldPath);
    m_heldPath.clear();
}

IStorage::Opened<IStorage> CControl::openFile()
{
    return openOrCreate<IStorage>([&] { return CompoundFile::open(m_strPath, kStorageMode); },
                                  [&] {
                                      auto created = CompoundFile::create(m_strPath, kStorageMode);
                                      // Some engines' passwords lie in the settings: only the
                                      // owner reads them.
                                      if (created)
                                          QFile::setPermissions(m_strPath, QFile::ReadOwner
                                                                               | QFile::WriteOwner);
                                      return created;
                                  });
}

std::int32_t CControl::openSetupStorage()
{
    if (m_pSetupStorage)
        return 0;
    auto opened =
        openOrCreate<IStorage>([&] { return m_pRoot->openStorage(kSetupStorage, kStorageMode); },
                               [&] { return m_pRoot->createStorage(kSetupStorage, kStorageMode); });
    if (!opened)
        return opened.error();
    m_pSetupStorage = *opened;
    return 0;
}

/// Opens the stored stream of `plainName` and makes its twin, unless each is held already.
std::int32_t CControl::openPair(const QString& plainName, StreamPtr& twin, StreamPtr& stored)
{
    if (std::int32_t result = openStoredStream(plainName, stored); result < 0)
        return result;
    if (twin)
        return 0;
    if (std::int32_t result = migratePlainStream(plainName, stored.get()); result < 0)
        return result;
    StreamPtr made = createTwin(plainName);
    if (!made)
        return STG_E_INSUFFICIENTMEMORY;
    // Settings that cannot be read must not open as the defaults, which a save would then keep.
    if (const StorageStatus copied = CopyEncoded(stored.get(), made.get()); copied < 0)
        return copied;
    made->seek(0, SeekOrigin::Start);
    twin = made;
    return 0;
}

StreamPtr CControl::createTwin(const QString&)
{
    return createMemoryStream();
}

std::int32_t CControl::openStoredStream(const QString& plainName, StreamPtr& stored)
{
    if (stored)
        return 0;
    const QString name = EncodedName(plainName);
    auto opened =
        openOrCreate<IStream>([&] { return m_pSetupStorage->openStream(name, kStreamMode); },
                              [&] { return m_pSetupStorage->createStream(name, kStreamMode); });
    if (!opened)
        return opened.error();
    stored = *opened;
    return 0;
}

/// A file of an older build holds the stream in the clear under its plain name.
std::int32_t CControl::migratePlainStream(const QString& plainName, IStream* stored)
{
    auto old = m_pSetupStorage->openStream(plainName, kStreamMode);
    if (!old)
        return old.error() == STG_E_FILENOTFOUND ? 0 : old.error();
    // The old stream goes only once its settings were taken over whole.
    if (const StorageStatus copied = CopyEncoded(old->get(), stored); copied < 0)
        return copied;
    *old = {};
    return m_pSetupStorage->destroyElement(plainName);
}

IStream* CControl::GetSetupStream(int which) const
{
    try {
        IStream* stream = nullptr;
        switch (which) {
        case 0:
        case 1:
            stream = m_pAppSetup[which].get();
            break;
        case -1:
            stream = m_pSetup.get();
            break;
        case -2:
            stream = m_pMapping.get();
            break;
        case -10:
            stream = m_ExternalEngine[0].twin.get();
            break;
        default:
            return nullptr;
        }
        if (stream)
            stream->seek(0, SeekOrigin::Start);
        return stream;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::int32_t CControl::WriteSetup()
{
    try {
        if (!m_pRoot)
            return kFailure;
        // A copy that failed half way is not committed: the file keeps its settings whole.
        if (const StorageStatus copied = copyTwinsBack(); copied < 0)
            return copied;
        if (StorageStatus committed = m_pSetupStorage->commit(); committed < 0)
            return committed;
        {
            const std::lock_guard guard(m_journalLock);
            if (const StorageStatus stands = journalStandsIn(); stands < 0)
                return stands;
        }
        if (StorageStatus committed = m_pRoot->commit(); committed < 0)
            return committed;
        {
            const std::lock_guard guard(m_journalLock);
            m_journal.forget();
        }
        keepSavedSettings();
        return 0;
    } catch (const std::exception&) {
        return kFailure;
    }
}

/// Whether the journal, should the commit fail or be cut, holds what the file's twins hold, with
/// the files that it counts on the disk: 0, or the failure that keeps this commit, and every
/// later one of this opening, from being made. Under the journal's lock.
///
/// The shadow counts what the engines wrote: what they left for a later flush must be on the disk
/// before the record of it, or a power cut would leave the next run taking the entries that the
/// disk lost for deleted on the PC, and deleting them on the other side. The flush forgot what it
/// could not put on the disk: as with one between commits, no later mark or commit may make
/// durable what counts it. A commit cut without the journal's records would lose them; one made
/// after a record that could not be appended would leave, cut, a journal short of the writes that
/// the engines made since, which the next opening would take in as the whole of them.
StorageStatus CControl::journalStandsIn()
{
    if (const StorageStatus failed = m_journal.appendFailure(); failed < 0)
        return failed;
    if (m_flushFailed || !flushWrittenFiles() || !m_journal.markDurable()) {
        m_flushFailed = true;
        return STG_E_WRITEFAULT;
    }
    return 0;
}

std::int32_t CControl::JournalSetup(std::vector<JournalRecord> streams)
{
    try {
        if (!m_pRoot)
            return kFailure;
        // Only the settings that changed since the file or its journal last took them are read
        // out in the stored form: most writes change none.
        QHash<QString, QByteArray> changed;
        for (const SettingsStream& settings : settingsStreams()) {
            if (!settings.twin)
                continue;
            auto plain = ReadWholeStream(settings.twin);
            if (!plain)
                return plain.error();
            const auto saved = m_savedSettings.constFind(settings.name);
            if (saved != m_savedSettings.cend() && *saved == *plain)
                continue;
            streams.push_back({kSetupStorage, EncodedName(settings.name), encoded(*plain)});
            changed.insert(settings.name, std::move(*plain));
        }
        const std::lock_guard guard(m_journalLock);
        if (const StorageStatus appended = m_journal.append(streams); appended < 0)
            return appended;
        m_savedSettings.insert(changed);
        askForMark();
        return 0;
    } catch (const std::exception&) {
        return kFailure;
    }
}

/// The first record that is not on the disk starts the wait for the mark, which puts on the disk
/// every record appended until then. A journal that takes no more records, or whose files' flush
/// failed, asks for none: nothing could be marked. Under the journal's lock.
void CControl::askForMark()
{
    if (m_markPending || m_flushFailed || !m_journal.hasRecordsToMark())
        return;
    m_servedByMarker = true;
    m_markPending = CJournalMarker::ofProcess().markAt(
        this, CJournalMarker::Clock::now() + m_markAfter, [this] { markWhenDue(); });
}

/// On the marker's thread, once the first record that is not on the disk has waited. A mark that
/// does not get there is not asked for again until the next record.
void CControl::markWhenDue()
{
    const std::lock_guard guard(m_journalLock);
    m_markPending = false;
    markJournalDurable();
}

/// A run killed by a shutdown between two commits keeps, once the system started again, what it
/// journaled up to the last mark: the files that those records count go to the disk before it.
/// Under the journal's lock, unless the marker can no longer call.
void CControl::markJournalDurable()
{
    if (m_flushFailed || !m_journal.hasRecordsToMark())
        return;
    if (!flushWrittenFiles() || !m_journal.markDurable())
        m_flushFailed = true;
}

/// The files that this opening's engines left for a later flush, and those that the process's
/// list holds, which nobody can tell apart: each of this opening's records may count one of them.
/// So a failure to flush the process's list, while the file is open, fails every opening then
/// open, whichever of them flushed it; a failure to flush another opening's files fails none
/// but that one.
bool CControl::flushWrittenFiles()
{
    UnflushedFiles& unattributed = UnflushedFiles::ofProcess();
    const bool ownFlushed = m_unflushedFiles.flush();
    const bool othersFlushed =
        unattributed.flush() && unattributed.failedFlushes() == m_processFlushFailures;
    return ownFlushed && othersFlushed;
}

std::vector<CControl::SettingsStream> CControl::settingsStreams() const
{
    std::vector<SettingsStream> streams = {
        {kMainSetup, m_pSetup.get(), m_pEncodedSetup.get()},
        {kMapping, m_pMapping.get(), m_pEncodedMapping.get()},
        {applicationSetupName(0), m_pAppSetup[0].get(), m_pEncodedAppSetup[0].get()},
        {applicationSetupName(1), m_pAppSetup[1].get(), m_pEncodedAppSetup[1].get()},
    };
    for (int slot = 0; slot < kExternalEngines; ++slot) {
        const SetupStreamPair& pair = m_ExternalEngine[slot];
        streams.push_back({externalEngineName(slot), pair.twin.get(), pair.stored.get()});
    }
    return streams;
}

StorageStatus CControl::copyTwinsBack()
{
    for (const SettingsStream& settings : settingsStreams()) {
        if (!settings.twin || !settings.stored)
            continue;
        if (const StorageStatus copied = CopyEncoded(settings.twin, settings.stored); copied < 0)
            return copied;
    }
    return 0;
}

/// The twins hold what the file holds now. One that cannot be read is taken for changed, and
/// journaled whole the next time.
void CControl::keepSavedSettings()
{
    m_savedSettings.clear();
    for (const SettingsStream& settings : settingsStreams()) {
        if (!settings.twin)
            continue;
        auto plain = ReadWholeStream(settings.twin);
        settings.twin->seek(0, SeekOrigin::Start);
        if (plain)
            m_savedSettings.insert(settings.name, std::move(*plain));
    }
}

std::int32_t CControl::Close()
{
    // No mark of the marker's runs from here on, and the run's last records are put on the disk
    // by this one.
    if (m_servedByMarker) {
        CJournalMarker::ofProcess().forget(this);
        m_servedByMarker = false;
    }
    m_markPending = false;
    markJournalDurable();
    // What the engines wrote after the last flush, such as a store that writes itself out as it
    // closes, is put on the disk by the next commit of the process, whatever file it commits.
    m_unflushedFiles.handTo(UnflushedFiles::ofProcess());
    for (int application = 0; application < 2; ++application) {
        m_pAppSetup[application] = {};
        m_pEncodedAppSetup[application] = {};
    }
    for (SetupStreamPair& pair : m_ExternalEngine)
        pair = {};
    m_pMapping = {};
    m_pEncodedMapping = {};
    m_pSetup = {};
    m_pEncodedSetup = {};
    m_pSetupStorage = {};
    m_pRoot = {};
    m_journal.release();
    releaseHold();
    m_savedSettings.clear();
    return 0;
}

} // namespace synch
