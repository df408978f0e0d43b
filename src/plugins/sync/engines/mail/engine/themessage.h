#pragma once

// One mail message between the mail client and an e-mail entry: the message as the client read
// it, and the message the engine builds to save or send.

#include "mapi/api/simplemapi.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace outlookx {

using mapi::ULONG;
using mapi::simple::MapiMessage;

struct MailPerson
{
    ULONG recipientClass = 0;
    QString name;
    QString address;
};

struct MailFile
{
    QString path;
    QString name;
};

/// A message that the engine builds, with copies of every text.
struct WriteMessage
{
    QString subject;
    QString body;
    QString type;
    QString date;
    QString conversation;
    ULONG flags = 0;
    std::optional<MailPerson> originator;
    std::vector<MailPerson> recipients;
    std::vector<MailFile> files;
};

/// The client's record of a write message, valid while the view lives.
class MessageView
{
public:
    explicit MessageView(const WriteMessage& message);
    const MapiMessage* get() const { return &m_message; }
    /// Whether a text held letters that the store's code page lacks, written as "?".
    bool replacedLetters() const { return m_replacedLetters; }

private:
    char* text(const QString& value);

    MapiMessage m_message{};
    std::deque<QByteArray> m_texts;
    bool m_replacedLetters = false;
    mapi::simple::MapiRecipDesc m_originator{};
    std::vector<mapi::simple::MapiRecipDesc> m_recipients;
    std::vector<mapi::simple::MapiFileDesc> m_files;
};

class TheMessage
{
public:
    using FreeBuffer = ULONG(void*);

    explicit TheMessage(FreeBuffer* freeBuffer)
        : m_freeBuffer(freeBuffer)
    {}
    ~TheMessage() { FreeRead(); }
    TheMessage(const TheMessage&) = delete;
    TheMessage& operator=(const TheMessage&) = delete;

    MapiMessage* read() const { return m_read; }
    /// Takes a message that MAPIReadMail returned.
    void SetRead(MapiMessage* message);
    void FreeRead();
    WriteMessage& write() { return m_write; }
    void Reset();
    void CopyReadToWrite();
    const QString& GetId() const { return m_id; }
    void SetId(const QString& id) { m_id = id; }
    /// Replaces the recipients of the class by the addresses of the value.
    void SetRecipients(ULONG recipientClass, const QString& value);

    /// The file descriptors of the write message; the others keep their order.
    void AddAttachment(const MailFile& file);
    void ReplaceAttachment(std::size_t index, const MailFile& file);
    void RemoveAttachment(std::size_t index);

    /// Deletes the attachment files that MAPIReadMail wrote for the read message, and their
    /// folders once empty: they are the reader's to remove.
    void RemoveReadFiles();

private:
    FreeBuffer* m_freeBuffer;
    MapiMessage* m_read = nullptr;
    WriteMessage m_write;
    QString m_id;
};

/// Messages that a read keeps; dropping the array frees each read message with its record.
using TheMessageArray = std::vector<std::unique_ptr<TheMessage>>;

/// "2010/05/03 14:07" of "20100503T140700", and back with 00 seconds.
QString VObjectDateToMapi(const QString& text);
QString MapiDateToVObject(const QString& text);

} // namespace outlookx
