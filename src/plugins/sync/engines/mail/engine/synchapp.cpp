/*
 * Serves the e-mail of one node by moving messages between the entries of a record stream and a
 * mail client reached through Simple MAPI functions loaded at run time. StartEngine binds those
 * functions, OpenStore logs on with the profile taken from the settings stream, and reads and
 * writes are refused while m_session is zero. A read walks the inbox into the same stream that
 * brought the stored entries; a write turns one entry into a message, saves, sends or deletes it,
 * and hands back the entry as it now stands. The outbox and reject flags, the size counter and the
 * list of temporary files are members shared between these steps.
 */
#include "synchapp.h"

#include "syncapi/logtypes.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/failuredetail.h"
#include "syncmodel/text/formattext.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/unreadable.h"
#include "syncmodel/vobject/valuetext.h"

#include "engineshell/reply.h"

#include "mapi/helper/mailclient.h"

#include "platform/codepage.h"
#include "platform/filenames.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "platform/storage/storageerror.h"
#include "platform/temporaryfolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace outlookx {

using namespace syncmodel;
using namespace mapi::simple;

namespace {

constexpr std::uint32_t kEmailMask = 64;
constexpr std::uint32_t kInboxOnly = 8;
constexpr std::uint32_t kAllFoldersLocked = 0x700;
// A bit tested in the progress reporting setting; when it is set, OpenStore logs on without
// letting the client show its logon window.
constexpr std::uint16_t kSilentRun = 2;
constexpr qint64 kSettingsBlock = 1552;
// The two text fields lie back to back in the block: 524 + 512 = 1036, where the password starts,
// and 1036 + 512 = 1548, still within the 1552 bytes read.
constexpr qint64 kProfileOffset = 524;
constexpr qint64 kPasswordOffset = 1036;
// The length of a field in bytes, not letters: 512 bytes hold 256 UTF-16 units.
constexpr qint64 kTextBytes = 512;
constexpr int kDescriptionString = 1991;
constexpr int kNoLibraryString = 10006;
constexpr int kLogonString = 10007;
constexpr int kLogoffString = 10008;
constexpr int kTooLargeString = 10010;
constexpr int kReadFailedString = 10011;
constexpr int kNotSentString = 10012;
constexpr int kNotStoredString = 10013;
constexpr int kDiskFullString = 10014;
constexpr int kStoreGoneString = 10015;
constexpr int kStoreGoneAdviceString = 10016;
constexpr int kLogonToStoreString = 10017;
constexpr int kLogonAdviceString = 10018;
constexpr int kDiskFullAdviceString = 10019;
// This text and the next two are reasons, set into the longer logon texts as their last argument.
// The last of them also serves inboxNotRead.
constexpr int kLogonNotAcceptedString = 10020;
constexpr int kLogonNoMemoryString = 10021;
constexpr int kLogonRefusedString = 10022;
constexpr int kInboxNotReadString = 10023;
constexpr int kLettersReplacedStoredString = 10024;
constexpr int kLettersReplacedSentString = 10025;
/// The system's "The system cannot find the path specified".
constexpr std::int32_t kStoreGone = std::int32_t(0x80070003u);
const QString kProgramFiles = u"%ProgramFiles%\\"_qs;
/// The folders of the attachment files that the engine writes for the client to read.
const QString kAttachmentFolders = u"outlookx"_qs;

// Takes the text up to the first zero unit, since a field is longer than what it holds; a field
// with no zero unit is taken whole. The result is a copy, so the bytes may go afterwards.
QString fromUtf16Bytes(const QByteArray& bytes)
{
    QString text(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
    const qsizetype end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

// MessageToEntry only adds properties, so a write empties the entry first; otherwise the phone's
// own values would remain beside those read back from the store.
void clearProperties(CEntry& entry)
{
    entry.GetData()->Properties().DeleteAll();
    entry.GetData()->UpdateHash();
}

void add(CEntry& entry, const QString& name, const QString& value, const QString& parameters = {})
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

// Simple MAPI leaves text fields null when a message lacks them; a null becomes an empty string
// here, so callers need no test of their own.
QString textOf(const char* text)
{
    return text ? platform::fromSystemCodePage(text) : QString();
}

// Tells the UIDs that stand for outgoing mail from the identifiers that the client gives to inbox
// messages. Only the latter may be passed on to MAPIReadMail, which is why amend asks this first.
bool startsWithRemembered(const QString& uid)
{
    return uid.startsWith(u"[Out]"_qs) || uid.startsWith(u"[Sent]"_qs);
}

} // namespace

CSynchApp::CSynchApp() = default;

// The shutdown has to run from this destructor: once the base class's destructor runs, virtual
// calls no longer reach the overrides of this class.
CSynchApp::~CSynchApp()
{
    Term(nullptr);
}

void CSynchApp::ClaimDataTypes(CSynchSetup& setup, int)
{
    setup.RestrictFolderMask(kInboxOnly);
    setup.SetLockFlags(kAllFoldersLocked);
    // The mail belongs to the node whose application is the address book engine: with "WADRB" at
    // node 0 the result is 0, with anything else there it is 1. storeGone later asks for the
    // shadow time of this same node.
    m_node = setup.GetApplicationKey(0, kAnyType) == u"WADRB"_qs ? 0 : 1;
    setup.SetApplicationKeys(m_node, kEmailMask, u"WADRB"_qs);
}

void CSynchApp::TakeEngineSettings()
{
    auto stream = platform::ComponentPtr<platform::IComponent>(engineSettingsStream())
                      .as<platform::IStream>();
    // Cleared before the stream is tested, so that a run without settings does not log on with the
    // profile of an earlier one.
    m_profile.clear();
    m_password.clear();
    if (!stream)
        return;
    // The zero fill covers a short read: a field that the stream does not reach comes out as an
    // empty string, so the count in `got` needs no test.
    QByteArray block(kSettingsBlock, '\0');
    std::uint32_t got = 0;
    stream->seek(0, platform::SeekOrigin::Start);
    stream->read(block.data(), std::uint32_t(block.size()), &got);
    m_profile = fromUtf16Bytes(block.mid(kProfileOffset, kTextBytes));
    m_password = fromUtf16Bytes(block.mid(kPasswordOffset, kTextBytes));
}

// Without a progress object the text is dropped; callers need not test for one.
void CSynchApp::log(const QString& title, const QString& text)
{
    if (progress())
        progress()->LogEx(kLogWrn, 0, 0, 0, title, text, QString());
}

std::int32_t CSynchApp::notTaken(const CEntry& entry, ULONG result, bool sending)
{
    const QString description = string(kDescriptionString);
    // A full disk concerns the store and not this one message, so the log names the store's folder
    // instead of the record, and the answer differs from that for a refused message.
    if (result == MAPI_E_DISK_FULL) {
        if (progress())
            progress()->LogEx(kLogWrn, 0, 0, 0, description,
                              FormatText(string(kDiskFullString), {description}),
                              failureDetail(string(kDiskFullAdviceString), keptStore()));
        return platform::STG_E_MEDIUMFULL;
    }
    // The record's text is made only when there is a log to take it, and nothing is logged when
    // the entry cannot be turned into text. The answer is the same either way.
    QString record;
    if (progress() && EntryToText(record, &entry, nullptr, false) == 0)
        progress()->LogEx(
            kLogWrnUpd, 0, kEmail, 0,
            FormatText(string(sending ? kNotSentString : kNotStoredString), {description}), record,
            QString());
    return kSynchAppNotServed;
}

/// A message that went into the store's code page with "?" for letters that it lacks is named, so
/// that a run that carried it is not taken for one that carried it whole.
void CSynchApp::nameReplacedLetters(const CEntry& entry, const MessageView& view,
                                    const QString& subject, bool sending)
{
    QString record;
    // The tests run from cheap to costly: the entry is turned into text only when letters were
    // replaced and there is a log to name them in.
    if (!view.replacedLetters() || !progress() || EntryToText(record, &entry, nullptr, false) != 0)
        return;
    const int text = sending ? kLettersReplacedSentString : kLettersReplacedStoredString;
    progress()->LogEx(kLogWrnUpd, 0, kEmail, 0,
                      FormatText(string(text), {subject, string(kDescriptionString)}), record,
                      QString());
}

bool CSynchApp::logsForwarded()
{
    return (library().environment().GetLoggingLevel() & kLogForwardedFailures) != 0;
}

// Loads the library and looks up its functions into locals first. The members change only when all
// of them were found, so a failed attempt leaves no half-filled table behind and StartEngine can
// go on to try another library.
bool CSynchApp::bind(const QString& path)
{
    auto loaded = platform::Library::load(path);
    if (!loaded)
        return false;
    SimpleMapi api;
    api.logon = loaded->function<MAPILogonFunction>("MAPILogon");
    api.logoff = loaded->function<MAPILogoffFunction>("MAPILogoff");
    api.sendMail = loaded->function<MAPISendMailFunction>("MAPISendMail");
    api.sendDocuments = loaded->function<MAPISendDocumentsFunction>("MAPISendDocuments");
    api.findNext = loaded->function<MAPIFindNextFunction>("MAPIFindNext");
    api.readMail = loaded->function<MAPIReadMailFunction>("MAPIReadMail");
    api.saveMail = loaded->function<MAPISaveMailFunction>("MAPISaveMail");
    api.deleteMail = loaded->function<MAPIDeleteMailFunction>("MAPIDeleteMail");
    api.freeBuffer = loaded->function<MAPIFreeBufferFunction>("MAPIFreeBuffer");
    api.address = loaded->function<MAPIAddressFunction>("MAPIAddress");
    api.details = loaded->function<MAPIDetailsFunction>("MAPIDetails");
    api.resolveName = loaded->function<MAPIResolveNameFunction>("MAPIResolveName");
    // One missing function rejects the library, even one that this engine does not call itself.
    // Code after a successful bind can therefore call through m_api without null tests.
    if (!api.logon || !api.logoff || !api.sendMail || !api.sendDocuments || !api.findNext
        || !api.readMail || !api.saveMail || !api.deleteMail || !api.freeBuffer || !api.address
        || !api.details || !api.resolveName)
        return false;
    // The library has to be kept as long as the table, since the pointers lead into its code.
    m_library.emplace(std::move(*loaded));
    m_api = api;
    return true;
}

std::int32_t CSynchApp::StartEngine()
{
    // The attachments of mail from the phone that a run killed while it saved them left behind.
    platform::removeAbandonedTemporaryFolders(kAttachmentFolders);
    bool bound = false;
    if (!m_library) {
        QString path = platform::Registry::machine()
                           .string(mailClientKey(), u"DLLPath"_qs)
                           .value_or(QString());
        // The programs' folder is the suite's own, wherever its tree lies.
        if (const qsizetype at = path.indexOf(kProgramFiles); at >= 0) {
            // Whatever stands up to and including the placeholder gives way to the suite's folder:
            // with "/opt/suite", the value "%ProgramFiles%\mail.dll" becomes
            // "/opt/suite/mail.dll". The slash is added only when the folder does not already end
            // in one.
            QString folder = platform::suiteFolder();
            if (!folder.endsWith(u'/'))
                folder += u'/';
            path = folder + path.mid(at + kProgramFiles.size());
        }
        // The library registered by the mail client goes first. The system's MAPI32.DLL is tried
        // when none is registered or when the registered one cannot be loaded or lacks a function.
        bound = (!path.isEmpty() && bind(path)) || bind(u"MAPI32.DLL"_qs);
    }
    if (!bound) {
        log(string(kDescriptionString), string(kNoLibraryString));
        return E_FAIL;
    }
    return kSynchAppDone;
}

void CSynchApp::EndEngine()
{
    // The logoff comes first because it calls through m_api into the loaded library; after the
    // next two lines there is nothing left to call. The session is zeroed at the end even when the
    // logoff failed, since the handle means nothing without the library.
    CloseStore();
    m_api = {};
    m_library.reset();
    m_session = 0;
}

std::int32_t CSynchApp::OpenStore()
{
    if (!m_library)
        return E_FAIL;
    // The client makes its store anew at a logon, and empty, when it went.
    if (const std::optional<QString> gone = storeGone())
        return logStoreGone(*gone);
    // Cut to 255 bytes after the conversion, not before, because a letter may take more than one
    // byte in the system's code page. With the closing zero the text fills at most 256 bytes.
    const QByteArray profile = platform::toSystemCodePage(m_profile).left(255);
    const QByteArray password = platform::toSystemCodePage(m_password).left(255);
    const bool silent = (mainSettings().GetProgressReporting() & kSilentRun) != 0;
    // MAPI_NEW_SESSION asks for a session of the engine's own instead of sharing one that the
    // client already has open, so the logoff in CloseStore ends only this one.
    const ULONG flags = silent ? MAPI_NEW_SESSION : MAPI_NEW_SESSION | MAPI_LOGON_UI;
    LHANDLE session = 0;
    // An empty profile name is passed as null, which in Simple MAPI means that no profile was
    // named. The password is passed as a string even when it is empty.
    const ULONG result = m_api.logon(0, profile.isEmpty() ? nullptr : profile.constData(),
                                     password.constData(), flags, 0, &session);
    // The readable reason is logged for any refusal, the raw code only when forwarded failures are
    // logged. m_session is set only past this point, so a refused logon never passes for an open
    // store.
    if (result != SUCCESS_SUCCESS) {
        logLogonRefused(result);
        if (logsForwarded())
            log(string(kDescriptionString), QString::asprintf("MapiLogon Failed (0x%08X)", result));
        return E_FAIL;
    }
    m_session = session;
    return kSynchAppDone;
}

void CSynchApp::logLogonRefused(ULONG result)
{
    if (!progress())
        return;
    const QString description = string(kDescriptionString);
    const QString place = keptStore();
    // Two results have a reason of their own; any other code, a cancelled logon included, gets the
    // general one.
    const int why = result == MAPI_E_LOGIN_FAILURE         ? kLogonNotAcceptedString
                    : result == MAPI_E_INSUFFICIENT_MEMORY ? kLogonNoMemoryString
                                                           : kLogonRefusedString;
    // The store's folder is named only once the client has recorded one; before that the shorter
    // text is used, which has no place for it.
    const QString text = place.isEmpty()
                             ? FormatText(string(kLogonString), {description, string(why)})
                             : FormatText(string(kLogonToStoreString),
                                          {description, QFileInfo(place).fileName(), string(why)});
    progress()->LogEx(kLogWrn, 0, kEmail, 0, description, text,
                      failureDetail(string(kLogonAdviceString), place));
}

// Looked up in the user's registry at each call and not kept, so the answer follows what the
// client has recorded by then, for example after a logon. It depends on m_profile, so
// TakeEngineSettings has to come first.
QString CSynchApp::keptStore() const
{
    return platform::Registry::user()
        .string(mailStoreKey(m_profile), kStoreRootValue)
        .value_or(QString());
}

std::optional<QString> CSynchApp::storeGone() const
{
    // An empty shadow time means that no run has read this node's mail yet, so a missing folder is
    // no loss and the logon may go on to make one.
    if (mainSettings().GetShadowTime(m_node, kEmail).isEmpty())
        return std::nullopt;
    const QString place = keptStore();
    // A folder that was never recorded cannot have gone. Only a directory counts as present: a
    // plain file of that name is treated like a missing store.
    if (place.isEmpty() || QFileInfo(place).isDir())
        return std::nullopt;
    return place;
}

std::int32_t CSynchApp::logStoreGone(const QString& place)
{
    if (progress()) {
        const QString description = string(kDescriptionString);
        progress()->LogEx(
            kLogWrn, 0, kEmail, kStoreGone, description,
            FormatText(string(kStoreGoneString), {QFileInfo(place).fileName(), description}),
            failureDetail(string(kStoreGoneAdviceString), place));
    }
    // Returned with or without a log. OpenStore passes it on before any logon, so the run fails
    // instead of reading a new, empty store and taking the messages for deleted.
    return kStoreGone;
}

std::int32_t CSynchApp::CloseStore()
{
    // Closing what is not open counts as done, so EndEngine can call this at any time, also after
    // a failed start or a second time.
    if (!m_session || !m_library)
        return kSynchAppDone;
    // When the logoff fails the session handle is kept, so CheckStore still reports the store as
    // open and a later call tries again.
    if (m_api.logoff(m_session, 0, 0, 0) != SUCCESS_SUCCESS) {
        log(string(kDescriptionString), string(kLogoffString));
        return E_FAIL;
    }
    m_session = 0;
    return kSynchAppDone;
}

std::int32_t CSynchApp::CheckStore()
{
    return m_session ? kSynchAppDone : -1;
}

// The local time to the second behind a prefix that startsWithRemembered knows: a message sent at
// 14:25:30 gets a UID ending in 142530. Sending yields no inbox identifier, so the UID is made
// here.
QString CSynchApp::sentUid()
{
    return u"[Sent]"_qs + QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_qs);
}

std::int32_t CSynchApp::ReadStore(platform::IComponent* stream, std::int16_t dataType,
                                  std::int16_t mode, const QString&)
{
    if (dataType != kEmail)
        return kSynchAppNotServed;
    if (!m_session)
        return E_FAIL;
    CvStream records(stream);
    // Mode 2 answers from the list that a mode 0 read gathered from its incoming stream; without
    // such a read before it, the reply holds no entries.
    if (mode == 2)
        return readRemembered(records);
    if (mode == 0)
        return readMessages(records);
    return kSynchAppNotServed;
}

std::int32_t CSynchApp::readRemembered(CvStream& stream)
{
    engineshell::BeginReply(stream, kEmail, u"VERSION:1.0"_qs);
    // An entry here carries only its UID and a folder chosen by the prefix: "[Out]" gives the
    // outbox, and "[Sent]", the only other prefix that gets onto the list, gives the sent folder.
    // The client is not asked about them.
    for (const QString& uid : m_remembered.value_or(QStringList())) {
        if (uid.isEmpty())
            continue;
        CEntry entry(0, kVMemo);
        entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
        add(entry, u"FOLDER"_qs, uid.startsWith(u"[Out]"_qs) ? u"<Outbox>"_qs : u"<Sent>"_qs);
        stream.WriteEntry(entry, false);
    }
    engineshell::EndReply(stream, kEmail);
    return kSynchAppDone;
}

// The flags decide how much is read: MAPI_PEEK keeps the client from marking the message as read,
// and MAPI_ENVELOPE_ONLY leaves out the body and the attachment files.
ULONG CSynchApp::readInto(TheMessage& message, const QString& id, ULONG flags)
{
    MapiMessage* read = nullptr;
    const QByteArray identifier = platform::toSystemCodePage(id);
    const ULONG result = m_api.readMail(m_session, 0, identifier.constData(), flags, 0, &read);
    if (result != SUCCESS_SUCCESS)
        return result;
    // A success without a message is turned into a failure, so that after SUCCESS_SUCCESS callers
    // can use message.read() without a null test.
    if (!read)
        return MAPI_E_FAILURE;
    message.SetRead(read);
    return SUCCESS_SUCCESS;
}

std::int32_t CSynchApp::readMessages(CvStream& stream)
{
    // The stream arrives with the entries stored from before and leaves with the reply. The
    // remembered UIDs must be gathered now, because the truncation below discards those entries.
    // Reading stops at the first entry that does not come out.
    stream.Rewind();
    for (;;) {
        int result = 0;
        std::unique_ptr<CEntry> stored = stream.ReadEntry(0, &result);
        if (result != 0 || !stored)
            break;
        const QString uid = stored->GetUid() ? stored->GetUid()->GetValue() : QString();
        if (startsWithRemembered(uid)) {
            if (!m_remembered)
                m_remembered.emplace();
            *m_remembered << uid;
        }
    }
    stream.Rewind();
    stream.Truncate();
    // The dates are compared as text, both ends included, so the test holds only while
    // MapiDateToVObject writes dates in the same layout as these two bounds.
    const QString start = mainSettings().GetStartTimeText(kEmail);
    const QString end = mainSettings().GetEndTimeText(kEmail);
    TheMessageArray kept;
    QStringList unreadable;
    // One buffer serves as start and result of MAPIFindNext: an empty identifier asks for the
    // first message, and each call overwrites it with the next identifier, from which the
    // following call goes on.
    QByteArray seed(kMessageIdSize, '\0');
    ULONG walked = SUCCESS_SUCCESS;
    while ((walked = m_api.findNext(m_session, 0, nullptr, seed.constData(),
                                    MAPI_GUARANTEE_FIFO | MAPI_LONG_MSGID, 0, seed.data()))
           == SUCCESS_SUCCESS) {
        const QString id = platform::fromSystemCodePage(seed.constData());
        auto message = std::make_unique<TheMessage>(m_api.freeBuffer);
        // One message that fails does not end the walk: the seed has already moved on to it, so
        // the next search goes past it. Its identifier is kept to be named in the reply.
        if (const ULONG failure = readInto(*message, id, MAPI_PEEK); failure != SUCCESS_SUCCESS) {
            if (logsForwarded())
                log(string(kDescriptionString), string(kReadFailedString)
                                                    .replace(u"%d"_qs, QString::number(failure))
                                                    .replace(u"%s"_qs, id));
            unreadable << id;
            continue;
        }
        const QString date = MapiDateToVObject(textOf(message->read()->lpszDateReceived));
        if (date >= start && date <= end) {
            message->SetId(id);
            kept.push_back(std::move(message));
        } else {
            // A full read makes the client write the attachments to temporary files. A message
            // outside the range does not reach MessageToEntry, which removes them for the others,
            // so it is done here.
            message->RemoveReadFiles();
        }
    }
    // A walk that ends on anything but the end of the messages has not seen them all; those it
    // missed must not count as deleted.
    if (walked != MAPI_E_NO_MESSAGES)
        return inboxNotRead();
    engineshell::BeginReply(stream, kEmail, u"VERSION:1.0"_qs);
    for (const auto& message : kept) {
        // MessageToEntry adds attachment sizes to this member, so without the reset a message
        // would carry the size of those before it.
        m_size = 0;
        CEntry entry(0, kVMemo);
        MessageToEntry(entry, *message);
        const std::int32_t bodyLimit = mainSettings().GetBodyLimit();
        const std::int32_t memoLimit = mainSettings().GetMemoLimit(); // 0 means no limit
        // With a memo limit of 1000, a body of 600 and attachments of 500 make 1100 and the
        // message is held back; exactly 1000 still passes. A body limit of 0 switches the test
        // off, as does a memo limit of 0.
        if (bodyLimit != 0 && memoLimit != 0 && m_size > memoLimit) {
            const QString subject = textOf(message->read()->lpszSubject);
            if (logsForwarded())
                log(u"Message Not Processed."_qs,
                    string(kTooLargeString).replace(u"%s"_qs, subject));
            // Left out, a message that went to the phone before would read as deleted: named,
            // it stays as it was on both sides.
            if (entry.GetUid() && !entry.GetUid()->GetValue().isEmpty()) {
                CEntry named(0, kVMemo);
                MakeUnreadableEntry(named, entry.GetUid()->GetValue(), subject);
                stream.WriteEntry(named, false);
            }
            continue;
        }
        stream.WriteEntry(entry, false);
    }
    // A message that cannot be read is named, so that it is kept as it was, not taken for
    // deleted.
    for (const QString& id : std::as_const(unreadable)) {
        CEntry entry(0, kVMemo);
        MakeUnreadableEntry(entry, id, subjectOf(id));
        stream.WriteEntry(entry, false);
    }
    engineshell::EndReply(stream, kEmail);
    return kSynchAppDone;
}

QString CSynchApp::subjectOf(const QString& id)
{
    // A message whose full read failed may still give up its envelope, which is enough to name it.
    // If that fails too, the entry goes out with an empty subject.
    TheMessage envelope(m_api.freeBuffer);
    if (readInto(envelope, id, MAPI_PEEK | MAPI_ENVELOPE_ONLY) != SUCCESS_SUCCESS)
        return {};
    return textOf(envelope.read()->lpszSubject);
}

std::int32_t CSynchApp::inboxNotRead()
{
    if (progress()) {
        const QString description = string(kDescriptionString);
        progress()->LogEx(
            kLogWrn, 0, kEmail, 0, description,
            FormatText(string(kInboxNotReadString), {description, string(kLogonRefusedString)}),
            failureDetail(string(kLogonAdviceString), keptStore()));
    }
    return E_FAIL;
}

// Needs a message that readInto filled and whose identifier was set with SetId, since the UID is
// taken from there. It uses up the attachment files of the read message, so it can be run only
// once for each read.
int CSynchApp::MessageToEntry(CEntry& entry, TheMessage& record)
{
    const MapiMessage& message = *record.read();
    entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), record.GetId()));
    add(entry, u"SUBJECT"_qs, textOf(message.lpszSubject));
    add(entry, u"DATE"_qs, MapiDateToVObject(textOf(message.lpszDateReceived)));
    add(entry, u"FOLDER"_qs, u"<Inbox>"_qs);
    add(entry, u"STATUS"_qs, message.flFlags == MAPI_UNREAD ? u"UNREAD"_qs : u"READ"_qs);
    // Simple MAPI's message structure has no field for a priority, so the entry gets a fixed
    // value.
    add(entry, u"PRIORITY"_qs, u"2"_qs);
    // FROM is added even without an originator, then with an empty value; recipients, in contrast,
    // get a property only when there are some.
    const bool originator = message.lpOriginator && message.lpOriginator->ulRecipClass == MAPI_ORIG;
    add(entry, u"FROM"_qs, originator ? textOf(message.lpOriginator->lpszAddress) : QString());
    for (const auto& [recipientClass, name] :
         {std::pair{MAPI_TO, u"TO"_qs}, std::pair{MAPI_CC, u"CC"_qs},
          std::pair{MAPI_BCC, u"BCC"_qs}}) {
        // Addresses of one class are joined in the message's order: TO a, CC c, TO b gives TO
        // "a;b" and CC "c", and no BCC property at all.
        QStringList addresses;
        for (ULONG index = 0; index < message.nRecipCount && message.lpRecips; ++index) {
            if (message.lpRecips[index].ulRecipClass == recipientClass)
                addresses << textOf(message.lpRecips[index].lpszAddress);
        }
        if (!addresses.isEmpty())
            add(entry, name, addresses.join(u';'));
    }
    // With a body limit of 0 the body is neither added nor counted. Otherwise the counter starts
    // from its length in UTF-16 units, and the loop below adds the attachments in bytes.
    if (mainSettings().GetBodyLimit() != 0) {
        const QString body = textOf(message.lpszNoteText);
        add(entry, u"BODY"_qs, body);
        m_size = body.size();
    }
    for (ULONG index = 0; index < message.nFileCount && message.lpFiles; ++index) {
        const QString path = textOf(message.lpFiles[index].lpszPathName);
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Counted before the exclusion is looked at, so the size covers attachments that are not
        // put into the entry.
        m_size += file.size();
        const QByteArray bytes = file.readAll();
        file.close();
        if (mainSettings().GetExcludeAttachments() == 0) {
            const QString name = QFileInfo(path).fileName();
            QString parameters;
            BuildAttachmentNameParameter(parameters, name, u"VALUE=BINARY2;CHARSET=UTF-8"_qs);
            add(entry, u"ATTACH"_qs, MakeBinaryValue(name, bytes), parameters);
        }
    }
    // Only now, since the loop above reads these files; the entry holds the bytes themselves and
    // needs no path from here on.
    record.RemoveReadFiles();
    return entry.GetData()->GetCount() > 0 ? 0 : 1;
}

