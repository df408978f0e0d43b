// The text dump of a profile's main settings: every field, or only those that differ from the
// previous dump in this process.

#include "syncmodel/setup/dumpformat.h"
#include "syncmodel/setup/synchsetup.h"

#include "platform/utf16.h"

#include <cstring>
#include <mutex>

namespace syncmodel {

namespace {

/// The block of the record that was dumped last, shared by every record of the process.
struct Snapshot
{
    // Held by `CSynchSetup::Dump` from before the comparison until the new block is stored, so
    // that two threads can't mix their snapshots.
    std::mutex mutex;
    // Starts as all zeros. A first dump of changes alone thus lists the fields that are not zero.
    SynchSetupBlock block{};
};

// A local static is built on the first call, and the language guarantees that this happens once
// even when several threads arrive together.
Snapshot& snapshot()
{
    static Snapshot instance;
    return instance;
}

// The indices 8 to 15 are skipped. Use this list with the 32-slot mode arrays alone: as an index
// of a 16-slot array, `kFiles` would be out of bounds.
const int kDumpedTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, kFiles};

// Any value other than 0 counts as true, negative ones included.
QString trueFalse(std::int32_t flag, const char* whenTrue, const char* whenFalse)
{
    return QString::fromLatin1(flag != 0 ? whenTrue : whenFalse);
}

// Taking the array by reference keeps its length in the type. A bare pointer would not tell where
// a text ends that fills its field and so has no ending zero.
template<std::size_t units>
QString text(const char16_t (&field)[units])
{
    return platform::fromUtf16Field(field);
}

/// Collects the lines of one dump.
class DumpWriter
{
public:
    // Keeps references to both blocks, so they must outlive the writer. `current` has to be the
    // very block whose members are later handed to `changed`, because the comparison works with
    // their addresses.
    DumpWriter(const SynchSetupBlock& current, const SynchSetupBlock& previous, bool all)
        : m_current(current)
        , m_previous(previous)
        , m_all(all)
    {}

    /// Whether the field of the current block (or any of several) differs from the previous one.
    template<typename... Fields>
    bool changed(const Fields&... fields) const
    {
        // With `m_all` set nothing is compared. Otherwise the fields are tested from left to right
        // up to the first that differs, so one changed member is enough to print a line built from
        // several.
        return m_all || (differs(fields) || ...);
    }

    void writeGeneral(QString& out);
    void writeNode(int node, QString& out);
    void writeCalendar(QString& out);
    void writeEmail(QString& out);
    void writeJotter(QString& out);
    void writeBookmarks(QString& out);

private:
    // Finds the previous value by position: the distance of `field` from the start of the current
    // block is applied to the previous block. The argument must be a reference into `m_current`; a
    // local copy would give a meaningless offset.
    template<typename Field>
    bool differs(const Field& field) const
    {
        const auto offset =
            reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&m_current);
        // Compares the whole field as bytes. `newShadow` means 2 bytes at offset 3668, and one
        // node's row of `applicationNode` means 16 × 16 × 2 = 512. For a text this includes the
        // units after its ending zero, so leftovers there count as a change even when the readable
        // text is the same.
        return std::memcmp(&field, reinterpret_cast<const char*>(&m_previous) + offset,
                           sizeof(Field))
               != 0;
    }

    // The parts of the general settings, in the dump's order.
    void writeIdentity(QString& out);
    void writeModes(QString& out);
    void writeShadowState(QString& out);
    void writeRunOptions(QString& out);
    void writeFilters(QString& out);
    void writeLocks(QString& out);

    void writeWindowEdge(QString& out, const char* label, const TimeWindowEdge& edge);
    // `mask` is passed by reference for a reason: by value, `changed` would measure the address of
    // the parameter instead of a place in the block.
    void writeNodeMask(QString& out, const char* label, const std::uint16_t& mask);

    // Both are references to blocks owned elsewhere, and nothing here writes to them. The previous
    // block must keep its content until the last section is written.
    const SynchSetupBlock& m_current;
    const SynchSetupBlock& m_previous;
    bool m_all;
};

