#include "virtualphone/foldersync/synchronizer.h"

#include "phone/api/conversions.h"
#include "virtualphone/foldersync/diskentry.h"
#include "virtualphone/foldersync/entrychain.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace virtualphone::foldersync {
namespace {

using namespace phone;

constexpr qint64 kChunk = 64 * 1024;
/// What a run answers when what it wrote could not be put on the disk.
constexpr Code kWriteFailed = ESARV_NOT_ENOUGH_MEMORY;

bool endsTheRun(Code code)
{
    return code == ESARV_CANCELLED || code == ESARV_MEMORY_FULL || code == ESARV_CONNECTION_LOST
           || code == ESARV_CONNECTION_REMOVED;
}

const FolderSyncItem& phoneItemOf(const FolderSyncItem& source, const FolderSyncItem& target)
{
    return source.kind() == kFolderSyncPhoneItem ? source : target;
}

const FolderSyncItem& pcItemOf(const FolderSyncItem& source, const FolderSyncItem& target)
{
    return source.kind() == kFolderSyncPcItem ? source : target;
}

FolderSyncCounts& countsOf(FolderSyncStatistics& statistics, bool isFolder)
{
    return isFolder ? statistics.folders : statistics.files;
}

Seen seenOf(const SideEntry& entry)
{
    return {entry.bytes, entry.modified};
}

/// What one read of the file gives: up to `size` bytes; -1 when it failed.
qint64 readSome(int descriptor, char* data, qint64 size)
{
    while (true) {
        const ssize_t read = ::read(descriptor, data, std::size_t(size));
        if (read >= 0 || errno != EINTR)
            return read;
    }
}

/// The next `size` bytes of the file, fewer only at its end; -1 when a read failed.
qint64 readFully(int descriptor, char* data, qint64 size)
{
    qint64 filled = 0;
    while (filled < size) {
        const qint64 read = readSome(descriptor, data + filled, size - filled);
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        filled += read;
    }
    return filled;
}

/// Gives the open file the time of modification that its source has, to the millisecond as the
/// listings give it; its time of access is left alone.
void setModified(int descriptor, FileTime modified)
{
    if (modified == 0)
        return;
    const std::int64_t milliseconds =
        std::int64_t(modified / kFileTimeTicksPerMillisecond) - kMillisecondsFrom1601To1970;
    const std::int64_t seconds = milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0);
    const timespec times[2] = {
        {0, UTIME_OMIT}, {time_t(seconds), long((milliseconds - seconds * 1000) * 1'000'000)}};
    ::futimens(descriptor, times);
}

} // namespace

Synchronizer::Synchronizer(FolderSyncSession& session, FolderSyncItem& source,
                           FolderSyncItem& target, bool twoWay)
    : m_session(session)
    , m_source(source)
    , m_target(target)
    , m_twoWay(twoWay)
    , m_sourceIsPc(source.kind() == kFolderSyncPcItem)
    , m_stateFile(PairState::fileFor(phoneItemOf(source, target).serial(),
                                     pcItemOf(source, target).folder(),
                                     phoneItemOf(source, target).folder()))
{}

FolderSyncItem& Synchronizer::item(Where where) const
{
    return where == Where::Source ? m_source : m_target;
}

Code Synchronizer::run(FolderSyncStatistics& statistics)
{
    const Code code = synchronize();
    announce(kFolderSyncEnded, 100, nullptr);
    statistics.files = m_statistics.files;
    statistics.folders = m_statistics.folders;
    return failed(code) ? code : m_firstItemFailure;
}

