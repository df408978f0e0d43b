#pragma once

// Simple MAPI: the mail client's messages as whole records, found by identifier and read,
// saved, sent and deleted one at a time. All texts are 8-bit, in the system code page; what the
// library hands out is freed with MAPIFreeBuffer.

#include "mapi/api/codes.h"

#include <cstdint>

namespace mapi::simple {

/// A session of MAPILogon.
using LHANDLE = std::uint32_t;

/// Recipient classes.
inline constexpr ULONG MAPI_ORIG = 0;
inline constexpr ULONG MAPI_TO = 1;
inline constexpr ULONG MAPI_CC = 2;
inline constexpr ULONG MAPI_BCC = 3;

/// Message flags.
inline constexpr ULONG MAPI_UNREAD = 0x00000001;
inline constexpr ULONG MAPI_RECEIPT_REQUESTED = 0x00000002;
inline constexpr ULONG MAPI_SENT = 0x00000004;

/// Call flags.
inline constexpr ULONG MAPI_LOGON_UI = 0x00000001;
inline constexpr ULONG MAPI_NEW_SESSION = 0x00000002;
inline constexpr ULONG MAPI_DIALOG = 0x00000008;
inline constexpr ULONG MAPI_ENVELOPE_ONLY = 0x00000040;
inline constexpr ULONG MAPI_PEEK = 0x00000080;
inline constexpr ULONG MAPI_GUARANTEE_FIFO = 0x00000100;
inline constexpr ULONG MAPI_LONG_MSGID = 0x00004000;

/// Results.
inline constexpr ULONG SUCCESS_SUCCESS = 0;
inline constexpr ULONG MAPI_E_FAILURE = 2;
inline constexpr ULONG MAPI_E_LOGIN_FAILURE = 3;
inline constexpr ULONG MAPI_E_DISK_FULL = 4;
inline constexpr ULONG MAPI_E_INSUFFICIENT_MEMORY = 5;
inline constexpr ULONG MAPI_E_ATTACHMENT_OPEN_FAILURE = 11;
inline constexpr ULONG MAPI_E_ATTACHMENT_WRITE_FAILURE = 12;
inline constexpr ULONG MAPI_E_NO_MESSAGES = 16;
inline constexpr ULONG MAPI_E_INVALID_MESSAGE = 17;
inline constexpr ULONG MAPI_E_INVALID_SESSION = 19;
inline constexpr ULONG MAPI_E_NOT_SUPPORTED = 26;

/// The longest message identifier, with its ending zero.
inline constexpr ULONG kMessageIdSize = 512;

struct MapiRecipDesc
{
    ULONG ulReserved;
    ULONG ulRecipClass;
    char* lpszName;
    char* lpszAddress;
    ULONG ulEIDSize;
    void* lpEntryID;
};

struct MapiFileDesc
{
    ULONG ulReserved;
    ULONG flFlags;
    /// 0xFFFFFFFF: not placed in the note text.
    ULONG nPosition;
    char* lpszPathName;
    char* lpszFileName;
    void* lpFileType;
};

struct MapiMessage
{
    ULONG ulReserved;
    char* lpszSubject;
    char* lpszNoteText;
    char* lpszMessageType;
    /// "YYYY/MM/DD HH:MM".
    char* lpszDateReceived;
    char* lpszConversationID;
    ULONG flFlags;
    MapiRecipDesc* lpOriginator;
    ULONG nRecipCount;
    MapiRecipDesc* lpRecips;
    ULONG nFileCount;
    MapiFileDesc* lpFiles;
};

extern "C" {
using MAPILogonFunction = ULONG(ULONG uiParam, const char* profile, const char* password,
                                ULONG flags, ULONG reserved, LHANDLE* session);
using MAPILogoffFunction = ULONG(LHANDLE session, ULONG uiParam, ULONG flags, ULONG reserved);
using MAPISendMailFunction = ULONG(LHANDLE session, ULONG uiParam, const MapiMessage* message,
                                   ULONG flags, ULONG reserved);
using MAPISendDocumentsFunction = ULONG(ULONG uiParam, const char* delimiter, const char* paths,
                                        const char* names, ULONG reserved);
/// The message after `seed` (the first for an empty seed) into `messageId`.
using MAPIFindNextFunction = ULONG(LHANDLE session, ULONG uiParam, const char* messageType,
                                   const char* seed, ULONG flags, ULONG reserved, char* messageId);
using MAPIReadMailFunction = ULONG(LHANDLE session, ULONG uiParam, const char* messageId,
                                   ULONG flags, ULONG reserved, MapiMessage** message);
/// Saves as a new message for an empty `messageId`, else replaces it; its identifier comes back
/// in `messageId` (kMessageIdSize bytes).
using MAPISaveMailFunction = ULONG(LHANDLE session, ULONG uiParam, const MapiMessage* message,
                                   ULONG flags, ULONG reserved, char* messageId);
using MAPIDeleteMailFunction = ULONG(LHANDLE session, ULONG uiParam, const char* messageId,
                                     ULONG flags, ULONG reserved);
using MAPIFreeBufferFunction = ULONG(void* memory);
using MAPIAddressFunction = ULONG(LHANDLE session, ULONG uiParam, const char* caption,
                                  ULONG editFields, const char* labels, ULONG recipCount,
                                  const MapiRecipDesc* recips, ULONG flags, ULONG reserved,
                                  ULONG* newCount, MapiRecipDesc** newRecips);
using MAPIDetailsFunction = ULONG(LHANDLE session, ULONG uiParam, const MapiRecipDesc* recip,
                                  ULONG flags, ULONG reserved);
using MAPIResolveNameFunction = ULONG(LHANDLE session, ULONG uiParam, const char* name, ULONG flags,
                                      ULONG reserved, MapiRecipDesc** recip);
}

} // namespace mapi::simple