std::optional<QString> CSynchApp::writeAttachmentFile(const QString& name, const QByteArray& bytes)
{
    // A folder for this one file, so two attachments of the same name do not overwrite each other
    // and the file can keep its plain name.
    const QString folder = platform::newTemporaryFolderPath(kAttachmentFolders);
    const QString path = folder + u'/' + name;
    QFile file(path);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size()) {
        // The file goes first because rmdir removes only an empty folder. A failed file never gets
        // onto the temporary list, so it has to be cleared away here.
        file.remove();
        QDir().rmdir(folder);
        return std::nullopt;
    }
    m_temporaryFiles << path;
    return path;
}

bool CSynchApp::addAttachment(const CvProperty& property, TheMessage& message)
{
    // Empty bytes ask for the attachment's removal, as the branches below read them.
    const QByteArray bytes = BinaryValueBytes(property.GetValue());
    // The phone's name is taken as one safe component inside a private folder of this engine:
    // it never names a place of its own.
    const QString fileName =
        platform::safeLastComponent(SplitBinaryValue(property.GetValue()).text, u"attachment"_qs);
    const QString name = GetNameParameter(property.GetParameters());
    std::optional<QString> written;
    // Writes the file at the first call and hands out the same path afterwards. A removal never
    // calls it and leaves nothing on disk, and several matches share one file.
    const auto file = [&]() -> std::optional<MailFile> {
        if (!written)
            written = writeAttachmentFile(fileName, bytes);
        return written ? std::optional<MailFile>(MailFile{*written, name}) : std::nullopt;
    };
    const std::vector<MailFile>& files = message.write().files;
    if (files.empty()) {
        if (bytes.isEmpty())
            return true;
        if (!file())
            return false;
        message.AddAttachment(*file());
        return true;
    }
    // An amend that started from the stored message: the attachments of that name change.
    bool matched = false;
    // The index stays put after a removal, because the next file has moved into its place.
    // Removing "a" from a, b, a: index 0 goes, leaving b, a; b is passed over; index 1 goes,
    // leaving b.
    for (std::size_t index = 0; index < files.size();) {
        if (QFileInfo(files[index].name).fileName() != name) {
            ++index;
            continue;
        }
        matched = true;
        if (bytes.isEmpty()) {
            message.RemoveAttachment(index);
            continue;
        }
        if (!file())
            return false;
        message.ReplaceAttachment(index, *file());
        ++index;
    }
    // No attachment of that name was there, so this one is new and goes beside the others.
    if (!matched) {
        if (!file())
            return false;
        message.AddAttachment(*file());
    }
    return true;
}