Code Synchronizer::synchronize()
{
    if (const Code code = readBoth(); failed(code)) {
        if (code == ESARV_CONNECTION_LOST)
            announce(kFolderSyncConnectionLost, 0, nullptr);
        else
            announce(kFolderSyncReadFailed, 0, nullptr);
        return code;
    }
    if (const Code code = announce(kFolderSyncComparing, 0, nullptr); failed(code))
        return code;
    const std::vector<Action> actions = plan(m_pairs, m_twoWay, judge());
    if (const Code code = announce(kFolderSyncComparing, 100, nullptr); failed(code))
        return code;
    if (const Code code = announce(kFolderSyncPreparing, 100, nullptr); failed(code))
        return code;

    const Code code = carryOut(actions);
    // Were the state on the disk before a copy that it counts, a power cut could take the copy
    // and leave the state saying that both sides had it: the next run would take the missing
    // copy for one that the user deleted, and delete the other side's file.
    if (!putOnDisk()) {
        announce(kFolderSyncStateFailed, 0, nullptr);
        return failed(code) ? code : kWriteFailed;
    }
    if (const Code saved = saveState(); failed(saved)) {
        announce(kFolderSyncStateFailed, 0, nullptr);
        return failed(code) ? code : saved;
    }
    announce(kFolderSyncStateSaved, 100, nullptr);
    return code;
}

// Reading

Code Synchronizer::readBoth()
{
    for (const Where where : {Where::Source, Where::Target}) {
        if (const Code code = side(where).check(); failed(code))
            return code;
    }
    const auto before = PairState::load(m_stateFile);
    if (!before)
        return before.error();
    m_before = std::move(*before);

    // Each entry goes into the pairs as it is read: no listing is held beside them.
    std::size_t sourceCount = 0;
    const Code sourceCode = m_source.side().list([&](SideEntry&& entry) {
        pairOf(entry).source = std::move(entry);
        ++sourceCount;
    });
    if (failed(sourceCode))
        return sourceCode;
    std::size_t targetCount = 0;
    const Code targetCode = m_target.side().list([&](SideEntry&& entry) {
        PathPair& pair = pairOf(entry);
        // Most paths are named alike on both sides: the names are then held once.
        if (pair.source && pair.source->parts == entry.parts)
            entry.parts = pair.source->parts;
        pair.target = std::move(entry);
        ++targetCount;
    });
    if (failed(targetCode))
        return targetCode;

    // A folder that was emptied, or made anew, is met as if for the first time: nothing that the
    // other side has counts as deleted.
    const bool firstRun = sourceCount == 0 || targetCount == 0;
    if (!firstRun) {
        for (auto& [key, pair] : m_pairs) {
            const auto seen = m_before.records.find(key);
            if (seen == m_before.records.end())
                continue;
            const PairRecord& previous = seen->second;
            pair.sourceBefore = m_sourceIsPc ? previous.pc : previous.phone;
            pair.targetBefore = m_sourceIsPc ? previous.phone : previous.pc;
            pair.wasFolder = previous.isFolder;
        }
    }
    return SARV_OK;
}

PathPair& Synchronizer::pairOf(const SideEntry& entry)
{
    QString key = keyOf(entry.parts);
    const auto found = m_pairs.lower_bound(key);
    if (found != m_pairs.end() && found->first == key)
        return found->second;
    // A path that the last run knew takes its key from the state, so that the run holds it once.
    if (const auto known = m_before.records.find(key); known != m_before.records.end())
        key = known->first;
    return m_pairs.emplace_hint(found, std::move(key), PathPair())->second;
}

// Deciding

Judge Synchronizer::judge()
{
    return {[this](const SideEntry& entry) { return isFiltered(entry); },
            [this](const SideEntry& source, const SideEntry& target) {
                return resolve(source, target);
            },
            [this](const SideEntry& source, const SideEntry& target) {
                return sameContent(source, target);
            }};
}

bool Synchronizer::isFiltered(const SideEntry& entry)
{
    const FolderSyncEntry* record = m_filterChain.point(entry);
    bool filtered = false;
    auto& filters = entry.isFolder ? m_session.folderFilters : m_session.fileFilters;
    filters.notify([&](IFolderSyncFileFilter* filter) {
        const std::int32_t answer =
            entry.isFolder ? filter->FilterFolder(record) : filter->FilterFile(record);
        filtered = filtered || answer == kFolderSyncKeep;
    });
    return filtered;
}

