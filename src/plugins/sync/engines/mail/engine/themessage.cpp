#include "themessage.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace outlookx {

using namespace mapi::simple;

namespace {

QString textOf(const char* text)
{
    return text ? platform::fromSystemCodePage(text) : QString();
}

MailPerson personOf(const MapiRecipDesc& recipient)
{
    return {recipient.ulRecipClass, textOf(recipient.lpszName), textOf(recipient.lpszAddress)};
}

} // namespace

MessageView::MessageView(const WriteMessage& message)
{
    m_message.lpszSubject = text(message.subject);
    m_message.lpszNoteText = text(message.body);
    m_message.lpszMessageType = text(message.type);
    m_message.lpszDateReceived = text(message.date);
    m_message.lpszConversationID = text(message.conversation);
    m_message.flFlags = message.flags;
    if (message.originator) {
        m_originator.ulRecipClass = message.originator->recipientClass;
        m_originator.lpszName = text(message.originator->name);
        m_originator.lpszAddress = text(message.originator->address);
        m_message.lpOriginator = &m_originator;
    }
    for (const MailPerson& person : message.recipients) {
        MapiRecipDesc recipient{};
        recipient.ulRecipClass = person.recipientClass;
        recipient.lpszName = text(person.name);
        recipient.lpszAddress = text(person.address);
        m_recipients.push_back(recipient);
    }
    for (const MailFile& file : message.files) {
        MapiFileDesc descriptor{};
        descriptor.nPosition = 0xFFFFFFFFu;
        descriptor.lpszPathName = text(file.path);
        descriptor.lpszFileName = text(file.name);
        m_files.push_back(descriptor);
    }
    m_message.nRecipCount = ULONG(m_recipients.size());
    m_message.lpRecips = m_recipients.empty() ? nullptr : m_recipients.data();
    m_message.nFileCount = ULONG(m_files.size());
    m_message.lpFiles = m_files.empty() ? nullptr : m_files.data();
}

char* MessageView::text(const QString& value)
{
    if (value.isEmpty())
        return nullptr;
    if (!platform::fitsSystemCodePage(value))
        m_replacedLetters = true;
    m_texts.push_back(platform::toSystemCodePage(value));
    return m_texts.back().data();
}

void TheMessage::SetRead(MapiMessage* message)
{
    FreeRead();
    m_read = message;
}

void TheMessage::FreeRead()
{
    if (m_read && m_freeBuffer)
        m_freeBuffer(m_read);
    m_read = nullptr;
}

void TheMessage::Reset()
{
    m_write = WriteMessage();
    m_id.clear();
}

void TheMessage::CopyReadToWrite()
{
    m_write = WriteMessage();
    if (!m_read)
        return;
    m_write.subject = textOf(m_read->lpszSubject);
    m_write.body = textOf(m_read->lpszNoteText);
    m_write.type = textOf(m_read->lpszMessageType);
    m_write.date = textOf(m_read->lpszDateReceived);
    m_write.conversation = textOf(m_read->lpszConversationID);
    m_write.flags = m_read->flFlags;
    if (m_read->lpOriginator)
        m_write.originator = personOf(*m_read->lpOriginator);
    for (ULONG index = 0; index < m_read->nRecipCount && m_read->lpRecips; ++index)
        m_write.recipients.push_back(personOf(m_read->lpRecips[index]));
    for (ULONG index = 0; index < m_read->nFileCount && m_read->lpFiles; ++index)
        m_write.files.push_back({textOf(m_read->lpFiles[index].lpszPathName),
                                 textOf(m_read->lpFiles[index].lpszFileName)});
}

void TheMessage::SetRecipients(ULONG recipientClass, const QString& value)
{
    std::vector<MailPerson> kept;
    for (const MailPerson& person : m_write.recipients) {
        if (person.recipientClass != recipientClass)
            kept.push_back(person);
    }
    // Empty addresses between separators are no recipients.
    for (const QString& address : value.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = address.trimmed();
        if (!trimmed.isEmpty())
            kept.push_back({recipientClass, trimmed, trimmed});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const MailPerson& a, const MailPerson& b) {
        return a.recipientClass < b.recipientClass;
    });
    m_write.recipients = std::move(kept);
}

void TheMessage::AddAttachment(const MailFile& file)
{
    m_write.files.push_back(file);
}

void TheMessage::ReplaceAttachment(std::size_t index, const MailFile& file)
{
    m_write.files.at(index) = file;
}

void TheMessage::RemoveAttachment(std::size_t index)
{
    m_write.files.erase(m_write.files.begin() + qsizetype(index));
}

void TheMessage::RemoveReadFiles()
{
    for (ULONG index = 0; m_read && m_read->lpFiles && index < m_read->nFileCount; ++index) {
        const QString path = textOf(m_read->lpFiles[index].lpszPathName);
        if (path.isEmpty())
            continue;
        QFile::remove(path);
        QDir().rmdir(QFileInfo(path).absolutePath());
    }
}

QString VObjectDateToMapi(const QString& text)
{
    QString date = QString(text).replace(u'T', u' ').left(13);
    // A date text shorter than a date and time gets only the marks that fit.
    for (const auto& [position, mark] :
         {std::pair{11, u':'}, std::pair{6, u'/'}, std::pair{4, u'/'}}) {
        if (date.size() >= position)
            date.insert(position, QChar(mark));
    }
    return date;
}

QString MapiDateToVObject(const QString& text)
{
    return QString(text).remove(u'/').remove(u':').replace(u' ', u'T') + u"00"_qs;
}

} // namespace outlookx
