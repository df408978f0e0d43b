#pragma once

// The mail engine: the messages of the mail client's inbox through Simple MAPI, with those the
// phone put into its outbox sent and those it already sent acknowledged. The address book
// engine creates it and hands its e-mail calls on to it.

#include "sync/engines/mail/engine/themessage.h"

#include "engineshell/synchappshell.h"

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/stream.h"

#include "mapi/api/simplemapi.h"

#include "platform/library.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace outlookx {

struct SimpleMapi
{
    mapi::simple::MAPILogonFunction* logon = nullptr;
    mapi::simple::MAPILogoffFunction* logoff = nullptr;
    mapi::simple::MAPISendMailFunction* sendMail = nullptr;
    mapi::simple::MAPISendDocumentsFunction* sendDocuments = nullptr;
    mapi::simple::MAPIFindNextFunction* findNext = nullptr;
    mapi::simple::MAPIReadMailFunction* readMail = nullptr;
    mapi::simple::MAPISaveMailFunction* saveMail = nullptr;
    mapi::simple::MAPIDeleteMailFunction* deleteMail = nullptr;
    mapi::simple::MAPIFreeBufferFunction* freeBuffer = nullptr;
    mapi::simple::MAPIAddressFunction* address = nullptr;
    mapi::simple::MAPIDetailsFunction* details = nullptr;
    mapi::simple::MAPIResolveNameFunction* resolveName = nullptr;
};

class CSynchApp : public engineshell::CSynchAppShell
{
public:
    CSynchApp();
    ~CSynchApp() override;

    /// The entry from the read message; adds the body and attachment sizes to the counter.
    int MessageToEntry(syncmodel::CEntry& entry, TheMessage& message);
    /// The entry's properties into the write message.
    /// 0, or 1 when an attachment's file could not be written.
    int EntryToMessage(const syncmodel::CEntry& entry, TheMessage& message);

protected:
    void ClaimDataTypes(syncmodel::CSynchSetup& setup, int side) override;
    void TakeEngineSettings() override;
    std::int32_t StartEngine() override;
    void EndEngine() override;
    std::int32_t OpenStore() override;
    std::int32_t CloseStore() override;
    std::int32_t CheckStore() override;
    std::int32_t ReadStore(platform::IComponent* stream, std::int16_t dataType, std::int16_t mode,
                           const QString& text) override;
    std::int32_t WriteStore(platform::IComponent* stream, std::int16_t dataType,
                            std::int16_t action, const QString& text) override;

private:
    bool bind(const QString& path);
    /// Names the mail that the client would not log on to, and why, as its answer tells.
    void logLogonRefused(ULONG result);
    /// The folder of the profile's store, as the client keeps it; empty before it made it.
    QString keptStore() const;
    /// The folder of the store that a run read the mail from and that is not there now; none
    /// when it is there, or no run read it yet.
    std::optional<QString> storeGone() const;
    /// Names the store that went and says what to do; the answer that fails the run.
    std::int32_t logStoreGone(const QString& place);
    void log(const QString& title, const QString& text);
    /// The answer for a message that the mail client did not take with `result`: a full disk
    /// ends the run's writes as such, told once; any other refusal names the message and the
    /// writes go on.
    std::int32_t notTaken(const syncmodel::CEntry& entry, ULONG result, bool sending);
    void nameReplacedLetters(const syncmodel::CEntry& entry, const MessageView& view,
                             const QString& subject, bool sending);
    bool logsForwarded();
    std::int32_t readRemembered(syncmodel::CvStream& stream);
    std::int32_t readMessages(syncmodel::CvStream& stream);
    /// The subject of a message whose envelope can be read; empty when it cannot.
    QString subjectOf(const QString& id);
    /// Names the inbox that could not be walked to its end; the answer that fails the read.
    std::int32_t inboxNotRead();
    std::int32_t insert(syncmodel::CvStream& stream, syncmodel::CEntry& entry);
    std::int32_t amend(syncmodel::CvStream& stream, syncmodel::CEntry& entry);
    std::int32_t remove(syncmodel::CEntry& entry);
    /// MAPIReadMail's result; on success the message holds what it read.
    ULONG readInto(TheMessage& message, const QString& id, ULONG flags);
    /// False when the attachment's file could not be written.
    bool addAttachment(const syncmodel::CvProperty& property, TheMessage& message);
    /// Writes the bytes into a file of that name in a folder of its own inside the private
    /// temporary folder, and puts the file on the temporary list; no path when it cannot.
    std::optional<QString> writeAttachmentFile(const QString& name, const QByteArray& bytes);
    void deleteTemporaryFiles();
    static QString sentUid();

    std::optional<platform::Library> m_library;
    SimpleMapi m_api;
    mapi::simple::LHANDLE m_session = 0;
    /// The node whose e-mail this engine serves.
    int m_node = 1;
    bool m_reject = false;
    bool m_outbox = false;
    QStringList m_temporaryFiles;
    QString m_profile;
    QString m_password;
    qint64 m_size = 0;
    std::optional<QStringList> m_remembered;
};

} // namespace outlookx