std::int32_t Synchronizer::resolve(const SideEntry& source, const SideEntry& target)
{
    const EntryChain sourceChain(source);
    const EntryChain targetChain(target);
    std::optional<std::int32_t> answer;
    m_session.resolvers.notify([&](IFolderSyncConflictResolver* resolver) {
        const std::int32_t given =
            resolver->ResolveConflict(sourceChain.entry(), targetChain.entry());
        if (!answer)
            answer = given;
    });
    return answer.value_or(kFolderSyncKeepBoth);
}

bool Synchronizer::sameContent(const SideEntry& source, const SideEntry& target) const
{
    if (source.bytes != target.bytes)
        return false;
    const auto sourceFile = m_source.side().openFile(source.parts);
    const auto targetFile = m_target.side().openFile(target.parts);
    if (!sourceFile || !targetFile)
        return false;
    std::vector<char> one(kChunk);
    std::vector<char> other(kChunk);
    while (true) {
        const qint64 read = readFully(sourceFile->get(), one.data(), kChunk);
        if (read < 0 || readFully(targetFile->get(), other.data(), kChunk) != read
            || !std::equal(one.begin(), one.begin() + read, other.begin()))
            return false;
        if (read == 0)
            return true;
    }
}

// Carrying out

Code Synchronizer::carryOut(const std::vector<Action>& actions)
{
    if (const Code code = announce(kFolderSyncCopying, 0, nullptr); failed(code))
        return code;
    // Folders go last, innermost first, once their contents are gone.
    std::vector<const Action*> folderDeletions;
    std::size_t done = 0;
    auto pair = m_pairs.begin();
    Code stop = SARV_OK;
    for (const Action& action : actions) {
        const PathPair& paths = (pair++)->second;
        m_progress = std::uint32_t(done++ * 100 / std::max<std::size_t>(actions.size(), 1));
        if (failed(stop)) {
            carryOver(action.key);
            continue;
        }
        const bool deletesFolder =
            action.isFolder
            && (action.step == Step::DeleteOnSource || action.step == Step::DeleteOnTarget);
        if (deletesFolder) {
            folderDeletions.push_back(&action);
            continue;
        }
        stop = carryOut(action, paths);
    }
    for (auto action = folderDeletions.rbegin(); action != folderDeletions.rend(); ++action) {
        if (failed(stop))
            carryOver((*action)->key);
        else
            stop = carryOut(**action, m_pairs.at((*action)->key));
    }
    return stop;
}

/// Answers only a code that ends the run.
Code Synchronizer::carryOut(const Action& action, const PathPair& pair)
{
    count(action);
    const QString& key = action.key;
    switch (action.step) {
    case Step::Leave:
        carryOver(key);
        return SARV_OK;
    case Step::Record:
        recordListed(key, pair);
        return SARV_OK;
    case Step::Forget:
        return SARV_OK;
    case Step::Clash:
        announceFailure(*pair.source);
        carryOver(key);
        return SARV_OK;
    case Step::CopyToTarget:
        return copy(key, pair, Where::Target, action.isNew);
    case Step::CopyToSource:
        return copy(key, pair, Where::Source, action.isNew);
    case Step::MakeOnTarget:
        return make(key, pair, Where::Target);
    case Step::MakeOnSource:
        return make(key, pair, Where::Source);
    case Step::DeleteOnTarget:
        return remove(key, pair, Where::Target);
    case Step::DeleteOnSource:
        return remove(key, pair, Where::Source);
    case Step::KeepBoth:
        return keepBoth(key, pair);
    }
    return SARV_OK;
}

void Synchronizer::count(const Action& action)
{
    FolderSyncCounts& counts = countsOf(m_statistics, action.isFolder);
    if (action.conflict)
        ++counts.conflicts;
    switch (action.step) {
    case Step::Record:
        if (!action.conflict)
            ++counts.unaffected;
        break;
    case Step::CopyToTarget:
    case Step::CopyToSource:
        ++(action.isNew ? counts.added : counts.modified);
        break;
    case Step::MakeOnTarget:
    case Step::MakeOnSource:
        ++counts.added;
        break;
    case Step::DeleteOnTarget:
    case Step::DeleteOnSource:
        ++counts.deleted;
        break;
    default:
        break;
    }
}

