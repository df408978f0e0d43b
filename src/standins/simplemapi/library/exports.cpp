// Simple MAPI over the mail folders of the user's client.

#include "simplemapi/store/mailstore.h"

#include "mapi/api/simplemapi.h"

#include "faults/store/storefaults.h"

#include "platform/codepage.h"
#include "platform/export.h"
#include "platform/filenames.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

using namespace mailstore;
using namespace mapi::simple;
using mapi::ULONG;

namespace {

/// What MAPIReadMail hands out, freed as one by MAPIFreeBuffer.
struct ReadMessage
{
    MapiMessage message{};
    std::deque<QByteArray> texts;
    MapiRecipDesc originator{};
    std::vector<MapiRecipDesc> recipients;
    std::vector<MapiFileDesc> files;

    char* text(const QString& value)
    {
        if (value.isEmpty())
            return nullptr;
        texts.push_back(platform::toSystemCodePage(value));
        return texts.back().data();
    }
};
static_assert(offsetof(ReadMessage, message) == 0);

struct Library
{
    std::mutex mutex;
    std::map<LHANDLE, std::unique_ptr<MailStore>> sessions;
    LHANDLE nextSession = 1;
    std::map<void*, std::unique_ptr<ReadMessage>> handedOut;
};

Library& library()
{
    static Library state;
    return state;
}

QString textOf(const char* text)
{
    return text ? platform::fromSystemCodePage(text) : QString();
}

MailPerson personOf(const MapiRecipDesc& recipient)
{
    return {recipient.ulRecipClass, textOf(recipient.lpszName), textOf(recipient.lpszAddress)};
}

/// The message of a caller; false when one of its files cannot be read.
bool messageOf(const MapiMessage& source, MailMessage& message)
{
    message.subject = textOf(source.lpszSubject);
    message.body = textOf(source.lpszNoteText);
    message.type = textOf(source.lpszMessageType);
    message.date = textOf(source.lpszDateReceived);
    message.conversation = textOf(source.lpszConversationID);
    message.flags = source.flFlags;
    if (source.lpOriginator)
        message.from = personOf(*source.lpOriginator);
    for (ULONG index = 0; index < source.nRecipCount && source.lpRecips; ++index)
        message.recipients.push_back(personOf(source.lpRecips[index]));
    for (ULONG index = 0; index < source.nFileCount && source.lpFiles; ++index) {
        const MapiFileDesc& file = source.lpFiles[index];
        QFile content(textOf(file.lpszPathName));
        if (!content.open(QIODevice::ReadOnly))
            return false;
        const QString name = file.lpszFileName ? textOf(file.lpszFileName)
                                               : QFileInfo(content.fileName()).fileName();
        message.attachments.push_back({name, content.readAll()});
    }
    return true;
}

/// Each attachment into a file of a folder of its own in the user's private temporary folder.
bool writeAttachments(ReadMessage& read, const MailMessage& message)
{
    const QString folder = platform::knownFolder(platform::Folder::Temporary) + u"/mail-"_qs
                           + QUuid::createUuid().toString(QUuid::Id128);
    if (!message.attachments.empty() && !QDir().mkpath(folder))
        return false;
    for (const MailAttachment& attachment : message.attachments) {
        const QString name = platform::safeFileName(attachment.name, u"attachment"_qs);
        const QString path = folder + u'/' + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(attachment.bytes) != attachment.bytes.size())
            return false;
        MapiFileDesc descriptor{};
        descriptor.nPosition = 0xFFFFFFFFu;
        descriptor.lpszPathName = read.text(path);
        descriptor.lpszFileName = read.text(attachment.name);
        read.files.push_back(descriptor);
    }
    return true;
}

MapiRecipDesc recipientOf(ReadMessage& read, const MailPerson& person)
{
    MapiRecipDesc recipient{};
    recipient.ulRecipClass = person.recipientClass;
    recipient.lpszName = read.text(person.name);
    recipient.lpszAddress = read.text(person.address);
    return recipient;
}