// The parts append to the same string, so the order of the calls is the order of the text. A part
// without changes adds nothing.
void DumpWriter::writeGeneral(QString& out)
{
    writeIdentity(out);
    writeModes(out);
    writeShadowState(out);
    writeRunOptions(out);
    writeFilters(out);
    writeLocks(out);
}

void DumpWriter::writeIdentity(QString& out)
{
    const SynchSetupBlock& b = m_current;
    if (changed(b.version))
        out += DumpLineHex8(u"Version"_qs, b.version, SetupVersionText(b.version));
    if (changed(b.synchronisationName))
        out += DumpLineText(u"Synchronisation Name"_qs, text(b.synchronisationName));
    if (changed(b.lastSynchronisedDate))
        out +=
            DumpLineText(u"Last Synchronised Date"_qs, VDateTimeText(text(b.lastSynchronisedDate)));
    // Compared and printed as one table: a single changed key prints 16 lines, types 0 to 7 for
    // both nodes, so that the reader sees the full assignment.
    if (changed(b.applicationNode[0], b.applicationNode[1])) {
        for (int node = 0; node < 2; ++node) {
            for (int type = 0; type < 8; ++type) {
                // An empty key is shown as a word, which tells a type without an application from
                // a line that was cut short.
                const QString key = text(b.applicationNode[node][type]);
                out += DumpLineText(
                    u"Application Node [%1], [%2]"_qs.arg(node).arg(DataTypeKey(type), 4),
                    key.isEmpty() ? u"[NULL]"_qs : key);
            }
        }
    }
    for (int type = 0; type < 8; ++type) {
        if (changed(b.dataRequired[type]))
            out += DumpLineDataRequired(b.dataRequired[type], type);
    }
    // Tests the one bit rather than the whole word, as `changed` would also react to its other
    // bits. From 0x10001 to 0x10000 the XOR is 0x00001, the mask leaves 0, and no line is written.
    if (m_all || ((b.extendedDataTypes ^ m_previous.extendedDataTypes) & kFilesEnabledBit))
        out += DumpLineDataRequired(std::int32_t(b.extendedDataTypes & kFilesEnabledBit), kFiles);
    if (changed(b.pcLogfile))
        out += DumpLineText(u"PC Logfile"_qs, text(b.pcLogfile));
    if (changed(b.deviceLogfile))
        out += DumpLineText(u"Device Logfile"_qs, text(b.deviceLogfile));
}

void DumpWriter::writeModes(QString& out)
{
    const SynchSetupBlock& b = m_current;
    // The signed 16-bit value is widened to 32 bits before it becomes unsigned, so −1 is passed on
    // as 0xFFFFFFFF. The describing text gets the plain 16 bits, 0xFFFF.
    if (changed(b.synchMode))
        out += DumpLineHex4(u"Synch Mode (Unused)"_qs, std::uint32_t(std::int32_t(b.synchMode)),
                            SynchModeText(std::uint16_t(b.synchMode)));
    // Each type is compared on its own, so a change to one mode prints one line. The list includes
    // index 16, which the 32-slot array can hold.
    for (int type : kDumpedTypes) {
        if (changed(b.dataSynchMode[type]))
            out += DumpLineHex4(u"DataSynchMode[%1]"_qs.arg(DataTypeKey(type)),
                                b.dataSynchMode[type], SynchModeText(b.dataSynchMode[type]));
    }
    if (changed(b.conflictMode))
        out +=
            DumpLineHex4(u"Conflict Mode (Unused)"_qs, std::uint32_t(std::int32_t(b.conflictMode)),
                         ConflictModeText(std::uint16_t(b.conflictMode)));
    for (int type : kDumpedTypes) {
        if (changed(b.dataConflictMode[type]))
            out +=
                DumpLineHex4(u"DataConflictMode[%1]"_qs.arg(DataTypeKey(type)),
                             b.dataConflictMode[type], ConflictModeText(b.dataConflictMode[type]));
    }
}