QStringList Synchronizer::namesOn(Where where, const QString& key) const
{
    QStringList names;
    qsizetype end = -1;
    do {
        end = key.indexOf(QChar(kKeySeparator), end + 1);
        const PathPair& pair = m_pairs.at(end < 0 ? key : key.left(end));
        const auto& own = where == Where::Source ? pair.source : pair.target;
        const auto& other = where == Where::Source ? pair.target : pair.source;
        const QString name = own ? own->parts.last() : side(where).acceptName(other->parts.last());
        if (name.isEmpty())
            return {};
        names.append(name);
    } while (end >= 0);
    return names;
}

Code Synchronizer::copy(const QString& key, const PathPair& pair, Where to, bool isNew)
{
    const SideEntry& from = to == Where::Target ? *pair.source : *pair.target;
    const QStringList toParts = namesOn(to, key);
    if (const Code code =
            announceChange(isNew ? kFolderSyncAdded : kFolderSyncModified, to, false, from);
        failed(code))
        return code;
    if (toParts.isEmpty())
        return endItem(ESARV_FILE_NAME_INVALID, from);
    const Result<Seen> written = copyFile(from.parts, toParts, from, to);
    if (!written)
        return endItem(written.error(), from);
    recordCopy(key, to, seenOf(from), *written);
    return SARV_OK;
}

Result<Seen> Synchronizer::copyFile(const QStringList& fromParts, const QStringList& toParts,
                                    const SideEntry& entry, Where to)
{
    changing();
    const FolderSide& source = side(to == Where::Target ? Where::Source : Where::Target);
    const FolderSide& target = side(to);
    const auto input = source.openFile(fromParts);
    if (!input)
        return input.error();
    const auto output = target.createFile(toParts, entry.bytes);
    if (!output)
        return output.error();
    m_chunk.resize(kChunk);
    while (true) {
        for (const FolderSide* each : {&source, &target}) {
            if (const Code code = each->proceed(); failed(code))
                return code; // the unfinished file is dropped with its temporary name
        }
        const qint64 read = readSome(input->get(), m_chunk.data(), kChunk);
        if (read < 0)
            return source.noRoom() == ESARV_MEMORY_FULL ? ESARV_FILE_NO_PERMISSION
                                                        : ESARV_FILE_NO_PERMISSION_ON_PC;
        if (read == 0)
            break;
        if ((*output)->write(m_chunk.data(), read) != read)
            return target.noRoom();
    }
    if (!(*output)->flush())
        return target.noRoom();
    const int written = (*output)->handle();
    setModified(written, entry.modified);
    // What the next run will list, as the disk keeps it, which may round the time.
    struct stat status = {};
    if (::fstat(written, &status) != 0)
        return target.noRoom();
    // The disk may write it while the run goes on; the flush at the end then waits the less.
    platform::startWritingOut(written);
    if (!m_flushes.note(written, status.st_dev) || !(*output)->commit())
        return target.noRoom();
    target.committed(**output);
    return Seen{qint64(status.st_size), fileTimeOf(status.st_mtim)};
}

void Synchronizer::changing()
{
    m_changed = true;
}

bool Synchronizer::putOnDisk()
{
    if (!m_changed)
        return true;
    // The folders hold the names that were made, renamed and removed, on their file systems.
    for (const Where where : {Where::Source, Where::Target}) {
        const QString folder = side(where).diskFolder();
        if (folder.isEmpty() || !m_flushes.note(folder))
            return false;
    }
    return m_flushes.flush();
}

Code Synchronizer::make(const QString& key, const PathPair& pair, Where on)
{
    const SideEntry& from = on == Where::Target ? *pair.source : *pair.target;
    const QStringList parts = namesOn(on, key);
    if (const Code code = announceChange(kFolderSyncAdded, on, true, from); failed(code))
        return code;
    if (parts.isEmpty())
        return endItem(ESARV_FOLDER_NAME_INVALID, from);
    changing();
    if (const Code code = side(on).makeFolder(parts); failed(code))
        return endItem(code, from);
    recordMade(key, pair, on, parts);
    return SARV_OK;
}