// Only properties present in the entry are carried over; the rest of the write message stays as it
// was, which is how an amend keeps stored values. The same holds for m_outbox and m_reject, so
// callers must reset both beforehand and look at them afterwards.
int CSynchApp::EntryToMessage(const CEntry& entry, TheMessage& message)
{
    WriteMessage& write = message.write();
    const CvData& data = *entry.GetData();
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        const QString& name = property.GetName();
        const QString& value = property.GetValue();
        if (name == u"BODY"_qs) {
            write.body = value;
        } else if (name == u"SUBJECT"_qs) {
            write.subject = value;
        } else if (name == u"DATE"_qs) {
            write.date = VObjectDateToMapi(value);
        } else if (name == u"FOLDER"_qs) {
            m_outbox = value == u"<Outbox>"_qs;
            m_reject = value == u"<Draft>"_qs || value == u"<Sent>"_qs;
        } else if (name == u"STATUS"_qs) {
            // Changes the unread bit alone and leaves other flags of the message as they are.
            write.flags =
                value == u"UNREAD"_qs ? write.flags | MAPI_UNREAD : write.flags & ~MAPI_UNREAD;
        } else if (name == u"FROM"_qs) {
            write.originator = MailPerson{MAPI_ORIG, value, value};
        } else if (name == u"TO"_qs) {
            message.SetRecipients(MAPI_TO, value);
        } else if (name == u"CC"_qs) {
            message.SetRecipients(MAPI_CC, value);
        } else if (name == u"BCC"_qs) {
            message.SetRecipients(MAPI_BCC, value);
        } else if (name == u"ATTACH"_qs) {
            // Stops at the first attachment that cannot be written, so no message goes out without
            // it. Files written before it are on the temporary list, which WriteStore clears.
            if (!addAttachment(property, message))
                return 1;
        }
    }
    return 0;
}