std::unique_ptr<ReadMessage> readMessageOf(const MailMessage& message, bool envelopeOnly,
                                           ULONG* failure)
{
    auto read = std::make_unique<ReadMessage>();
    MapiMessage& out = read->message;
    out.lpszSubject = read->text(message.subject);
    out.lpszNoteText = envelopeOnly ? nullptr : read->text(message.body);
    out.lpszMessageType = read->text(message.type);
    out.lpszDateReceived = read->text(message.date);
    out.lpszConversationID = read->text(message.conversation);
    out.flFlags = message.flags;
    if (message.from) {
        read->originator = recipientOf(*read, *message.from);
        out.lpOriginator = &read->originator;
    }
    for (const MailPerson& person : message.recipients)
        read->recipients.push_back(recipientOf(*read, person));
    out.nRecipCount = ULONG(read->recipients.size());
    out.lpRecips = read->recipients.empty() ? nullptr : read->recipients.data();
    if (!envelopeOnly && !writeAttachments(*read, message)) {
        *failure = MAPI_E_ATTACHMENT_WRITE_FAILURE;
        return nullptr;
    }
    out.nFileCount = ULONG(read->files.size());
    out.lpFiles = read->files.empty() ? nullptr : read->files.data();
    return read;
}

MailStore* storeOf(Library& state, LHANDLE session)
{
    const auto found = state.sessions.find(session);
    return found == state.sessions.end() ? nullptr : found->second.get();
}

enum class StoreAccess { Read, Write, Delete };

/// What a call over the store answers when a test asked it to be held by another program, to
/// have no room left, to be damaged or slow: SUCCESS_SUCCESS when it may go ahead. Simple MAPI
/// has no error of its own for a held or damaged store; the disk-full error is only for what
/// adds a message.
ULONG faultAnswer(const QString& root, StoreAccess access)
{
    const standinfaults::StoreFaults faults = standinfaults::enterStore(root);
    if (faults.locked || (faults.damaged && access == StoreAccess::Read))
        return MAPI_E_FAILURE;
    if (faults.full && access == StoreAccess::Write)
        return MAPI_E_DISK_FULL;
    if (faults.full && access == StoreAccess::Delete)
        return MAPI_E_FAILURE;
    return SUCCESS_SUCCESS;
}

void copyIdentifier(const QString& identifier, char* out)
{
    const QByteArray bytes = identifier.toLatin1().left(kMessageIdSize - 1);
    std::memcpy(out, bytes.constData(), std::size_t(bytes.size()));
    out[bytes.size()] = 0;
}

} // namespace

extern "C" {

KAVREL_EXPORT ULONG MAPILogon(ULONG, const char* profile, const char*, ULONG, ULONG,
                              LHANDLE* session)
{
    if (!session)
        return MAPI_E_FAILURE;
    Library& state = library();
    std::lock_guard lock(state.mutex);
    const QString name = textOf(profile);
    // A profile is a folder of its own: its name is taken as one safe component.
    if (!name.isEmpty() && platform::safeFileName(name) != name)
        return MAPI_E_LOGIN_FAILURE;
    const QString root = mailFolder(name);
    if (const ULONG refused = faultAnswer(root, StoreAccess::Read); refused != SUCCESS_SUCCESS)
        return refused;
    makeMailFolder(name);
    *session = state.nextSession++;
    state.sessions[*session] = std::make_unique<MailStore>(root, true);
    return SUCCESS_SUCCESS;
}

KAVREL_EXPORT ULONG MAPILogoff(LHANDLE session, ULONG, ULONG, ULONG)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    return state.sessions.erase(session) ? SUCCESS_SUCCESS : MAPI_E_INVALID_SESSION;
}

KAVREL_EXPORT ULONG MAPIFindNext(LHANDLE session, ULONG, const char*, const char* seed, ULONG,
                                 ULONG, char* messageId)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    MailStore* store = storeOf(state, session);
    if (!store || !messageId)
        return store ? MAPI_E_FAILURE : MAPI_E_INVALID_SESSION;
    if (const ULONG refused = faultAnswer(store->root(), StoreAccess::Read);
        refused != SUCCESS_SUCCESS)
        return refused;
    // A walk from its start sees what was delivered since the last one.
    if (textOf(seed).isEmpty() && !store->inbox().refresh())
        return MAPI_E_FAILURE;
    const std::optional<QString> next = store->inbox().next(textOf(seed));
    if (!next)
        return MAPI_E_NO_MESSAGES;
    copyIdentifier(*next, messageId);
    return SUCCESS_SUCCESS;
}