bool Synchronizer::keptByListener(const QString&, const SideEntry& entry, Where on)
{
    const EntryChain chain(entry);
    bool kept = false;
    FolderSyncItem& owner = item(on);
    auto& listeners = entry.isFolder ? owner.folderPreDelete : owner.filePreDelete;
    listeners.notify([&](IFolderSyncPreDeleteAction* listener) {
        const std::int32_t answer = entry.isFolder ? listener->BeforeFolderDelete(chain.entry())
                                                   : listener->BeforeFileDelete(chain.entry());
        kept = kept || answer == kFolderSyncKeep;
    });
    return kept;
}

Code Synchronizer::remove(const QString& key, const PathPair& pair, Where on)
{
    const SideEntry& entry = on == Where::Target ? *pair.target : *pair.source;
    if (keptByListener(key, entry, on))
        return SARV_OK;
    if (const Code code = announceChange(kFolderSyncDeleted, on, entry.isFolder, entry);
        failed(code))
        return code;
    changing();
    const Code code =
        entry.isFolder ? side(on).removeFolder(entry.parts) : side(on).removeFile(entry.parts);
    // A folder that still holds what a listener kept stays, and is not a failure.
    if (code == ESARV_FOLDER_NOT_EMPTY)
        return SARV_OK;
    return failed(code) ? endItem(code, entry) : SARV_OK;
}

QString Synchronizer::freeName(const QString& key, const QStringList& parts) const
{
    const QString& name = parts.last();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    const QString stem = name.left(name.size() - suffix.size());
    const qsizetype separator = key.lastIndexOf(QChar(kKeySeparator));
    const QString folderKey = separator < 0 ? QString() : key.left(separator + 1);
    for (int number = 2;; ++number) {
        const QString candidate = stem + u" ("_qs + QString::number(number) + u')' + suffix;
        if (!m_pairs.contains(folderKey + candidate.toCaseFolded()))
            return candidate;
    }
}

Code Synchronizer::keepBoth(const QString& key, const PathPair& pair)
{
    const SideEntry& target = *pair.target;
    const QString newName = freeName(key, target.parts);
    QStringList renamed = target.parts;
    renamed.last() = newName;
    SideEntry moved = target;
    moved.parts = renamed;
    if (const Code code = announceChange(kFolderSyncAdded, Where::Target, false, moved);
        failed(code))
        return code;
    changing();
    if (const Code code = side(Where::Target).rename(target.parts, newName); failed(code))
        return endItem(code, target);
    if (const Code code = announceChange(kFolderSyncModified, Where::Target, false, *pair.source);
        failed(code))
        return code;
    const Result<Seen> overTarget =
        copyFile(pair.source->parts, target.parts, *pair.source, Where::Target);
    if (!overTarget)
        return endItem(overTarget.error(), *pair.source);
    recordCopy(key, Where::Target, seenOf(*pair.source), *overTarget);
    if (!m_twoWay)
        return SARV_OK;

    QStringList onSource = pair.source->parts;
    onSource.last() = newName;
    if (const Code code = announceChange(kFolderSyncAdded, Where::Source, false, moved);
        failed(code))
        return code;
    const Result<Seen> toSource = copyFile(renamed, onSource, moved, Where::Source);
    if (!toSource)
        return endItem(toSource.error(), moved);
    // A rename keeps the file's size and time.
    recordCopy(keyOf(renamed), Where::Source, seenOf(moved), *toSource);
    return SARV_OK;
}

// Announcing

Code Synchronizer::announce(std::uint32_t operation, std::uint32_t progress,
                            const FolderSyncChange* change)
{
    Code answer = SARV_OK;
    m_session.notifiers.notify([&](IFolderSyncNotify* listener) {
        if (listener->Notify(operation, progress, change) == ESARV_CANCELLED)
            answer = ESARV_CANCELLED;
    });
    return answer;
}

