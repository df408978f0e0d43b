/*
 * Gives the constants of the compound file format that the reader and the writer share, so that
 * both look for a field in the same place. Header offsets count from the start of the file, and
 * entry offsets from the start of a 128-byte directory entry. Nothing here runs; the enums name
 * the byte values for an entry's type and colour.
 */
#pragma once

// The layout of a compound file on disk, as this library writes and reads it.

#include <QtEndian>

#include <array>
#include <cstdint>

namespace platform::cfb {

constexpr std::array<std::uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

constexpr std::uint16_t kMinorVersion = 0x003E;
constexpr std::uint16_t kMajorVersion3 = 3;
constexpr std::uint16_t kMajorVersion4 = 4;
constexpr std::uint16_t kByteOrder = 0xFFFE;
constexpr std::uint16_t kSectorShift3 = 9;
constexpr std::uint16_t kSectorShift4 = 12;
constexpr std::uint16_t kMiniSectorShift = 6;
constexpr std::uint32_t kMiniSectorSize = 1u << kMiniSectorShift;
// Shorter streams live in 64-byte mini sectors; one of exactly 4096 bytes already takes regular
// sectors.
constexpr std::uint32_t kMiniStreamCutoff = 4096;

constexpr std::uint32_t kHeaderSize = 512;
constexpr std::uint32_t kWrittenSectorSize = 512;
// These slots fill the header to its end: 76 + 109 * 4 = 512.
constexpr std::uint32_t kHeaderFatSlots = 109;
constexpr std::uint32_t kDirectoryEntrySize = 128;

// Sector numbers with a meaning.
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// Has the value of kFreeSector, but stands for a missing link between directory entries, not for a
// sector.
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

// Offsets in the header.
constexpr int kAtSignature = 0;
constexpr int kAtMinorVersion = 24;
constexpr int kAtMajorVersion = 26;
constexpr int kAtByteOrder = 28;
constexpr int kAtSectorShift = 30;
constexpr int kAtMiniSectorShift = 32;
constexpr int kAtDirectorySectorCount = 40;
constexpr int kAtFatSectorCount = 44;
constexpr int kAtFirstDirectorySector = 48;
constexpr int kAtMiniStreamCutoff = 56;
constexpr int kAtFirstMiniFatSector = 60;
constexpr int kAtMiniFatSectorCount = 64;
constexpr int kAtFirstDifatSector = 68;
constexpr int kAtDifatSectorCount = 72;
constexpr int kAtHeaderFat = 76;

// Offsets in a directory entry.
constexpr int kAtName = 0;
constexpr int kNameBytes = 64;
constexpr int kAtNameLength = 64;
constexpr int kAtType = 66;
constexpr int kAtColour = 67;
constexpr int kAtLeft = 68;
constexpr int kAtRight = 72;
constexpr int kAtChild = 76;
constexpr int kAtClassId = 80;
constexpr int kAtStateBits = 96;
constexpr int kAtCreated = 100;
constexpr int kAtModified = 108;
constexpr int kAtStart = 116;
constexpr int kAtSize = 120;

// Stored as one byte; 0 makes a zero-filled entry an unused one.
enum EntryType : std::uint8_t {
    kUnused = 0,
    kStorage = 1,
    kStream = 2,
    kRoot = 5,
};

enum Colour : std::uint8_t {
    kRed = 0,
    kBlack = 1,
};

constexpr const char* kRootName = "Root Entry";

} // namespace platform::cfb