void CSynchApp::deleteTemporaryFiles()
{
    for (const QString& path : std::as_const(m_temporaryFiles)) {
        // The file has to go before its folder, since rmdir fails on a folder that still holds
        // something; such a folder stays. The list is emptied at the end, so a repeated call does
        // nothing.
        QFile::remove(path);
        QDir().rmdir(QFileInfo(path).absolutePath());
    }
    m_temporaryFiles.clear();
}

std::int32_t CSynchApp::WriteStore(platform::IComponent* stream, std::int16_t dataType,
                                   std::int16_t action, const QString&)
{
    if (dataType != kEmail)
        return kSynchAppNotServed;
    if (!m_session)
        return E_FAIL;
    CvStream records(stream);
    records.Rewind();
    int read = 0;
    std::unique_ptr<CEntry> entry = records.ReadEntry(action, &read);
    if (read != 0 || !entry)
        return kSynchAppNotServed;
    const CvData& data = *entry->GetData();
    // The folder is needed before the action is chosen; if the entry names several, the last one
    // counts.
    QString folder;
    for (int index = 0; index < data.GetCount(); ++index) {
        if (data.GetAt(index)->GetName() == u"FOLDER"_qs)
            folder = data.GetAt(index)->GetValue();
    }
    // Mail that the phone has already sent is only acknowledged, whatever the action, and never
    // reaches the client. An added one gets a fresh UID, others keep theirs.
    if (folder == u"<Sent>"_qs) {
        if (action == kSynchAppAdd)
            entry->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), sentUid()));
        engineshell::WriteEntryReply(records, kEmail, *entry);
        return kSynchAppDone;
    }
    // An action other than these three leaves the answer at not served.
    std::int32_t result = kSynchAppNotServed;
    if (action == kSynchAppAdd)
        result = insert(records, *entry);
    else if (action == kSynchAppReplace)
        result = amend(records, *entry);
    else if (action == kSynchAppDelete)
        result = remove(*entry);
    // Catches the files of the paths on which insert or amend returned early; after a success that
    // already removed them the list is empty.
    deleteTemporaryFiles();
    return result;
}

