#include "virtualphone/foldersync/synchronizer.h"

#include "phone/api/conversions.h"
#include "virtualphone/foldersync/contentmark.h"
#include "virtualphone/foldersync/diskentry.h"
#include "virtualphone/foldersync/entrychain.h"
#include "virtualphone/foldersync/pairstatetext.h"

#include "virtualphone/files/foldernames.h"

#include "platform/filereader.h"

#include <algorithm>

#include <sys/stat.h>

namespace virtualphone::foldersync {
namespace {

using namespace phone;

constexpr qint64 kChunk = 64 * 1024;
/// The size from which a copy is started on its way to the disk as soon as it is written.
constexpr off_t kWrittenOutAtOnce = 256 * 1024;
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

/// A record of the file as the pairs hold it: by source and target.
Recorded recordedOf(const PairRecord& record, bool sourceIsPc)
{
    return {record.isFolder, sourceIsPc ? record.pc : record.phone,
            sourceIsPc ? record.phone : record.pc, record.content};
}

PairRecord recordOf(const Recorded& record, bool sourceIsPc)
{
    return {record.isFolder, sourceIsPc ? record.source : record.target,
            sourceIsPc ? record.target : record.source, record.content};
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
    // The phone's names that the run looked up and wrote are let go once it is over.
    const FolderNames::Use names;
    if (const Code code = readBoth(); failed(code)) {
        if (code == ESARV_CONNECTION_LOST)
            announce(kFolderSyncConnectionLost, 0, nullptr);
        else
            announce(kFolderSyncReadFailed, 0, nullptr);
        return code;
    }
    if (const Code code = announce(kFolderSyncComparing, 0, nullptr); failed(code))
        return code;
    // The paths' order is kept for the state that is written after the actions.
    m_order = m_pairs.inOrder();
    std::vector<Action> actions = plan(m_pairs, m_order, m_twoWay, judge());
    if (const Code code = announce(kFolderSyncComparing, 100, nullptr); failed(code))
        return code;
    if (const Code code = announce(kFolderSyncPreparing, 100, nullptr); failed(code))
        return code;

    const Code code = carryOut(actions);
    actions = {}; // their room goes to the state's writing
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
    // Each entry goes into the pairs as it is read: no listing is held beside them.
    std::size_t counts[2] = {0, 0};
    for (const Where where : {Where::Source, Where::Target}) {
        bool inOrder = true;
        const Code code = side(where).list([&](SideEntry&& entry) {
            inOrder = m_pairs.list(where, entry) && inOrder;
            ++counts[int(where)];
        });
        if (failed(code))
            return code;
        // A side that listed something before its folder: what it listed cannot pass for whole.
        if (!inOrder)
            return ESARV_FOLDER_NOT_FOUND;
    }
    // A folder that was emptied, or made anew, is met as if for the first time: nothing that the
    // other side has counts as deleted.
    return readState(counts[0] == 0 || counts[1] == 0);
}

Code Synchronizer::readState(bool firstRun)
{
    return PairState::load(m_stateFile, [&](QStringView key, const PairRecord& record) {
        takeRecord(key, record, firstRun);
    });
}

void Synchronizer::takeRecord(QStringView key, const PairRecord& record, bool firstRun)
{
    const PairIndex index = m_pairs.findKey(key);
    if (index == kNoPair) {
        // Neither side has it any more: the state after the run has no record of it.
        m_stateChanged = true;
        return;
    }
    PathPair& pair = m_pairs[index];
    if (!pair.hasRecord)
        ++m_recordsHeld;
    pair.hasRecord = true;
    pair.wasOnBoth = !firstRun;
    pair.setRecord(recordedOf(record, m_sourceIsPc));
}

// Deciding

Judge Synchronizer::judge()
{
    return {[this](PairIndex pair, Where where) { return isFiltered(pair, where); },
            [this](PairIndex pair) { return resolve(pair); },
            [this](PairIndex pair) { return sameContent(pair); },
            [this](PairIndex pair, Where where) { return hasChanged(pair, where); }};
}

bool Synchronizer::isFiltered(PairIndex pair, Where where)
{
    const FolderSyncEntry* record = m_filterChain.point(pair, where);
    const bool isFolder = m_pairs[pair].on(where).isFolder;
    bool filtered = false;
    auto& filters = isFolder ? m_session.folderFilters : m_session.fileFilters;
    filters.notify([&](IFolderSyncFileFilter* filter) {
        const std::int32_t answer =
            isFolder ? filter->FilterFolder(record) : filter->FilterFile(record);
        filtered = filtered || answer == kFolderSyncKeep;
    });
    return filtered;
}

std::int32_t Synchronizer::resolve(PairIndex pair)
{
    const EntryChain sourceChain(m_pairs, pair, Where::Source);
    const EntryChain targetChain(m_pairs, pair, Where::Target);
    std::optional<std::int32_t> answer;
    m_session.resolvers.notify([&](IFolderSyncConflictResolver* resolver) {
        const std::int32_t given =
            resolver->ResolveConflict(sourceChain.entry(), targetChain.entry());
        if (!answer)
            answer = given;
    });
    return answer.value_or(kFolderSyncKeepBoth);
}

std::optional<ContentMark> Synchronizer::contentOf(PairIndex pair, Where where) const
{
    const auto file = side(where).openFile(m_pairs.parts(pair, where));
    if (!file)
        return std::nullopt;
    return markOfFile(file->get(), m_pairs[pair].on(where).seen.bytes);
}

bool Synchronizer::sameContent(PairIndex pair)
{
    if (m_pairs[pair].on(Where::Source).seen.bytes != m_pairs[pair].on(Where::Target).seen.bytes)
        return false;
    const std::optional<ContentMark> source = contentOf(pair, Where::Source);
    if (!source || contentOf(pair, Where::Target) != source)
        return false;
    m_contentFound[pair] = *source;
    return true;
}

bool Synchronizer::hasChanged(PairIndex index, Where where)
{
    const PathPair& pair = m_pairs[index];
    const Recorded record = pair.record();
    const Seen now = pair.on(where).seen;
    const Seen then = where == Where::Source ? record.source : record.target;
    if (now == then)
        return false;
    if (now.bytes != then.bytes)
        return true;

    // Only the time moved, as when a file is touched or copied back unchanged: its content tells.
    const std::optional<ContentMark> content = contentOf(index, where);
    if (!content)
        return true;
    if (record.content != kUnknownContent)
        return *content != record.content;
    // A record without a mark: the other side holds what both had, where it is as it was then.
    const Where other = otherSide(where);
    const Seen otherThen = other == Where::Source ? record.source : record.target;
    if (!pair.on(other).listed || pair.on(other).seen != otherThen
        || contentOf(index, other) != content)
        return true;
    m_contentFound[index] = *content;
    return false;
}

// Carrying out

Code Synchronizer::carryOut(const std::vector<Action>& actions)
{
    if (const Code code = announce(kFolderSyncCopying, 0, nullptr); failed(code))
        return code;
    askBeforeDeleting(actions);
    // Folders go last, innermost first, once their contents are gone.
    std::vector<const Action*> folderDeletions;
    std::size_t done = 0;
    Code stop = SARV_OK;
    for (const Action& action : actions) {
        m_progress = std::uint32_t(done++ * 100 / std::max<std::size_t>(actions.size(), 1));
        if (failed(stop)) {
            carryOver(action.pair);
            continue;
        }
        const bool deletesFolder =
            action.isFolder
            && (action.step == Step::DeleteOnSource || action.step == Step::DeleteOnTarget);
        if (deletesFolder) {
            folderDeletions.push_back(&action);
            continue;
        }
        stop = carryOutOrCarryOver(action);
    }
    for (auto action = folderDeletions.rbegin(); action != folderDeletions.rend(); ++action) {
        if (failed(stop))
            carryOver((*action)->pair);
        else
            stop = carryOutOrCarryOver(**action);
    }
    return stop;
}

Code Synchronizer::carryOutOrCarryOver(const Action& action)
{
    const Code code = carryOut(action);
    // The run ends at this pair: the next one finds it as this one did, and decides as this one
    // would have, where without its record a deletion came back and an edit stood beside the old
    // version as a conflict.
    if (failed(code))
        carryOver(action.pair);
    return code;
}

/// Answers only a code that ends the run.
Code Synchronizer::carryOut(const Action& action)
{
    count(action);
    const PairIndex pair = action.pair;
    switch (action.step) {
    case Step::Leave:
        carryOver(pair);
        return SARV_OK;
    case Step::Record:
        // A conflict that the target won on a one-way run leaves two contents as they are.
        recordListed(pair, !action.conflict);
        return SARV_OK;
    case Step::Forget:
        return SARV_OK;
    case Step::Clash:
        announceFailure(m_pairs.entry(pair, Where::Source));
        carryOver(pair);
        return SARV_OK;
    case Step::CopyToTarget:
        return copy(pair, Where::Target, action.isNew);
    case Step::CopyToSource:
        return copy(pair, Where::Source, action.isNew);
    case Step::MakeOnTarget:
        return make(pair, Where::Target);
    case Step::MakeOnSource:
        return make(pair, Where::Source);
    case Step::DeleteOnTarget:
        return remove(pair, Where::Target);
    case Step::DeleteOnSource:
        return remove(pair, Where::Source);
    case Step::KeepBoth:
        return keepBoth(pair);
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

QStringList Synchronizer::namesOn(Where where, PairIndex pair) const
{
    QStringList names;
    for (PairIndex at = pair; at != kNoPair; at = m_pairs[at].folder) {
        const bool hasOwn = m_pairs[at].on(where).name != NameStore::kNone;
        const QString name = hasOwn ? m_pairs.name(at, where)
                                    : side(where).acceptName(m_pairs.name(at, otherSide(where)));
        if (name.isEmpty())
            return {};
        names.prepend(name);
    }
    return names;
}

Code Synchronizer::copy(PairIndex pair, Where to, bool isNew)
{
    const SideEntry from = m_pairs.entry(pair, otherSide(to));
    const QStringList toParts = namesOn(to, pair);
    if (const Code code =
            announceChange(isNew ? kFolderSyncAdded : kFolderSyncModified, to, false, from);
        failed(code))
        return code;
    if (toParts.isEmpty())
        return endItem(ESARV_FILE_NAME_INVALID, pair, from);
    const Result<Copied> written = copyFile(from.parts, toParts, from, to);
    if (!written)
        return endItem(written.error(), pair, from);
    recordCopy(pair, to, seenOf(from), *written);
    return SARV_OK;
}

Result<Synchronizer::Copied> Synchronizer::copyFile(const QStringList& fromParts,
                                                    const QStringList& toParts,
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
    // The size listed: a file that grew since is read on to its end.
    platform::FileReader reader(input->get(), entry.bytes);
    ContentMarker marker;
    m_chunk.resize(kChunk);
    while (true) {
        for (const FolderSide* each : {&source, &target}) {
            if (const Code code = each->proceed(); failed(code))
                return code; // the unfinished file is dropped with its temporary name
        }
        const qint64 read = reader.read(m_chunk.data(), kChunk);
        if (read < 0)
            return source.noRoom() == ESARV_MEMORY_FULL ? ESARV_FILE_NO_PERMISSION
                                                        : ESARV_FILE_NO_PERMISSION_ON_PC;
        if (read == 0)
            break;
        if (!(*output)->write(m_chunk.data(), read))
            return target.noRoom();
        marker.add(m_chunk.data(), read);
    }
    const int written = (*output)->handle();
    setModified(written, entry.modified);
    // What the next run will list, as the disk keeps it, which may round the time.
    struct stat status = {};
    if (::fstat(written, &status) != 0)
        return target.noRoom();
    // A large copy may be written by the disk while the run goes on, so that the flush at the end
    // waits the less; asking that costs more than writing a small one with the others then.
    if (status.st_size >= kWrittenOutAtOnce)
        platform::startWritingOut(written);
    if (!m_flushes.note(written, status.st_dev) || !(*output)->commit())
        return target.noRoom();
    target.committed(**output);
    return Copied{{qint64(status.st_size), fileTimeOf(status.st_mtim)}, marker.mark()};
}

void Synchronizer::changing()
{
    m_changed = true;
}

bool Synchronizer::putOnDisk()
{
    if (!m_changed)
        return true;
    for (const Where where : {Where::Source, Where::Target}) {
        if (!noteNames(where, m_flushes))
            return false;
    }
    return m_flushes.flush();
}

bool Synchronizer::putNamesOnDisk(Where where) const
{
    platform::FileSystemFlushes flushes;
    return noteNames(where, flushes) && flushes.flush();
}

bool Synchronizer::noteNames(Where where, platform::FileSystemFlushes& flushes) const
{
    // The folders hold the names that were made, renamed and removed, on their file systems,
    // which below a mount point in the synchronised folder are not its own.
    side(where).takeNamesChanged(flushes);
    const QString folder = side(where).diskFolder();
    return !folder.isEmpty() && flushes.note(folder);
}

Code Synchronizer::make(PairIndex pair, Where on)
{
    const SideEntry from = m_pairs.entry(pair, otherSide(on));
    const QStringList parts = namesOn(on, pair);
    if (const Code code = announceChange(kFolderSyncAdded, on, true, from); failed(code))
        return code;
    if (parts.isEmpty())
        return endItem(ESARV_FOLDER_NAME_INVALID, pair, from);
    changing();
    if (const Code code = side(on).makeFolder(parts); failed(code))
        return endItem(code, pair, from);
    recordMade(pair, on, parts);
    return SARV_OK;
}

void Synchronizer::askBeforeDeleting(const std::vector<Action>& actions)
{
    for (const Action& action : actions) {
        const bool onSource = action.step == Step::DeleteOnSource;
        if (!onSource && action.step != Step::DeleteOnTarget)
            continue;
        if (keptByListener(action.pair, onSource ? Where::Source : Where::Target))
            m_keptByListeners.insert(action.pair);
    }
}

bool Synchronizer::keptByListener(PairIndex pair, Where on)
{
    const EntryChain chain(m_pairs, pair, on);
    const bool isFolder = m_pairs[pair].on(on).isFolder;
    bool kept = false;
    FolderSyncItem& owner = item(on);
    auto& listeners = isFolder ? owner.folderPreDelete : owner.filePreDelete;
    listeners.notify([&](IFolderSyncPreDeleteAction* listener) {
        const std::int32_t answer = isFolder ? listener->BeforeFolderDelete(chain.entry())
                                             : listener->BeforeFileDelete(chain.entry());
        kept = kept || answer == kFolderSyncKeep;
    });
    return kept;
}

Code Synchronizer::remove(PairIndex pair, Where on)
{
    if (m_keptByListeners.contains(pair))
        return SARV_OK;
    const SideEntry entry = m_pairs.entry(pair, on);
    if (const Code code = announceChange(kFolderSyncDeleted, on, entry.isFolder, entry);
        failed(code))
        return code;
    changing();
    const Code code =
        entry.isFolder ? side(on).removeFolder(entry.parts) : side(on).removeFile(entry.parts);
    // A folder that still holds what a listener kept stays, and is not a failure.
    if (code == ESARV_FOLDER_NOT_EMPTY)
        return SARV_OK;
    return failed(code) ? endItem(code, pair, entry) : SARV_OK;
}

QString Synchronizer::freeName(PairIndex pair, const QString& name) const
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    const QString stem = name.left(name.size() - suffix.size());
    const PairIndex folder = m_pairs[pair].folder;
    for (int number = 2;; ++number) {
        const QString candidate = stem + u" ("_qs + QString::number(number) + u')' + suffix;
        if (m_pairs.find(folder, candidate) == kNoPair)
            return candidate;
    }
}

Code Synchronizer::keepBoth(PairIndex pair)
{
    const SideEntry source = m_pairs.entry(pair, Where::Source);
    const SideEntry target = m_pairs.entry(pair, Where::Target);
    const QString newName = freeName(pair, target.parts.last());
    QStringList renamed = target.parts;
    renamed.last() = newName;
    SideEntry moved = target;
    moved.parts = renamed;
    if (const Code code = announceChange(kFolderSyncAdded, Where::Target, false, moved);
        failed(code))
        return code;
    changing();
    if (const Code code = side(Where::Target).rename(target.parts, newName); failed(code))
        return endItem(code, pair, target);
    // The target's own content has only its new name now. That name is on the disk before the
    // source's copy takes the old one, which a power cut between the two could otherwise leave as
    // the one file of both.
    if (!putNamesOnDisk(Where::Target))
        return endItem(kWriteFailed, pair, target);
    if (const Code code = announceChange(kFolderSyncModified, Where::Target, false, source);
        failed(code))
        return code;
    const Result<Copied> overTarget = copyFile(source.parts, target.parts, source, Where::Target);
    if (!overTarget)
        return endItem(overTarget.error(), pair, source);
    recordCopy(pair, Where::Target, seenOf(source), *overTarget);
    if (!m_twoWay)
        return SARV_OK;

    // The renamed file is a path of its own from now on, with the same name on both sides.
    const PairIndex renamedPair = m_pairs.add(m_pairs[pair].folder, newName);
    QStringList onSource = source.parts;
    onSource.last() = newName;
    if (const Code code = announceChange(kFolderSyncAdded, Where::Source, false, moved);
        failed(code))
        return code;
    const Result<Copied> toSource = copyFile(renamed, onSource, moved, Where::Source);
    if (!toSource)
        return endItem(toSource.error(), renamedPair, moved);
    // A rename keeps the file's size and time.
    recordCopy(renamedPair, Where::Source, seenOf(moved), *toSource);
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
Code Synchronizer::endItem(Code code, PairIndex pair, const SideEntry& entry)
{
    if (code == ESARV_CONNECTION_LOST || code == ESARV_CONNECTION_REMOVED)
        announce(kFolderSyncConnectionLost, m_progress, nullptr);
    else
        announceFailure(entry);
    if (endsTheRun(code))
        return code;
    if (!failed(m_firstItemFailure))
        m_firstItemFailure = code;
    carryOver(pair);
    return SARV_OK;
}

// The state of the pair

void Synchronizer::recordMade(PairIndex pair, Where on, const QStringList& parts)
{
    const auto made = side(on).describe(parts);
    if (!made)
        return;
    keep(pair, {true, Seen(), Seen()});
}

void Synchronizer::recordCopy(PairIndex pair, Where to, const Seen& from, const Copied& written)
{
    const bool toTarget = to == Where::Target;
    keep(pair,
         {false, toTarget ? from : written.seen, toTarget ? written.seen : from, written.content});
}

void Synchronizer::recordListed(PairIndex pair, bool sameAsBefore)
{
    const PathPair& listed = m_pairs[pair];
    const Listing source = listed.on(Where::Source);
    ContentMark content = kUnknownContent;
    if (const auto found = m_contentFound.find(pair); found != m_contentFound.end())
        content = found->second;
    else if (sameAsBefore && listed.wasOnBoth)
        content = listed.record().content;
    keep(pair, {source.isFolder, source.seen, listed.on(Where::Target).seen, content});
}

void Synchronizer::keep(PairIndex index, Recorded record)
{
    // A folder's time changes with what it holds, and no run compares it.
    if (record.isFolder) {
        record.source = record.target = Seen();
        record.content = kUnknownContent;
    }
    PathPair& pair = m_pairs[index];
    if (pair.hasRecord && !pair.kept) {
        m_stateChanged = m_stateChanged || pair.record() != record;
        ++m_recordsKept;
    } else {
        m_stateChanged = true;
    }
    pair.setRecord(record);
    pair.kept = true;
}

void Synchronizer::carryOver(PairIndex index)
{
    const PathPair& pair = m_pairs[index];
    if (pair.hasRecord && !pair.kept)
        keep(index, pair.record());
}

Code Synchronizer::saveState()
{
    // The file holds it already: every record it had was kept as it was, and none came.
    if (!m_stateChanged && m_recordsKept == m_recordsHeld)
        return SARV_OK;
    const auto write = [this](StateTextWriter& writer, PairIndex pair) {
        if (m_pairs[pair].kept)
            writer.add(m_pairs.key(pair), recordOf(m_pairs[pair].record(), m_sourceIsPc));
    };
    return PairState::save(m_stateFile, [&](StateTextWriter& writer) {
        for (const PairIndex pair : m_order)
            write(writer, pair);
        // The paths that the run made itself, after those that it found.
        for (auto pair = PairIndex(m_order.size()); pair < m_pairs.size(); ++pair)
            write(writer, pair);
    });
}

} // namespace virtualphone::foldersync
