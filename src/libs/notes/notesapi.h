#pragma once

// The notes database runtime as the suite calls it: its types, constants and the 96 functions
// that a runtime library exports by name. The engine binds them at run time (CNotesHelper); the
// runtime library defines them. Text is LMBCS, which on this platform is UTF-8.
//
// Handles, block ids and memory objects are small numbers that the runtime hands out. Records
// that callers parse keep their packed byte layouts: the time list, the file object, the
// composite records and the summary buffer.

#include <cstddef>
#include <cstdint>

namespace notes {

using STATUS = std::uint16_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using BOOL = std::int32_t;
using DHANDLE = std::uint32_t;
using DBHANDLE = DHANDLE;
using NOTEHANDLE = DHANDLE;
using HCOLLECTION = DHANDLE;
using FORMULAHANDLE = DHANDLE;
using HEMREGISTRATION = DWORD;
using NOTEID = DWORD;
using NUMBER = double;

constexpr STATUS NOERROR = 0;
constexpr DHANDLE NULLHANDLE = 0;

#pragma pack(push, 1)

/// A moment: hundredths of a second since midnight GMT, and the day number (Julian day) with
/// the zone and daylight bits above it. ALLDAY in the first word is a date without a time,
/// ANYDAY in the second a time without a date.
struct TIMEDATE
{
    DWORD Innards[2];
};
static_assert(sizeof(TIMEDATE) == 8);

constexpr DWORD ALLDAY = 0xFFFFFFFF;
constexpr DWORD ANYDAY = 0xFFFFFFFF;

/// A universal note id: the file part (the database's id) and the note part.
struct UNIVERSALNOTEID
{
    TIMEDATE File;
    TIMEDATE Note;
};
using UNID = UNIVERSALNOTEID;
static_assert(sizeof(UNID) == 16);

struct ORIGINATORID
{
    TIMEDATE File;
    TIMEDATE Note;
    DWORD Sequence;
    TIMEDATE SequenceTime;
};
static_assert(sizeof(ORIGINATORID) == 28);

using DBID = TIMEDATE;

/// A block inside a memory object: the object's handle and a byte offset into it.
struct BLOCKID
{
    DHANDLE pool;
    WORD block;
};
static_assert(sizeof(BLOCKID) == 6);

constexpr BLOCKID NULLBLOCKID = {0, 0};

/// One document that a search reports. `SERetFlags` has SE_FMATCH when it matches the formula.
struct SEARCH_MATCH
{
    NOTEID NoteID;
    ORIGINATORID OriginatorID;
    WORD NoteClass;
    std::uint8_t SERetFlags;
    std::uint8_t Privileges;
    WORD SummaryLength;
};

/// Head of a composite record: its signature and its whole length with this head.
struct WSIG
{
    WORD Signature;
    WORD Length;
};
static_assert(sizeof(WSIG) == 4);

/// A hot spot; for a file attachment its data are the stored name and the shown name, each
/// ended by a zero byte.
struct CDHOTSPOTBEGIN
{
    WSIG Header;
    WORD Type;
    DWORD Flags;
    WORD DataLength;
};
static_assert(sizeof(CDHOTSPOTBEGIN) == 12);

/// A run of text in the font that it names.
struct CDTEXT
{
    WSIG Header;
    DWORD FontID;
};
static_assert(sizeof(CDTEXT) == 8);

/// The value of a "$FILE" item: this head, then the file's name. The file's bytes are an object
/// of the note, named by `ObjectID`.
struct FILEOBJECT
{
    WSIG Header;
    WORD ObjectType;
    WORD FileNameLength;
    WORD HostType;
    WORD CompressionType;
    DWORD FileAttributes;
    DWORD ObjectID;
    DWORD FileSize;
    TIMEDATE FileCreated;
    DWORD Flags;
};
static_assert(sizeof(FILEOBJECT) == 36);
static_assert(offsetof(FILEOBJECT, FileNameLength) == 6);

/// Head of a time list value (TYPE_TIME_RANGE): the counts, then the moments, then the ranges.
struct RANGE
{
    WORD ListEntries;
    WORD RangeEntries;
};
static_assert(sizeof(RANGE) == 4);

/// Head of a text list value (TYPE_TEXT_LIST): the count, then one length a text, then the texts.
struct LIST
{
    WORD ListEntries;
};

/// A summary buffer: this head, then for each item its two lengths, then its name and its
/// value (the value with its leading type word).
struct ITEM_TABLE
{
    WORD Length;
    WORD Items;
};
struct ITEM
{
    WORD NameLength;
    WORD ValueLength;
};

/// A place in a collection, by level.
struct COLLECTIONPOSITION
{
    WORD Level;
    std::uint8_t MinLevel;
    std::uint8_t MaxLevel;
    DWORD Tumbler[32];
};

#pragma pack(pop)

/// A time split into fields. `zone` counts hours west of GMT, `dst` tells that the zone keeps
/// daylight saving. TimeLocalToGM fills `GM` from the fields, TimeGMToLocalZone the reverse.
struct TIME
{
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t weekday;
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
    std::int32_t hundredth;
    std::int32_t dst;
    std::int32_t zone;
    TIMEDATE GM;
};

/// What the extension manager passes to a hook. `EId` 73 is the password request; `Ap` points to
/// its three arguments: the longest password allowed (a number in a pointer's place), a WORD*
/// that receives the password's length and a char* that receives the password.
struct EMRECORD
{
    WORD EId;
    WORD NotificationType;
    STATUS Status;
    void** Ap;
};

// Item types.
constexpr WORD TYPE_ERROR = 0x0000;
constexpr WORD TYPE_COMPOSITE = 0x0001;
constexpr WORD TYPE_OBJECT = 0x0003;
constexpr WORD TYPE_NOTEREF_LIST = 0x0004;
constexpr WORD TYPE_NUMBER = 0x0300;
constexpr WORD TYPE_TIME = 0x0400;
constexpr WORD TYPE_TIME_RANGE = 0x0401;
constexpr WORD TYPE_TEXT = 0x0500;
constexpr WORD TYPE_TEXT_LIST = 0x0501;

// Item flags.
constexpr WORD ITEM_SIGN = 0x0001;
constexpr WORD ITEM_SEAL = 0x0002;
constexpr WORD ITEM_SUMMARY = 0x0004;
constexpr WORD ITEM_READWRITERS = 0x0020;
constexpr WORD ITEM_NAMES = 0x0040;
constexpr WORD ITEM_PROTECTED = 0x0200;

// Note classes.
constexpr WORD NOTE_CLASS_DOCUMENT = 0x0001;
constexpr WORD NOTE_CLASS_FORM = 0x0004;
constexpr WORD NOTE_CLASS_VIEW = 0x0008;
constexpr WORD NOTE_CLASS_PRIVATE = 0x1000;

// Members of NSFNoteGetInfo and NSFNoteSetInfo.
constexpr WORD _NOTE_DB = 0;
constexpr WORD _NOTE_ID = 1;
constexpr WORD _NOTE_OID = 2;
constexpr WORD _NOTE_CLASS = 3;
constexpr WORD _NOTE_MODIFIED = 4;

// Open flags.
constexpr WORD OPEN_NOVERIFYDEFAULT = 0x0002;
constexpr WORD OPEN_NOOBJECTS = 0x0008;

// Search flags and results.
constexpr WORD SEARCH_SUMMARY = 0x0002;
constexpr std::uint8_t SE_FMATCH = 0x01;

// Collections.
constexpr WORD NAVIGATE_NEXT = 1;
constexpr DWORD READ_MASK_NOTEID = 0x00000001;
constexpr WORD SIGNAL_MORE_TO_DO = 0x0020;

// Hot-spot types.
constexpr WORD HOTSPOTREC_TYPE_FILE = 4;

// Composite record signatures; a file object is record 0.
constexpr WORD SIG_CD_FILEOBJECT = 0x0000;
constexpr WORD SIG_CD_PARAGRAPH = 0xFF81;
constexpr WORD SIG_CD_TEXT = 0xFF85;
constexpr WORD SIG_CD_HOTSPOTBEGIN = 0xFFA9;
constexpr WORD SIG_CD_HOTSPOTEND = 0xFFAA;

// Constants of TimeConstant.
constexpr WORD TIMEDATE_MINIMUM = 0;
constexpr WORD TIMEDATE_MAXIMUM = 1;
constexpr WORD TIMEDATE_WILDCARD = 2;

// OSTranslate modes.
constexpr WORD OS_TRANSLATE_NATIVE_TO_LMBCS = 0;
constexpr WORD OS_TRANSLATE_LMBCS_TO_NATIVE = 1;
constexpr WORD OS_TRANSLATE_LMBCS_TO_UTF8 = 22;
constexpr WORD OS_TRANSLATE_UTF8_TO_LMBCS = 24;

// Extension manager.
constexpr WORD EM_GETPASSWORD = 73;
constexpr DWORD EM_REG_BEFORE = 1;
constexpr STATUS ERR_EM_CONTINUE = 725;
constexpr STATUS ERR_BSAFE_EXTERNAL_PASSWORD = 5985;

// Lengths.
constexpr WORD MAXUSERNAME = 256;
constexpr WORD MAXPATH = 256;
constexpr WORD MAXENVVALUE = 256;

// Statuses. ERR_MASK keeps the error part of a status.
constexpr STATUS ERR_MASK = 0x3FFF;
constexpr STATUS ERR_NOEXIST = 0x0103;
constexpr STATUS ERR_DBOPEN = 0x0104;
constexpr STATUS ERR_INVALID_NOTE = 0x0225;
constexpr STATUS ERR_NOTE_DELETED = 0x0227;
constexpr STATUS ERR_ITEM_NOT_FOUND = 0x0222;
constexpr STATUS ERR_NOT_FOUND = 0x0404;
constexpr STATUS ERR_NO_NOTES_INI = 421;
constexpr STATUS ERR_BAD_PASSWORD = 0x0E07;
constexpr STATUS ERR_PASSWORD_REQUIRED = 0x0E08;
constexpr STATUS ERR_FORMULA_COMPILATION = 0x0501;
constexpr STATUS ERR_INVALID_HANDLE = 0x0101;
constexpr STATUS ERR_MEMORY = 0x0102;
constexpr STATUS ERR_DAMAGED = 0x0105;
constexpr STATUS ERR_FILE = 0x0106;
constexpr STATUS ERR_RANGE = 0x0107;
constexpr STATUS ERR_DB_IN_USE = 0x0108;
constexpr STATUS ERR_DISK_FULL = 0x0109;

using NSFSEARCHPROC = STATUS (*)(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);
using ACTIONROUTINE = STATUS (*)(const char* record, WORD recordType, DWORD recordLength,
                                 void* context);
using EMHANDLER = STATUS (*)(EMRECORD* record);

} // namespace notes