void DumpWriter::writeShadowState(QString& out)
{
    const SynchSetupBlock& b = m_current;
    if (changed(b.storeDeletes))
        out += DumpLineHex4(u"Store Deletes"_qs, std::uint32_t(std::int32_t(b.storeDeletes)),
                            trueFalse(b.storeDeletes,
                                      "TRUE: Deletions will be maintained in the Control File",
                                      "FALSE: Deletions will be removed from the Control File"));
    if (changed(b.deleteThreshold))
        out += DumpLineLong(u"Delete Threshold"_qs, b.deleteThreshold);
    // The remark appears for a mask other than 0 alone; the decoded types are passed separately,
    // so a mask cleared since the last dump still gets its line.
    if (changed(b.newShadow))
        out += DumpLineHex4Notes(u"NewShadow"_qs, b.newShadow,
                                 b.newShadow ? u"Re-Synchronising, not using Shadow Data"_qs
                                             : QString(),
                                 DataTypesText(b.newShadow));
    if (changed(b.newSource))
        out += DumpLineHex4Notes(u"NewSource"_qs, b.newSource,
                                 b.newSource ? u"Re-Synchronising using Shadow Data"_qs : QString(),
                                 DataTypesText(b.newSource));
    // These per-node masks are written among the general settings, outside the sections of the
    // nodes, so the label has to carry the node number.
    for (int node = 0; node < 2; ++node) {
        if (changed(b.newSource2[node]))
            out += DumpLineHex4Notes(u"NewSource2[%1]"_qs.arg(node), b.newSource2[node],
                                     b.newSource2[node] ? u"Re-Synchronising using Shadow Data"_qs
                                                        : QString(),
                                     DataTypesText(b.newSource2[node]));
    }
    if (changed(b.newSynch))
        out += DumpLineHex4(u"NewSynch"_qs, std::uint32_t(std::int32_t(b.newSynch)),
                            trueFalse(b.newSynch, "TRUE: First Synchronisation",
                                      "FALSE: This Synchronisation has been run before"));
}

void DumpWriter::writeRunOptions(QString& out)
{
    const SynchSetupBlock& b = m_current;
    if (changed(b.progressReporting))
        out += DumpLineHex4(u"Progress Reporting"_qs, b.progressReporting,
                            ProgressReportingText(b.progressReporting));
    if (changed(b.unsupFlags[0]))
        out += DumpLineHex4(u"UnsupFlags[0]"_qs, b.unsupFlags[0], NamePartsText(b.unsupFlags[0]));
    if (changed(b.autoEnabled))
        out += DumpLineHex4(u"AutoEnabled"_qs, std::uint32_t(std::int32_t(b.autoEnabled)),
                            trueFalse(b.autoEnabled, "TRUE: Automatic Synchronisation Enabled",
                                      "FALSE: No Automatic Synchronisation"));
    if (changed(b.everyConnect))
        out +=
            DumpLineHex4(u"EveryConnect"_qs, std::uint32_t(std::int32_t(b.everyConnect)),
                         trueFalse(b.everyConnect,
                                   "TRUE: Automaticaly Synchronise On Every Connection", "FALSE"));
    if (changed(b.firstConnect))
        out += DumpLineHex4(u"FirstConnect"_qs, std::uint32_t(std::int32_t(b.firstConnect)),
                            trueFalse(b.firstConnect,
                                      "TRUE: Automatically Synchronise The First Time Connected",
                                      "FALSE"));
    if (changed(b.writeMode))
        out += DumpLineHex4(u"Write Mode"_qs, std::uint32_t(std::int32_t(b.writeMode)),
                            WriteModeText(b.writeMode));
    if (changed(b.trueCompositeFields))
        out += DumpLineHex4(u"TrueCompositeFields"_qs,
                            std::uint32_t(std::int32_t(b.trueCompositeFields)),
                            trueFalse(b.trueCompositeFields, "TRUE", "FALSE"));
    if (changed(b.autoHow))
        out += DumpLineHex4(u"AutoHow"_qs, std::uint32_t(std::int32_t(b.autoHow)),
                            AutoHowText(b.autoHow));
    // Count and unit make up one interval and share a line: going from 5 of one unit to 5 of
    // another prints it although the count is the same.
    if (changed(b.autoEveryIntCount, b.autoEveryIntUnit))
        out += DumpLineLong(u"AutoEveryInt"_qs, b.autoEveryIntCount,
                            AutoIntervalUnitText(b.autoEveryIntUnit));
}