KAVREL_EXPORT ULONG MAPIReadMail(LHANDLE session, ULONG, const char* messageId, ULONG flags, ULONG,
                                 MapiMessage** message)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    MailStore* store = storeOf(state, session);
    if (!store)
        return MAPI_E_INVALID_SESSION;
    if (const ULONG refused = faultAnswer(store->root(), StoreAccess::Read);
        refused != SUCCESS_SUCCESS)
        return refused;
    const QString identifier = textOf(messageId);
    MailFolder* folder = store->folderOf(identifier);
    std::optional<MailMessage> stored = folder ? folder->read(identifier) : std::nullopt;
    if (!stored || !message)
        return MAPI_E_INVALID_MESSAGE;
    ULONG failure = SUCCESS_SUCCESS;
    std::unique_ptr<ReadMessage> read =
        readMessageOf(*stored, (flags & MAPI_ENVELOPE_ONLY) != 0, &failure);
    if (!read)
        return failure;
    if (!(flags & MAPI_PEEK) && (stored->flags & MAPI_UNREAD)) {
        stored->flags &= ~MAPI_UNREAD;
        folder->replace(identifier, *stored);
    }
    *message = &read->message;
    state.handedOut[&read->message] = std::move(read);
    return SUCCESS_SUCCESS;
}

KAVREL_EXPORT ULONG MAPIFreeBuffer(void* memory)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    return state.handedOut.erase(memory) ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

KAVREL_EXPORT ULONG MAPISaveMail(LHANDLE session, ULONG, const MapiMessage* message, ULONG, ULONG,
                                 char* messageId)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    MailStore* store = storeOf(state, session);
    if (!store)
        return MAPI_E_INVALID_SESSION;
    const standinfaults::WriteHold hold(store->root());
    if (const ULONG refused = faultAnswer(store->root(), StoreAccess::Write);
        refused != SUCCESS_SUCCESS)
        return refused;
    MailMessage saved;
    if (!message || !messageId)
        return MAPI_E_INVALID_MESSAGE;
    if (!messageOf(*message, saved))
        return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    const QString identifier = textOf(messageId);
    if (identifier.isEmpty()) {
        const std::optional<QString> added = store->inbox().add(saved);
        if (!added)
            return store->inbox().diskWasFull() ? MAPI_E_DISK_FULL : MAPI_E_FAILURE;
        copyIdentifier(*added, messageId);
        return SUCCESS_SUCCESS;
    }
    MailFolder* folder = store->folderOf(identifier);
    if (!folder || !folder->contains(identifier))
        return MAPI_E_INVALID_MESSAGE;
    return folder->replace(identifier, saved) ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

KAVREL_EXPORT ULONG MAPISendMail(LHANDLE session, ULONG, const MapiMessage* message, ULONG, ULONG)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    MailStore* store = storeOf(state, session);
    if (!store)
        return MAPI_E_INVALID_SESSION;
    const standinfaults::WriteHold hold(store->root());
    if (const ULONG refused = faultAnswer(store->root(), StoreAccess::Write);
        refused != SUCCESS_SUCCESS)
        return refused;
    MailMessage sent;
    if (!message)
        return MAPI_E_INVALID_MESSAGE;
    if (!messageOf(*message, sent))
        return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    sent.flags |= MAPI_SENT;
    if (store->outbox().add(sent))
        return SUCCESS_SUCCESS;
    return store->outbox().diskWasFull() ? MAPI_E_DISK_FULL : MAPI_E_FAILURE;
}

KAVREL_EXPORT ULONG MAPIDeleteMail(LHANDLE session, ULONG, const char* messageId, ULONG, ULONG)
{
    Library& state = library();
    std::lock_guard lock(state.mutex);
    MailStore* store = storeOf(state, session);
    if (!store)
        return MAPI_E_INVALID_SESSION;
    const standinfaults::WriteHold hold(store->root());
    if (const ULONG refused = faultAnswer(store->root(), StoreAccess::Delete);
        refused != SUCCESS_SUCCESS)
        return refused;
    const QString identifier = textOf(messageId);
    MailFolder* folder = store->folderOf(identifier);
    return folder && folder->remove(identifier) ? SUCCESS_SUCCESS : MAPI_E_INVALID_MESSAGE;
}

KAVREL_EXPORT ULONG MAPISendDocuments(ULONG, const char*, const char*, const char*, ULONG)
{
    return MAPI_E_NOT_SUPPORTED;
}

KAVREL_EXPORT ULONG MAPIAddress(LHANDLE, ULONG, const char*, ULONG, const char*, ULONG,
                                const MapiRecipDesc*, ULONG, ULONG, ULONG*, MapiRecipDesc**)
{
    return MAPI_E_NOT_SUPPORTED;
}

KAVREL_EXPORT ULONG MAPIDetails(LHANDLE, ULONG, const MapiRecipDesc*, ULONG, ULONG)
{
    return MAPI_E_NOT_SUPPORTED;
}

KAVREL_EXPORT ULONG MAPIResolveName(LHANDLE, ULONG, const char*, ULONG, ULONG, MapiRecipDesc**)
{
    return MAPI_E_NOT_SUPPORTED;
}

} // extern "C"