Code Synchronizer::announceChange(std::uint32_t operation, Where where, bool isFolder,
                                  const SideEntry& entry)
{
    const std::u16string path = relativePath(entry.parts);
    FolderSyncChange change;
    change.side = where == Where::Target ? kFolderSyncOnTarget : kFolderSyncOnSource;
    change.kind = isFolder ? kFolderSyncFolder : kFolderSyncFile;
    change.path = path.c_str();
    change.modified = entry.modified;
    change.bytes = std::uint64_t(entry.bytes);
    return announce(operation, m_progress, &change);
}

void Synchronizer::announceFailure(const SideEntry& entry)
{
    const std::u16string name = entry.parts.last().toStdU16String();
    FolderSyncChange change;
    change.kind = entry.isFolder ? kFolderSyncFolder : kFolderSyncFile;
    change.path = name.c_str();
    announce(entry.isFolder ? kFolderSyncFolderFailed : kFolderSyncFileFailed, m_progress, &change);
}

/// What a failed item makes of the run: the ones that concern all items end it.
Code Synchronizer::endItem(Code code, const SideEntry& entry)
{
    if (code == ESARV_CONNECTION_LOST || code == ESARV_CONNECTION_REMOVED)
        announce(kFolderSyncConnectionLost, m_progress, nullptr);
    else
        announceFailure(entry);
    if (endsTheRun(code))
        return code;
    if (!failed(m_firstItemFailure))
        m_firstItemFailure = code;
    carryOver(keyOf(entry.parts));
    return SARV_OK;
}

// The state of the pair

void Synchronizer::recordMade(const QString& key, const PathPair& pair, Where on,
                              const QStringList& parts)
{
    const auto made = side(on).describe(parts);
    if (!made)
        return;
    const SideEntry& other = on == Where::Target ? *pair.source : *pair.target;
    recordCopy(key, on, seenOf(other), seenOf(*made), true);
}

void Synchronizer::recordCopy(const QString& key, Where to, const Seen& from, const Seen& written,
                              bool isFolder)
{
    const Seen& sourceSeen = to == Where::Target ? from : written;
    const Seen& targetSeen = to == Where::Target ? written : from;
    keep(key, {isFolder, m_sourceIsPc ? sourceSeen : targetSeen,
               m_sourceIsPc ? targetSeen : sourceSeen});
}

void Synchronizer::recordListed(const QString& key, const PathPair& pair)
{
    const Seen sourceSeen{pair.source->bytes, pair.source->modified};
    const Seen targetSeen{pair.target->bytes, pair.target->modified};
    keep(key, {pair.source->isFolder, m_sourceIsPc ? sourceSeen : targetSeen,
               m_sourceIsPc ? targetSeen : sourceSeen});
}

void Synchronizer::keep(const QString& key, PairRecord record)
{
    // A folder's time changes with what it holds, and no run compares it.
    if (record.isFolder)
        record.pc = record.phone = Seen();
    const auto previous = m_before.records.find(key);
    if (previous == m_before.records.end()) {
        m_after.records.insert_or_assign(m_after.records.end(), key, record);
        m_stateChanged = true;
        return;
    }
    // The record moves from the state before to the state after, so that a run holds it once.
    m_stateChanged = m_stateChanged || previous->second != record;
    auto moved = m_before.records.extract(previous);
    moved.key() = key; // the run's own, which the pair holds already
    moved.mapped() = record;
    // Records are kept in the order of their keys, but for the folders deleted last: each one
    // then goes in at the end at once. A record kept before stays and takes the new form.
    m_after.records.insert(m_after.records.end(), std::move(moved))->second = record;
}

void Synchronizer::carryOver(const QString& key)
{
    if (const auto previous = m_before.records.find(key); previous != m_before.records.end())
        keep(key, previous->second);
}

Code Synchronizer::saveState()
{
    // The file holds it already: every record it had was kept as it was, and none came.
    if (!m_stateChanged && m_before.records.empty())
        return SARV_OK;
    return m_after.save(m_stateFile);
}

} // namespace virtualphone::foldersync