void DumpWriter::writeFilters(QString& out)
{
    const SynchSetupBlock& b = m_current;
    // Zero has a remark of its own here, since an empty mask is a statement too: no type has its
    // repeats split up.
    if (changed(b.expandRepeatMask))
        out += DumpLineHex4Notes(u"ExpandRepeatMask"_qs, b.expandRepeatMask,
                                 b.expandRepeatMask
                                     ? u"Some Repeat Children are Synchronised as Individuals"_qs
                                     : u"PIM Repeating Supported"_qs,
                                 DataTypesText(b.expandRepeatMask));
    if (changed(b.filterFlags))
        out += DumpLineHex4(u"FilterFlags"_qs, b.filterFlags, FilterFlagsText(b.filterFlags));
    // Converted to unsigned so that a negative result is handed over as its bit pattern; −1
    // becomes 0xFFFFFFFF.
    if (changed(b.lastAppResult))
        out += DumpLineHex8(u"LastAppResult"_qs, std::uint32_t(b.lastAppResult));
    for (int type = 0; type < 8; ++type) {
        if (changed(b.maxSize[type]))
            out += DumpLineLong(u"MaxSize[%1]"_qs.arg(type), b.maxSize[type]);
    }
    if (changed(b.minStartTime))
        out += DumpLineText(u"MinStartTime"_qs, VDateTimeText(text(b.minStartTime)));
    if (changed(b.versitFlags))
        out += DumpLineHex4(u"VersitFlags"_qs, b.versitFlags, VersitFlagsText(b.versitFlags));
    if (changed(b.warnCleanUp))
        out += DumpLineHex4(u"WarnCleanUp"_qs, std::uint32_t(std::int32_t(b.warnCleanUp)),
                            trueFalse(b.warnCleanUp, "TRUE", "FALSE"));
    // The three parts of a limit lie in separate arrays but are printed together, so a new date
    // alone also repeats the count and unit.
    for (int type = 0; type < 8; ++type) {
        if (changed(b.cleanTimeCount[type], b.cleanTimeUnit[type], b.cleanTimeDate[type]))
            out += DumpLineTextNote(u"CleanTime[%1]"_qs.arg(DataTypeKey(type)),
                                    TimeSpanText(b.cleanTimeCount[type], b.cleanTimeUnit[type]),
                                    VDateTimeText(text(b.cleanTimeDate[type])));
    }
}

void DumpWriter::writeLocks(QString& out)
{
    const SynchSetupBlock& b = m_current;
    if (changed(b.agenda))
        out += DumpLineHex4(u"Agenda"_qs, std::uint32_t(std::int32_t(b.agenda)),
                            trueFalse(b.agenda, "TRUE: Agenda Configuration", "FALSE"));
    if (changed(b.lockFlags))
        out += DumpLineHex4(u"LockFlags"_qs, b.lockFlags, LockFlagsText(b.lockFlags));
    if (changed(b.lockFlags2))
        out += DumpLineHex4(u"LockFlags2"_qs, b.lockFlags2, LockFlagsText(b.lockFlags2));
    if (changed(b.useShadowCutoff))
        out += DumpLineHex4(u"UseShadowCutoff"_qs, b.useShadowCutoff,
                            DataTypesText(b.useShadowCutoff));
    if (changed(b.lastKnownConfigVersion))
        out += DumpLineLong(u"LastKnownConfigVersion"_qs, std::int32_t(b.lastKnownConfigVersion));
}