// Every function of the runtime, in the order in which CNotesHelper binds them: the first six
// before the runtime is started, the others after. X(name, result, parameters).
#define NOTES_RUNTIME_FUNCTIONS(X)                                                                 \
    X(NotesInit, STATUS, ())                                                                       \
    X(NotesInitExtended, STATUS, (int argc, char** argv))                                          \
    X(NotesInitThread, STATUS, ())                                                                 \
    X(NotesInitIni, STATUS, (const char* iniPath))                                                 \
    X(NotesTermThread, void, ())                                                                   \
    X(NotesTerm, void, ())

#define NOTES_API_FUNCTIONS(X)                                                                     \
    X(EMRegister, STATUS,                                                                          \
      (WORD eventId, DWORD notification, EMHANDLER handler, WORD recursionId,                      \
       HEMREGISTRATION * registration))                                                            \
    X(EMDeregister, STATUS, (HEMREGISTRATION registration))                                        \
    X(IDCreateTable, STATUS, (DWORD alignment, DHANDLE * table))                                   \
    X(IDDestroyTable, STATUS, (DHANDLE table))                                                     \
    X(IDTableIntersect, STATUS, (DHANDLE first, DHANDLE second, DHANDLE * result))                 \
    X(IDInsertTable, STATUS, (DHANDLE target, DHANDLE source))                                     \
    X(IDInsert, STATUS, (DHANDLE table, NOTEID id, BOOL * inserted))                               \
    X(IDDelete, STATUS, (DHANDLE table, NOTEID id, BOOL * deleted))                                \
    X(IDScan, BOOL, (DHANDLE table, BOOL first, NOTEID * id))                                      \
    X(IDEntries, DWORD, (DHANDLE table))                                                           \
    X(IDIsPresent, BOOL, (DHANDLE table, NOTEID id))                                               \
    X(SECKFMGetUserName, STATUS, (char* userName))                                                 \
    X(NSFDbOpen, STATUS, (const char* path, DBHANDLE* database))                                   \
    X(NSFDbClose, STATUS, (DBHANDLE database))                                                     \
    X(NSFDbGenerateOID, STATUS, (DBHANDLE database, ORIGINATORID * oid))                           \
    X(OSPathNetConstruct, STATUS,                                                                  \
      (const char* port, const char* server, const char* file, char* path))                        \
    X(NSFNoteOpen, STATUS, (DBHANDLE database, NOTEID id, WORD flags, NOTEHANDLE * note))          \
    X(NSFNoteClose, STATUS, (NOTEHANDLE note))                                                     \
    X(NSFNoteOpenByUNID, STATUS,                                                                   \
      (DBHANDLE database, const UNID* unid, WORD flags, NOTEHANDLE* note))                         \
    X(NSFNoteCopy, STATUS, (NOTEHANDLE note, NOTEHANDLE * copy))                                   \
    X(NSFNoteGetInfo, void, (NOTEHANDLE note, WORD member, void* value))                           \
    X(NSFNoteSetInfo, void, (NOTEHANDLE note, WORD member, const void* value))                     \
    X(NSFNoteCreate, STATUS, (DBHANDLE database, NOTEHANDLE * note))                               \
    X(NSFNoteDelete, STATUS, (DBHANDLE database, NOTEID id, WORD flags))                           \
    X(NSFNoteUpdate, STATUS, (NOTEHANDLE note, WORD flags))                                        \
    X(NSFNoteComputeWithForm, STATUS,                                                              \
      (NOTEHANDLE note, NOTEHANDLE form, DWORD flags, void* errorRoutine, void* context))          \
    X(NSFNoteHasObjects, BOOL, (NOTEHANDLE note, BLOCKID * first))                                 \
    X(NSFNoteIsSignedOrSealed, BOOL, (NOTEHANDLE note, BOOL * isSigned, BOOL * isSealed))          \
    X(NSFNoteExtractFile, STATUS,                                                                  \
      (NOTEHANDLE note, BLOCKID item, const char* path, const void* decryptionKey))                \
    X(NSFNoteAttachFile, STATUS,                                                                   \
      (NOTEHANDLE note, const char* itemName, WORD nameLength, const char* path,                   \
       const char* storedName, WORD encoding))                                                     \
    X(NSFNoteDetachFile, STATUS, (NOTEHANDLE note, BLOCKID item))                                  \
    X(NSFItemDelete, STATUS, (NOTEHANDLE note, const char* name, WORD nameLength))                 \
    X(NSFItemAppend, STATUS,                                                                       \
      (NOTEHANDLE note, WORD flags, const char* name, WORD nameLength, WORD type,                  \
       const void* value, DWORD valueLength))                                                      \
    X(NSFItemGetTextListEntries, WORD, (NOTEHANDLE note, const char* name))                        \
    X(NSFItemGetTextListEntry, WORD,                                                               \
      (NOTEHANDLE note, const char* name, WORD index, char* buffer, WORD size))                    \
    X(NSFItemCreateTextList, STATUS,                                                               \
      (NOTEHANDLE note, const char* name, const char* text, WORD length))                          \
    X(NSFItemAppendTextList, STATUS,                                                               \
      (NOTEHANDLE note, const char* name, const char* text, WORD length, BOOL allowDuplicates))    \
    X(OSCurrentTIMEDATE, void, (TIMEDATE * now))                                                   \
    X(OSCurrentTimeZone, void, (std::int32_t * zone, std::int32_t * dst))                          \
    X(TimeExtractDate, DWORD, (const TIMEDATE* time))                                              \
    X(TimeDateDifference, std::int32_t, (const TIMEDATE* later, const TIMEDATE* earlier))          \
    X(TimeDateAdjust, STATUS,                                                                      \
      (TIMEDATE * time, std::int32_t seconds, std::int32_t minutes, std::int32_t hours,            \
       std::int32_t days, std::int32_t months, std::int32_t years))                                \
    X(TimeLocalToGM, BOOL, (TIME * time))                                                          \
    X(TimeGMToLocalZone, BOOL, (TIME * time))                                                      \
    X(TimeDateCompare, std::int32_t, (const TIMEDATE* first, const TIMEDATE* second))              \
    X(TimeConstruct, void, (DWORD date, DWORD time, TIMEDATE * result))                            \
    X(TimeConstant, void, (WORD type, TIMEDATE * result))                                          \
    X(NSFItemGetText, WORD, (NOTEHANDLE note, const char* name, char* buffer, WORD size))          \
    X(NSFItemGetTime, BOOL, (NOTEHANDLE note, const char* name, TIMEDATE* time))                   \
    X(NSFItemGetNumber, BOOL, (NOTEHANDLE note, const char* name, NUMBER* number))                 \
    X(NSFItemGetLong, std::int32_t,                                                                \
      (NOTEHANDLE note, const char* name, std::int32_t defaultValue))                              \
    X(NSFItemSetText, STATUS, (NOTEHANDLE note, const char* name, const char* text, WORD length))  \
    X(NSFItemSetTime, STATUS, (NOTEHANDLE note, const char* name, const TIMEDATE* time))           \
    X(NSFItemSetNumber, STATUS, (NOTEHANDLE note, const char* name, const NUMBER* number))         \
    X(NSFDbCopyNote, STATUS,                                                                       \
      (DBHANDLE source, DBID * sourceId, DBID * sourceReplica, NOTEID id, DBHANDLE target,         \
       DBID * targetId, DBID * targetReplica, NOTEID * newId, WORD * newClass))                    \
    X(NSFLocateSummaryValue, BOOL,                                                                 \
      (const void* summary, const char* name, const char** value, WORD* length, WORD* type))       \
    X(NSFFormulaCompile, STATUS,                                                                   \
      (const char* name, WORD nameLength, const char* formula, WORD formulaLength,                 \
       FORMULAHANDLE* compiled, WORD* compiledLength, STATUS* compileError, WORD* errorLine,       \
       WORD* errorColumn, WORD* errorOffset, WORD* errorLength))                                   \
    X(NSFSearch, STATUS,                                                                           \
      (DBHANDLE database, FORMULAHANDLE formula, const char* viewTitle, WORD searchFlags,          \
       WORD noteClassMask, const TIMEDATE* since, NSFSEARCHPROC callback, void* parameter,         \
       TIMEDATE* until))                                                                           \
    X(OSMemAlloc, STATUS, (WORD type, DWORD size, DHANDLE * handle))                               \
    X(OSMemFree, STATUS, (DHANDLE handle))                                                         \
    X(OSLockObject, void*, (DHANDLE handle))                                                       \
    X(OSUnlockObject, BOOL, (DHANDLE handle))                                                      \
    X(NSFItemInfo, STATUS,                                                                         \
      (NOTEHANDLE note, const char* name, WORD nameLength, BLOCKID* item, WORD* type,              \
       BLOCKID* value, DWORD* valueLength))                                                        \
    X(NSFItemInfoNext, STATUS,                                                                     \
      (NOTEHANDLE note, BLOCKID previous, const char* name, WORD nameLength, BLOCKID* item,        \
       WORD* type, BLOCKID* value, DWORD* valueLength))                                            \
    X(FolderCreate, STATUS,                                                                        \
      (DBHANDLE database, DBHANDLE folderDatabase, NOTEID formatNote, DBHANDLE formatDatabase,     \
       const char* name, WORD nameLength, DWORD folderType, DWORD flags, NOTEID* folder))          \
    X(FolderDocRemove, STATUS,                                                                     \
      (DBHANDLE database, DBHANDLE folderDatabase, NOTEID folder, DHANDLE table, DWORD flags))     \
    X(FolderDocAdd, STATUS,                                                                        \
      (DBHANDLE database, DBHANDLE folderDatabase, NOTEID folder, DHANDLE table, DWORD flags))     \
    X(OSLoadString, WORD, (void* module, STATUS status, char* buffer, WORD size))                  \
    X(OSGetEnvironmentString, BOOL, (const char* name, char* buffer, WORD size))                   \
    X(OSSetEnvironmentVariable, void, (const char* name, const char* value))                       \
    X(OSTranslate, WORD, (WORD mode, const char* in, WORD inLength, char* out, WORD outLength))    \
    X(ODSLength, WORD, (WORD type))                                                                \
    X(EnumCompositeBuffer, STATUS,                                                                 \
      (BLOCKID value, DWORD valueLength, ACTIONROUTINE action, void* context))                     \
    X(NIFOpenCollection, STATUS,                                                                   \
      (DBHANDLE viewDatabase, DBHANDLE dataDatabase, NOTEID view, WORD flags, DHANDLE unread,      \
       HCOLLECTION * collection, NOTEHANDLE * viewNote, UNID * viewUnid, DHANDLE * collapsed,      \
       DHANDLE * selected))                                                                        \
    X(NIFCloseCollection, STATUS, (HCOLLECTION collection))                                        \
    X(NIFReadEntries, STATUS,                                                                      \
      (HCOLLECTION collection, COLLECTIONPOSITION * position, WORD skipNavigator, DWORD skipCount, \
       WORD returnNavigator, DWORD returnCount, DWORD returnMask, DHANDLE * buffer,                \
       WORD * bufferLength, DWORD * skipped, DWORD * returned, WORD * signalFlags))                \
    X(NIFFindDesignNote, STATUS,                                                                   \
      (DBHANDLE database, const char* name, WORD noteClass, NOTEID* id))                           \
    X(ConvertItemToComposite, STATUS,                                                              \
      (BLOCKID value, DWORD valueLength, DWORD defaultFont, const char* lineDelimiter,             \
       WORD paragraphOptions, DHANDLE* composite, DWORD* compositeLength, void* reserved1,         \
       void* reserved2, WORD reserved3, BOOL reserved4))                                           \
    X(ConvertItemToText, STATUS,                                                                   \
      (BLOCKID value, DWORD valueLength, const char* lineDelimiter, WORD lineLength,               \
       DHANDLE* text, DWORD* textLength, BOOL stripTabs))                                          \
    X(IDTableCopy, STATUS, (DHANDLE table, DHANDLE * copy))                                        \
    X(NSFDbUpdateUnread, STATUS, (DBHANDLE database, DHANDLE unread))                              \
    X(NSFDbGetUnreadNoteTable, STATUS,                                                             \
      (DBHANDLE database, const char* user, WORD userLength, BOOL create, DHANDLE* table))         \
    X(NSFDbSetUnreadNoteTable, STATUS,                                                             \
      (DBHANDLE database, const char* user, WORD userLength, BOOL flush, DHANDLE original,         \
       DHANDLE updated))                                                                           \
    X(DNAbbreviate, STATUS,                                                                        \
      (DWORD flags, const char* templateName, const char* name, char* result, WORD size,           \
       WORD* length))                                                                              \
    X(DNCanonicalize, STATUS,                                                                      \
      (DWORD flags, const char* templateName, const char* name, char* result, WORD size,           \
       WORD* length))                                                                              \
    X(NSFGetSummaryValue, BOOL, (const void* summary, const char* name, char* buffer, WORD size))  \
    X(NSGetServerList, STATUS, (const char* port, DHANDLE* list))                                  \
    X(NSFDbGetNoteInfoByUNID, STATUS,                                                              \
      (DBHANDLE database, const UNID* unid, NOTEID* id, ORIGINATORID* oid, TIMEDATE* modified,     \
       WORD* noteClass))                                                                           \
    X(NSFApplyModifiedNoteTable, STATUS, (DHANDLE modified, DHANDLE target))                       \
    X(NSFDbGetModifiedNoteTable, STATUS,                                                           \
      (DBHANDLE database, WORD noteClassMask, TIMEDATE since, TIMEDATE * until, DHANDLE * table))

namespace notes {

// The function types, one for each name: `notes::NSFDbOpen_t`.
#define NOTES_DECLARE_TYPE(name, result, parameters) using name##_t = result(*) parameters;
NOTES_RUNTIME_FUNCTIONS(NOTES_DECLARE_TYPE)
NOTES_API_FUNCTIONS(NOTES_DECLARE_TYPE)
#undef NOTES_DECLARE_TYPE

/// How many functions a runtime exports: six to start and end it, and the others.
constexpr int kRuntimeFunctionCount = 6;
constexpr int kFunctionCount = 96;

/// The add-in's two exports, which the runtime calls when it loads and unloads a library named
/// in EXTMGR_ADDINS.
using NotesEntryPoint_t = STATUS (*)();
using NotesExitPoint_t = STATUS (*)();

} // namespace notes
