/*
 * Fixes the byte layout of the settings record that CSyncMLSetup holds in memory and reads and
 * writes as a whole. Two per-store entry types are embedded as arrays in one large block, and one
 * store index, 0 to 4, selects the matching element in each array. The compile-time checks at the
 * end tie the fields to their offsets, so an edit that shifts stored data stops the build.
 */
#pragma once

// The stored form of the SyncML settings: 16,688 bytes, little-endian. Reserved bytes are kept
// as loaded.

#include <cstddef>
#include <cstdint>

namespace syncmodel {

// Sizes three arrays in the block. A sixth store would add 514 + 2 + 1036 bytes and move what
// follows each array, so records already stored would no longer match.
inline constexpr int kSyncMLStores = 5;

struct ServerDataStoreEntry
{
    char16_t serverDatabase[256];
    std::uint16_t dataType;
};
// 256 two-byte units plus a two-byte type give 514. The entry needs only two-byte alignment, so
// array elements follow each other without padding.
static_assert(sizeof(ServerDataStoreEntry) == 514);

struct ClientDataStoreEntry
{
    char16_t clientDatabase[256];
    char16_t clientAnchor[128];
    char16_t serverAnchor[128];
    std::uint16_t dataType;
    // Fills bytes 1026 and 1027, so that nextGUID falls on a four-byte boundary at 1028 without
    // hidden padding.
    std::uint16_t reserved;
    std::uint32_t nextGUID;
    std::uint32_t maxGUIDSize;
};
static_assert(sizeof(ClientDataStoreEntry) == 1036);

struct SyncMLSetupBlock
{
    char16_t clientDeviceID[256];
    char16_t serverLocURI[256];
    char16_t authUserName[256];
    char16_t authPassword[256];
    char16_t nextNonce[128];
    char16_t encodedCred[512];
    std::int16_t encodingType;
    // The number in a reserved field's name is its byte offset in the block. These two bytes take
    // encodingType's end at 3330 up to the aligned 3332.
    std::uint8_t reserved3330[2];
    std::uint32_t nextGUID;
    std::uint32_t maxGUIDSize;
    std::int16_t supportLargeObject;
    std::int16_t supportNumChanges;
    std::int16_t supportUTC;
    std::uint8_t reserved3346[2];
    std::uint32_t vCalendarProperties;
    std::uint32_t vCalendarParameters;
    std::uint32_t vCardProperties;
    std::uint32_t vCardAdrParameters;
    std::uint32_t vCardLabelParameters;
    std::uint32_t vCardEmailParameters;
    std::uint32_t vCardTelParameters;
    std::uint32_t vCardPhotoParameters;
    std::uint32_t vCardSoundParameters;
    std::uint32_t vCardKeyParameters;
    std::uint32_t vCardLogoParameters;
    std::uint32_t calendarExtensionFlags;
    char16_t environmentDevID[256];
    ServerDataStoreEntry serverDataStore[kSyncMLStores];
    std::uint8_t reserved6478[1542];
    // These four sizes follow store order 0 to 3; store 4 has no size field here.
    std::int32_t maxContactsSize;
    std::int32_t maxAgendaSize;
    std::int32_t maxJotterSize;
    std::int32_t maxEmailSize;
    std::uint8_t reserved8036[18];
    std::uint16_t supportedSyncModes;
    std::uint8_t reserved8056[3434];
    std::uint16_t clientDataStoreSupportedSyncModes[kSyncMLStores];
    std::uint8_t reserved11500[8];
    ClientDataStoreEntry clientDataStore[kSyncMLStores];
};

// The total confirms the tail as well: clientDataStore starts at 11508, and 5 × 1036 bytes end at
// 16688.
static_assert(sizeof(SyncMLSetupBlock) == 16688);
static_assert(offsetof(SyncMLSetupBlock, serverLocURI) == 512);
static_assert(offsetof(SyncMLSetupBlock, authUserName) == 1024);
static_assert(offsetof(SyncMLSetupBlock, authPassword) == 1536);
static_assert(offsetof(SyncMLSetupBlock, nextNonce) == 2048);
static_assert(offsetof(SyncMLSetupBlock, encodedCred) == 2304);
static_assert(offsetof(SyncMLSetupBlock, encodingType) == 3328);
static_assert(offsetof(SyncMLSetupBlock, nextGUID) == 3332);
static_assert(offsetof(SyncMLSetupBlock, maxGUIDSize) == 3336);
static_assert(offsetof(SyncMLSetupBlock, supportLargeObject) == 3340);
static_assert(offsetof(SyncMLSetupBlock, supportUTC) == 3344);
static_assert(offsetof(SyncMLSetupBlock, vCalendarProperties) == 3348);
static_assert(offsetof(SyncMLSetupBlock, vCardProperties) == 3356);
static_assert(offsetof(SyncMLSetupBlock, vCalendarParameters) == 3352);
static_assert(offsetof(SyncMLSetupBlock, vCardAdrParameters) == 3360);
static_assert(offsetof(SyncMLSetupBlock, vCardTelParameters) == 3372);
static_assert(offsetof(SyncMLSetupBlock, calendarExtensionFlags) == 3392);
static_assert(offsetof(SyncMLSetupBlock, environmentDevID) == 3396);
static_assert(offsetof(SyncMLSetupBlock, serverDataStore) == 3908);
static_assert(offsetof(SyncMLSetupBlock, maxContactsSize) == 8020);
static_assert(offsetof(SyncMLSetupBlock, supportedSyncModes) == 8054);
static_assert(offsetof(SyncMLSetupBlock, clientDataStoreSupportedSyncModes) == 11490);
static_assert(offsetof(SyncMLSetupBlock, clientDataStore) == 11508);

} // namespace syncmodel