// Writes one data-type mask of a node when it changed. The label holds no node number; the title
// that `Dump` puts above the section tells which node it is.
void DumpWriter::writeNodeMask(QString& out, const char* label, const std::uint16_t& mask)
{
    if (changed(mask))
        out += DumpLineHex4(QString::fromLatin1(label), mask, DataTypesText(mask));
}

// `node` is used as an array index without a check and has to be below `kNodeSlots`; `Dump` passes
// 0 and 1. The order of the calls is the order of the lines.
void DumpWriter::writeNode(int node, QString& out)
{
    const SynchSetupBlock& b = m_current;
    writeNodeMask(out, "UseShadowTimes", b.useShadowTimes[node]);
    writeNodeMask(out, "UseShadowUIDs", b.useShadowUIDs[node]);
    writeNodeMask(out, "UseUndeletes", b.useUndeletes[node]);
    // The arrays have 16 slots per node, and the loops here visit the first eight, the PIM types.
    for (int type = 0; type < 8; ++type) {
        if (changed(b.shadowTime[node][type]))
            out += DumpLineText(u"ShadowTime[%1]"_qs.arg(DataTypeKey(type)),
                                VDateTimeText(text(b.shadowTime[node][type])));
    }
    writeNodeMask(out, "ExcludeStreamDelims", b.excludeStreamDelims[node]);
    writeNodeMask(out, "ShortQP", b.shortQP[node]);
    for (int type = 0; type < 8; ++type) {
        if (changed(b.prefChars[node][type]))
            out += DumpLineText(u"PrefChars[%1]"_qs.arg(DataTypeKey(type)),
                                CharsetText(b.prefChars[node][type]));
    }
    for (int type = 0; type < 8; ++type) {
        // Days and minutes are two halves of one lag, kept in two arrays, so a change in either
        // prints both.
        if (changed(b.shadowLagDays[node][type], b.shadowLagMinutes[node][type]))
            out += DumpLineText(
                u"ShadowLag[%1]"_qs.arg(DataTypeKey(type)),
                ShadowLagText(b.shadowLagDays[node][type], b.shadowLagMinutes[node][type]));
    }
    writeNodeMask(out, "IgnoreDeletes", b.ignoreDeletes[node]);
    writeNodeMask(out, "IgnoreAmends", b.ignoreAmends[node]);
    writeNodeMask(out, "IgnoreInserts", b.ignoreInserts[node]);
    if (changed(b.editFlags[node]))
        out += DumpLineHex4(u"EditFlags[%1]"_qs.arg(node),
                            std::uint32_t(std::int32_t(b.editFlags[node])),
                            EditFlagsText(b.editFlags[node]));
    if (changed(b.runFlags[node]))
        out += DumpLineHex4(u"RunFlags[%1]"_qs.arg(node), b.runFlags[node],
                            RunFlagsText(b.runFlags[node]));
    if (changed(b.runFlags2[node]))
        out += DumpLineHex4(u"RunFlags2[%1]"_qs.arg(node), b.runFlags2[node],
                            RunFlags2Text(b.runFlags2[node]));
    if (changed(b.detailLevel[node]))
        out += DumpLineHex8(u"DetailLevel"_qs, b.detailLevel[node],
                            ContactFieldsText(b.detailLevel[node]));
    writeNodeMask(out, "UseCleanUp", b.useCleanUp[node]);
    // Both halves of the version use the same label; the note beside the number tells major from
    // minor.
    if (changed(b.appVersion[node][0]))
        out += DumpLineHex4(u"AppVersion"_qs, std::uint32_t(std::int32_t(b.appVersion[node][0])),
                            u"MAJOR"_qs);
    if (changed(b.appVersion[node][1]))
        out += DumpLineHex4(u"AppVersion"_qs, std::uint32_t(std::int32_t(b.appVersion[node][1])),
                            u"MINOR"_qs);
    writeNodeMask(out, "FieldLevel", b.fieldLevel[node]);
}