std::int32_t CSynchApp::insert(CvStream& stream, CEntry& entry)
{
    TheMessage message(m_api.freeBuffer);
    message.Reset();
    // An entry without a FOLDER property leaves both flags alone, so they must not carry over from
    // the message before.
    m_outbox = false;
    m_reject = false;
    if (EntryToMessage(entry, message) != 0 || m_reject)
        return kSynchAppNotServed;
    // Built only after EntryToMessage has filled the write message, and kept until after the call,
    // since it supplies the structure handed to the client and knows which letters were replaced.
    const MessageView view(message.write());
    if (m_outbox) {
        if (const ULONG sent = m_api.sendMail(m_session, 0, view.get(), MAPI_NEW_SESSION, 0);
            sent != SUCCESS_SUCCESS)
            return notTaken(entry, sent, true);
        nameReplacedLetters(entry, view, message.write().subject, true);
        deleteTemporaryFiles();
        entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), sentUid()));
        engineshell::WriteEntryReply(stream, kEmail, entry);
        return kSynchAppDone;
    }
    // An empty identifier makes MAPISaveMail create a new message and write that message's
    // identifier into this buffer, which therefore has its full size from the start.
    QByteArray identifier(kMessageIdSize, '\0');
    if (const ULONG saved =
            m_api.saveMail(m_session, 0, view.get(), MAPI_LONG_MSGID, 0, identifier.data());
        saved != SUCCESS_SUCCESS)
        return notTaken(entry, saved, false);
    nameReplacedLetters(entry, view, message.write().subject, false);
    // The client has read the attachment files by now; before the save or the sending they had to
    // be in place.
    deleteTemporaryFiles();
    const QString id = platform::fromSystemCodePage(identifier.constData());
    // The message is read back so that the entry returned to the phone, UID included, shows what
    // the store really holds and not what was sent to it.
    if (readInto(message, id, MAPI_PEEK) != SUCCESS_SUCCESS)
        return kSynchAppNotServed;
    message.SetId(id);
    clearProperties(entry);
    MessageToEntry(entry, message);
    engineshell::WriteEntryReply(stream, kEmail, entry);
    return kSynchAppDone;
}

