/*
 * Fixes the byte layout of a profile's settings record, so that the record can be copied and
 * compared as one run of bytes. The constants give the array lengths, `TimeWindowEdge` packs one
 * end of a date window, and `SynchSetupBlock` puts the fields in their stored order, with named
 * reserved fields instead of silent padding. `CSynchSetup` owns one block and works on its fields,
 * while the dump finds the same field in two blocks through its offset. The assertions after the
 * struct turn a shifted field or a changed size into a compile error, since such a change would
 * misread profiles already stored.
 */
#pragma once

// The stored form of a sync profile's main settings: 8,524 bytes, little-endian, no header.
// Texts are UTF-16 in fields of fixed size, ended by a zero unit when shorter than the field.

#include <cstddef>
#include <cstdint>

namespace syncmodel {

// Length of the per-node arrays. The array lengths are part of the stored format: another value
// here moves the fields behind the first array that uses it.
inline constexpr int kNodeSlots = 4;
inline constexpr int kTypeSlots = 16;
// Twice `kTypeSlots`, because these arrays are also indexed with `kFiles`, which is 16 and would
// lie one past the end of a 16-slot array.
inline constexpr int kModeSlots = 32;
// A date that uses all 18 units has no ending zero, so readers must stop at the field's length as
// well as at a zero.
inline constexpr int kDateTextUnits = 18;
inline constexpr int kNameUnits = 256;
inline constexpr int kKeyUnits = 16;

using DateText = char16_t[kDateTextUnits];

/// A count of units before or after today, a unit length in days, and a date kept with them.
struct TimeWindowEdge
{
    std::int16_t count;
    std::int16_t unit;
    DateText date;
};
// 2 + 2 + 18 × 2 bytes. The members need an alignment of 2 at most, so the struct has no padding
// and may start at any even offset in the block.
static_assert(sizeof(TimeWindowEdge) == 40);

// The order, width and signedness of the members are the format. Natural alignment leaves no
// unnamed bytes between them, so a byte-wise comparison or copy meets no undefined padding. A new
// setting can take over a reserved field of its size without moving its neighbours.
struct SynchSetupBlock
{
    std::uint32_t version;
    char16_t synchronisationName[kNameUnits];
    DateText lastSynchronisedDate;
    char16_t applicationNode[kNodeSlots][kTypeSlots][kKeyUnits];
    std::int16_t dataRequired[kTypeSlots];
    // The number in a reserved field's name is its byte offset: `dataRequired` starts at 2600 and
    // takes 16 × 2 bytes, which ends at 2632.
    std::int16_t reserved2632;
    char16_t pcLogfile[kNameUnits];
    char16_t deviceLogfile[kNameUnits];
    std::int16_t synchMode;
    std::int16_t conflictMode;
    std::int16_t storeDeletes;
    std::int16_t deleteThreshold;
    std::int16_t reserved3666;
    // A mask of data types, bit n standing for type n: 0x0012 marks events (1) and contacts (4).
    std::uint16_t newShadow;
    std::uint16_t newSource;
    std::int16_t newSynch;
    std::uint16_t progressReporting;
    std::uint16_t unsupFlags[kNodeSlots];
    std::int16_t reserved3684;
    std::int16_t autoEnabled;
    std::int16_t everyConnect;
    std::int16_t firstConnect;
    std::int16_t writeMode;
    std::uint16_t useShadowTimes[kNodeSlots];
    std::uint16_t useUndeletes[kNodeSlots];
    DateText shadowTime[kNodeSlots][kTypeSlots];
    std::uint16_t excludeStreamDelims[kNodeSlots];
    std::uint16_t shortQP[kNodeSlots];
    std::int16_t trueCompositeFields;
    std::int32_t prefChars[kNodeSlots][kTypeSlots];
    std::int16_t shadowLagDays[kNodeSlots][kTypeSlots];
    std::int16_t shadowLagMinutes[kNodeSlots][kTypeSlots];
    // The three ignore masks are not neighbours: deletes lie at 6544, amends at 6568 and inserts
    // at 6576. A kind of change therefore has to be mapped to its member and can't be reached by
    // stepping from one array to the next.
    std::uint16_t ignoreDeletes[kNodeSlots];
    std::uint16_t useShadowUIDs[kNodeSlots];
    std::int16_t autoHow;
    std::int16_t autoEveryIntCount;
    std::int16_t autoEveryIntUnit;
    std::int16_t reserved6566;
    std::uint16_t ignoreAmends[kNodeSlots];
    std::uint16_t ignoreInserts[kNodeSlots];
    std::int16_t editFlags[kNodeSlots];
    std::uint16_t runFlags[kNodeSlots];
    std::uint16_t expandRepeatMask;
    std::uint16_t filterFlags;
    std::int32_t lastAppResult;
    // Eight slots, one per PIM type, unlike the 16 of the other per-type arrays; an index from 8
    // on would run into `minStartTime`.
    std::int32_t maxSize[8];
    DateText minStartTime;
    std::uint32_t versitFlags;
    TimeWindowEdge startTime;
    TimeWindowEdge endTime;
    DateText lastEndDate;
    std::int16_t workDays[7];
    DateText workHoursStart;
    DateText workHoursEnd;
    std::int16_t entriesWorkHours;
    std::uint32_t detailLevel[kNodeSlots];
    TimeWindowEdge emailStartTime;
    TimeWindowEdge emailEndTime;
    DateText lastEmailEnd;
    std::uint32_t folderMask;
    std::int16_t excludeAttachments;
    std::int16_t reserved7022;
    std::int32_t bodyLimit;
    std::int32_t attachLimit;
    std::int32_t memoLimit;
    TimeWindowEdge noteStartTime;
    TimeWindowEdge noteEndTime;
    DateText lastNoteEnd;
    std::uint32_t colourMask;
    std::int16_t warnCleanUp;
    std::uint16_t useCleanUp[kNodeSlots];
    std::int16_t cleanTimeCount[kTypeSlots];
    std::int16_t cleanTimeUnit[kTypeSlots];
    DateText cleanTimeDate[kTypeSlots];
    std::int16_t agenda;
    std::uint32_t lockFlags;
    std::uint32_t lockFlags2;
    std::int16_t appVersion[kNodeSlots][2];
    std::uint16_t newSource2[kNodeSlots];
    std::uint16_t fieldLevel[kNodeSlots];
    std::uint16_t useShadowCutoff;
    std::int16_t reserved7850;
    std::uint32_t lastKnownConfigVersion;
    // Two values in one word: the low 16 bits number the browser and the bits above them are
    // options, so a writer of one half has to keep the other.
    std::uint32_t bookmarkApp;
    char16_t bookmarkRoot[kNameUnits];
    std::int16_t bookmarkMaxNestLevel;
    std::int16_t reserved8374;
    // Holds the flag for files as bit 0x10000, which is 1 << `kFiles`, because `dataRequired` ends
    // at index 15 and has no slot for type 16.
    std::uint32_t extendedDataTypes;
    std::uint16_t dataSynchMode[kModeSlots];
    std::uint16_t dataConflictMode[kModeSlots];
    std::uint32_t runFlags2[kNodeSlots];
};

// The size has to be a multiple of 4, the alignment of the 32-bit members, or the compiler would
// add bytes at the end; 8,524 is 4 × 2,131.
static_assert(sizeof(SynchSetupBlock) == 8524);
static_assert(offsetof(SynchSetupBlock, synchronisationName) == 4);
static_assert(offsetof(SynchSetupBlock, lastSynchronisedDate) == 516);
// 4 bytes of version, 512 of name and 36 of date come first. The table itself takes 4 × 16 × 16 ×
// 2 = 2,048 bytes, which puts `dataRequired` at 2600.
static_assert(offsetof(SynchSetupBlock, applicationNode) == 552);
static_assert(offsetof(SynchSetupBlock, dataRequired) == 2600);
static_assert(offsetof(SynchSetupBlock, pcLogfile) == 2634);
static_assert(offsetof(SynchSetupBlock, deviceLogfile) == 3146);
static_assert(offsetof(SynchSetupBlock, synchMode) == 3658);
static_assert(offsetof(SynchSetupBlock, newShadow) == 3668);
static_assert(offsetof(SynchSetupBlock, progressReporting) == 3674);
static_assert(offsetof(SynchSetupBlock, unsupFlags) == 3676);
static_assert(offsetof(SynchSetupBlock, autoEnabled) == 3686);
static_assert(offsetof(SynchSetupBlock, writeMode) == 3692);
static_assert(offsetof(SynchSetupBlock, useShadowTimes) == 3694);
static_assert(offsetof(SynchSetupBlock, shadowTime) == 3710);
static_assert(offsetof(SynchSetupBlock, excludeStreamDelims) == 6014);
static_assert(offsetof(SynchSetupBlock, trueCompositeFields) == 6030);
static_assert(offsetof(SynchSetupBlock, prefChars) == 6032);
static_assert(offsetof(SynchSetupBlock, shadowLagDays) == 6288);
static_assert(offsetof(SynchSetupBlock, shadowLagMinutes) == 6416);
static_assert(offsetof(SynchSetupBlock, ignoreDeletes) == 6544);
static_assert(offsetof(SynchSetupBlock, useShadowUIDs) == 6552);
static_assert(offsetof(SynchSetupBlock, autoHow) == 6560);
static_assert(offsetof(SynchSetupBlock, ignoreAmends) == 6568);
static_assert(offsetof(SynchSetupBlock, ignoreInserts) == 6576);
static_assert(offsetof(SynchSetupBlock, editFlags) == 6584);
static_assert(offsetof(SynchSetupBlock, runFlags) == 6592);
static_assert(offsetof(SynchSetupBlock, expandRepeatMask) == 6600);
static_assert(offsetof(SynchSetupBlock, lastAppResult) == 6604);
static_assert(offsetof(SynchSetupBlock, maxSize) == 6608);
static_assert(offsetof(SynchSetupBlock, minStartTime) == 6640);
static_assert(offsetof(SynchSetupBlock, versitFlags) == 6676);
static_assert(offsetof(SynchSetupBlock, startTime) == 6680);
static_assert(offsetof(SynchSetupBlock, endTime) == 6720);
static_assert(offsetof(SynchSetupBlock, lastEndDate) == 6760);
static_assert(offsetof(SynchSetupBlock, workDays) == 6796);
static_assert(offsetof(SynchSetupBlock, workHoursStart) == 6810);
static_assert(offsetof(SynchSetupBlock, entriesWorkHours) == 6882);
static_assert(offsetof(SynchSetupBlock, detailLevel) == 6884);
static_assert(offsetof(SynchSetupBlock, emailStartTime) == 6900);
static_assert(offsetof(SynchSetupBlock, emailEndTime) == 6940);
static_assert(offsetof(SynchSetupBlock, lastEmailEnd) == 6980);
static_assert(offsetof(SynchSetupBlock, folderMask) == 7016);
static_assert(offsetof(SynchSetupBlock, bodyLimit) == 7024);
static_assert(offsetof(SynchSetupBlock, noteStartTime) == 7036);
static_assert(offsetof(SynchSetupBlock, noteEndTime) == 7076);
static_assert(offsetof(SynchSetupBlock, lastNoteEnd) == 7116);
static_assert(offsetof(SynchSetupBlock, colourMask) == 7152);
static_assert(offsetof(SynchSetupBlock, useCleanUp) == 7158);
static_assert(offsetof(SynchSetupBlock, cleanTimeCount) == 7166);
static_assert(offsetof(SynchSetupBlock, cleanTimeUnit) == 7198);
static_assert(offsetof(SynchSetupBlock, cleanTimeDate) == 7230);
static_assert(offsetof(SynchSetupBlock, agenda) == 7806);
static_assert(offsetof(SynchSetupBlock, lockFlags) == 7808);
static_assert(offsetof(SynchSetupBlock, appVersion) == 7816);
static_assert(offsetof(SynchSetupBlock, newSource2) == 7832);
static_assert(offsetof(SynchSetupBlock, fieldLevel) == 7840);
static_assert(offsetof(SynchSetupBlock, useShadowCutoff) == 7848);
static_assert(offsetof(SynchSetupBlock, lastKnownConfigVersion) == 7852);
static_assert(offsetof(SynchSetupBlock, bookmarkApp) == 7856);
static_assert(offsetof(SynchSetupBlock, bookmarkRoot) == 7860);
static_assert(offsetof(SynchSetupBlock, bookmarkMaxNestLevel) == 8372);
static_assert(offsetof(SynchSetupBlock, extendedDataTypes) == 8376);
static_assert(offsetof(SynchSetupBlock, dataSynchMode) == 8380);
static_assert(offsetof(SynchSetupBlock, dataConflictMode) == 8444);
static_assert(offsetof(SynchSetupBlock, runFlags2) == 8508);

} // namespace syncmodel