// Prints one end of a window as a single line when its count, unit or date changed. `edge` must be
// a member of the current block, since its parts are compared by address.
void DumpWriter::writeWindowEdge(QString& out, const char* label, const TimeWindowEdge& edge)
{
    if (changed(edge.count, edge.unit, edge.date))
        out += DumpLineTextNote(QString::fromLatin1(label), TimeSpanText(edge.count, edge.unit),
                                VDateTimeText(text(edge.date)));
}

// The calendar window first, then the working week. The window's lower limit, `minStartTime`, is
// written by `writeFilters` and so appears under the general settings.
void DumpWriter::writeCalendar(QString& out)
{
    const SynchSetupBlock& b = m_current;
    writeWindowEdge(out, "StartTime", b.startTime);
    writeWindowEdge(out, "EndTime", b.endTime);
    if (changed(b.lastEndDate))
        out += DumpLineText(u"LastEndDate"_qs, VDateTimeText(text(b.lastEndDate)));
    // The array is compared as a whole, 7 × 2 bytes, so one changed day prints the line for the
    // full week.
    if (changed(b.workDays))
        out += DumpLineText(u"WorkDays"_qs, WorkDaysText(b.workDays));
    if (changed(b.workHoursStart))
        out += DumpLineText(u"WorkHoursStart"_qs, VDateTimeText(text(b.workHoursStart)));
    if (changed(b.workHoursEnd))
        out += DumpLineText(u"WorkHoursEnd"_qs, VDateTimeText(text(b.workHoursEnd)));
    if (changed(b.entriesWorkHours))
        out += DumpLineHex4(u"EntriesWorkHours"_qs, std::uint32_t(std::int32_t(b.entriesWorkHours)),
                            WorkHoursEntriesText(b.entriesWorkHours));
}

void DumpWriter::writeEmail(QString& out)
{
    const SynchSetupBlock& b = m_current;
    writeWindowEdge(out, "EmailStartTime", b.emailStartTime);
    writeWindowEdge(out, "EmailEndTime", b.emailEndTime);
    if (changed(b.lastEmailEnd))
        out += DumpLineText(u"LastEmailEnd"_qs, VDateTimeText(text(b.lastEmailEnd)));
    if (changed(b.folderMask))
        out += DumpLineHex4(u"FolderMask"_qs, b.folderMask, FolderMaskText(b.folderMask));
    if (changed(b.excludeAttachments))
        out += DumpLineHex4(u"ExcludeAttachments"_qs,
                            std::uint32_t(std::int32_t(b.excludeAttachments)),
                            trueFalse(b.excludeAttachments, "TRUE", "FALSE"));
    // The table holds pointers into the block instead of copied numbers. `changed` needs the
    // field's address, and a copy in this table would be compared with the wrong place.
    const std::pair<const char*, const std::int32_t*> limits[] = {
        {"BodyLimit", &b.bodyLimit}, {"AttachLimit", &b.attachLimit}, {"MemoLimit", &b.memoLimit}};
    for (const auto& [label, limit] : limits) {
        if (changed(*limit))
            out += DumpLineText(QString::fromLatin1(label), u"%1 byte(s)"_qs.arg(*limit));
    }
}

// Works like the e-mail section: both ends of the window, the end of the last run's window, then
// the section's own mask.
void DumpWriter::writeJotter(QString& out)
{
    const SynchSetupBlock& b = m_current;
    writeWindowEdge(out, "NoteStartTime", b.noteStartTime);
    writeWindowEdge(out, "NoteEndTime", b.noteEndTime);
    if (changed(b.lastNoteEnd))
        out += DumpLineText(u"LastNoteEnd"_qs, VDateTimeText(text(b.lastNoteEnd)));
    if (changed(b.colourMask))
        out += DumpLineHex8(u"ColourMask"_qs, b.colourMask, ColourMaskText(b.colourMask));
}