std::int32_t CSynchApp::amend(CvStream& stream, CEntry& entry)
{
    const QString uid = entry.GetUid() ? entry.GetUid()->GetValue() : QString();
    // Mail that was sent has no message in the inbox to change: the entry is handed back as it
    // came and the change is not served.
    if (startsWithRemembered(uid)) {
        engineshell::WriteEntryReply(stream, kEmail, entry);
        return kSynchAppNotServed;
    }
    TheMessage message(m_api.freeBuffer);
    if (readInto(message, uid, MAPI_PEEK) != SUCCESS_SUCCESS)
        return kSynchAppNotServed;
    // The stored message becomes the starting point, so whatever the entry does not mention
    // survives the save. The copy has to be made before FreeRead gives up the message it is taken
    // from.
    message.Reset();
    message.CopyReadToWrite();
    // The files that the read wrote for the stored message are removed with the others.
    for (const MailFile& file : message.write().files)
        m_temporaryFiles << file.path;
    message.FreeRead();
    message.SetId(uid);
    m_outbox = false;
    m_reject = false;
    if (EntryToMessage(entry, message) != 0 || m_reject)
        return kSynchAppNotServed;
    const MessageView view(message.write());
    if (m_outbox) {
        // An amend that names the outbox sends the merged message instead of saving it, and the
        // entry then takes a new UID in place of the inbox identifier.
        if (const ULONG sent = m_api.sendMail(m_session, 0, view.get(), 0, 0);
            sent != SUCCESS_SUCCESS)
            return notTaken(entry, sent, true);
        nameReplacedLetters(entry, view, message.write().subject, true);
        entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), sentUid()));
        engineshell::WriteEntryReply(stream, kEmail, entry);
        return kSynchAppDone;
    }
    // A filled identifier makes MAPISaveMail replace that message instead of creating one. It is
    // padded with zeros to the full size because the call may write a long identifier back into
    // the buffer.
    QByteArray identifier =
        platform::toSystemCodePage(uid).leftJustified(kMessageIdSize, '\0', true);
    if (const ULONG saved =
            m_api.saveMail(m_session, 0, view.get(), MAPI_LONG_MSGID, 0, identifier.data());
        saved != SUCCESS_SUCCESS)
        return notTaken(entry, saved, false);
    nameReplacedLetters(entry, view, message.write().subject, false);
    deleteTemporaryFiles();
    // Read again under the same UID, which SetId gave to the message above, so the entry comes
    // back with the store's version of the change.
    if (readInto(message, uid, MAPI_PEEK) != SUCCESS_SUCCESS)
        return kSynchAppNotServed;
    clearProperties(entry);
    MessageToEntry(entry, message);
    engineshell::WriteEntryReply(stream, kEmail, entry);
    return kSynchAppDone;
}

std::int32_t CSynchApp::remove(CEntry& entry)
{
    const QString uid = entry.GetUid() ? entry.GetUid()->GetValue() : QString();
    TheMessage message(m_api.freeBuffer);
    // The envelope is read first to make sure that the message is there, without having the client
    // write out its attachments. A UID that the client does not know is answered as not served and
    // nothing is deleted.
    if (readInto(message, uid, MAPI_PEEK | MAPI_ENVELOPE_ONLY) != SUCCESS_SUCCESS)
        return kSynchAppNotServed;
    const QByteArray identifier = platform::toSystemCodePage(uid);
    return m_api.deleteMail(m_session, 0, identifier.constData(), 0, 0) == SUCCESS_SUCCESS
               ? kSynchAppDone
               : kSynchAppNotServed;
}

} // namespace outlookx