// Splits the word into its low 16 bits, the browser number, and the option bits above. 0x10002
// gives the name for 2 followed by the RSS remark, joined by a comma; 0 gives an empty text.
QString bookmarkAppText(std::uint32_t app)
{
    QStringList parts;
    switch (app & 0xFFFF) {
    case 1:
        parts << u"Internet Explorer"_qs;
        break;
    case 2:
        parts << u"Firefox 2"_qs;
        break;
    case 3:
        parts << u"Firefox 3"_qs;
        break;
    // An unknown number, or 0, adds no name, while the options are still listed.
    default:
        break;
    }
    if (app & 0x10000)
        parts << u"RSS Enabled"_qs;
    if (app & 0x20000)
        parts << u"Use 'Bookmarks Toolbar Folder' for RSS"_qs;
    return parts.join(u", "_qs);
}

// A changed `bookmarkApp` gets its line even when `bookmarkAppText` has nothing to say about it.
void DumpWriter::writeBookmarks(QString& out)
{
    const SynchSetupBlock& b = m_current;
    if (changed(b.bookmarkApp))
        out += DumpLineText(u"BookmarkApp"_qs, bookmarkAppText(b.bookmarkApp));
    if (changed(b.bookmarkRoot))
        out += DumpLineText(u"BookmarkRoot"_qs, text(b.bookmarkRoot));
    if (changed(b.bookmarkMaxNestLevel))
        out += DumpLineLong(u"BookmarkMaxNestLevel"_qs, b.bookmarkMaxNestLevel);
}

// A section without lines loses its title too, so a dump of changes shows no empty headings.
void appendSection(QString& text, const QString& title, const QString& section)
{
    if (!section.isEmpty())
        text += title + section;
}

} // namespace

// Writes the sections into strings of their own, replaces the snapshot, then joins the sections
// that have content. With `all` unset and nothing changed, `text` ends up empty. The result is 0
// in each case, so it does not tell a caller whether anything was written.
int CSynchSetup::Dump(QString* text, bool all)
{
    // Without a target the call leaves the snapshot as it is, so the next dump still reports the
    // same changes.
    if (!text)
        return 0;
    Snapshot& shared = snapshot();
    // Held until the function returns, which covers both the comparison and the replacement of the
    // snapshot. Dumps of different records therefore run one after another.
    std::lock_guard lock(shared.mutex);
    if (all)
        shared.block = *m_block;

    // The writer reads the snapshot by reference. Changes are relative to the last dump of any
    // record: dumping profile A and then profile B lists where B differs from A.
    DumpWriter writer(*m_block, shared.block, all);
    QString general;
    // Heads a full dump with the size of the block, 8,524 bytes, as "0x0000214C bytes". A dump of
    // changes goes without it, or the general section would never be empty.
    if (all)
        general =
            DumpLineText(
                u"SynchSetup"_qs,
                u"0x%1 bytes"_qs.arg(
                    QString::number(sizeof(SynchSetupBlock), 16).toUpper().rightJustified(8, u'0')))
            + u'\n';
    writer.writeGeneral(general);
    QString nodes[2];
    for (int node = 0; node < 2; ++node)
        writer.writeNode(node, nodes[node]);
    QString calendar, email, jotter, bookmarks;
    writer.writeCalendar(calendar);
    writer.writeEmail(email);
    writer.writeJotter(jotter);
    writer.writeBookmarks(bookmarks);
    // Has to follow the last write call. Any earlier, the remaining sections would compare the
    // block with itself and find no change.
    shared.block = *m_block;

    // Whatever the caller's string held before is dropped; `appendSection` then adds to it.
    text->clear();
    appendSection(*text, u"\nGeneral setup data\n"_qs, general);
    // The title gives the node number that most lines inside the section leave out.
    for (int node = 0; node < 2; ++node)
        appendSection(*text, u"\nApp[%1] setup data\n"_qs.arg(node), nodes[node]);
    appendSection(*text, u"\nCalendar setup data\n"_qs, calendar);
    appendSection(*text, u"\nEmail setup data\n"_qs, email);
    appendSection(*text, u"\nJotter setup data\n"_qs, jotter);
    appendSection(*text, u"\nBookmark setup data\n"_qs, bookmarks);
    return 0;
}

} // namespace syncmodel
