// A versit message onto a mail memo: subject, date, read state, priority, folder, sender,
// recipients, body and files, and the members from which writing files, marks and sends it.

#include "sync/engines/notes/engine/synchapp.h"

#include "sync/engines/notes/engine/enginetexts.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/valuetext.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstring>

namespace notesengine {

using namespace syncmodel;

namespace {

const QString kInbox = u"<Inbox>"_qs;
const QString kSentFolder = u"<Sent>"_qs;
const QString kDraft = u"<Draft>"_qs;
const QString kOutbox = u"<Outbox>"_qs;

constexpr const char* kSentItems[] = {"SendTo", "CopyTo", "BlindCopyTo"};
constexpr const char* kEnterItems[] = {"EnterSendTo", "EnterCopyTo", "EnterBlindCopyTo"};

/// A stored name of its own for a file whose shown name another file has: eight letters in
/// brackets before the extension.
QString uniqueName(const QString& name)
{
    const QFileInfo file(name);
    QString letters;
    for (int index = 0; index < 8; ++index)
        letters += QChar(u'A' + QRandomGenerator::global()->bounded(26));
    const QString base = file.completeBaseName() + u" ("_qs + letters + u')';
    const QString folder = name.left(name.size() - file.fileName().size());
    return folder + base + (file.suffix().isEmpty() ? QString() : u'.' + file.suffix());
}

} // namespace

void CSynchApp::copyRecipients(NOTEHANDLE note, bool toEnterItems, bool removeSource)
{
    for (int index = 0; index < 3; ++index) {
        const char* from = toEnterItems ? kSentItems[index] : kEnterItems[index];
        const char* to = toEnterItems ? kEnterItems[index] : kSentItems[index];
        CopyTextList(note, to, from);
        if (removeSource)
            api().NSFItemDelete(note, from, WORD(std::strlen(from)));
    }
}

void CSynchApp::writeMailDefaults(NOTEHANDLE note)
{
    SetTextItem(note, "Form", u"Memo"_qs, 0xFFFF);
    SetTextItem(note, "DefaultMailSaveOptions", u"1"_qs, 0xFFFF);
    SetTextItem(note, "Logo", u"StdNotesLtr0"_qs, 0xFFFF);
    SetTextItem(note, "Encrypt", u"0"_qs, 0xFFFF);
    SetTextItem(note, "PRINCIPAL", m_userName, 0xFFFF);
    SetTextItem(note, "Sign", u"0"_qs, 0xFFFF);
    SetTextItem(note, "From", m_userName, 0xFFFF);
}

void CSynchApp::writeMailProperty(NOTEHANDLE note, CvProperty& property, MailWrite& mail)
{
    const QString& name = property.GetName();
    const QString value = property.GetValue();
    if (name == u"SUBJECT"_qs) {
        SetTextItem(note, "Subject", InLineMode(value), 0xFFFF);
    } else if (name == u"DATE"_qs) {
        mail.dateSeen = TextToTime(value, mail.date, false, false, false) == 0;
    } else if (name == u"STATUS"_qs) {
        m_readMark = value == u"READ"_qs;
        m_unreadMark = value == u"UNREAD"_qs;
    } else if (name == u"PRIORITY"_qs) {
        SetTextItem(note, "Importance",
                    value.startsWith(u'1')   ? u"1"_qs
                    : value.startsWith(u'3') ? u"3"_qs
                                             : u"2"_qs,
                    0xFFFF);
    } else if (name == u"FOLDER"_qs) {
        writeMailFolder(note, value, mail);
    } else if (name == u"FROM"_qs) {
        SetTextItem(note, "From", value.isEmpty() ? m_userName : value, 0xFFFF);
    } else if (name == u"TO"_qs || name == u"CC"_qs || name == u"BCC"_qs) {
        const int index = name == u"TO"_qs ? 0 : name == u"CC"_qs ? 1 : 2;
        writeRecipients(note, mail.enterMode ? kEnterItems[index] : kSentItems[index], value);
    } else if (name == u"BODY"_qs) {
        WriteRichTextItem(note, ITEM_SEAL, "Body", value, true);
    } else if (name == u"ATTACH"_qs) {
        if (mainSettings().GetExcludeAttachments() != 0
            || !property.GetParameters().contains(u"VALUE=BINARY2"_qs))
            return;
        writeAttachment(note, property, mail);
    } else {
        return;
    }
    m_modified = true;
}

void CSynchApp::writeMailFolder(NOTEHANDLE note, const QString& value, MailWrite& mail)
{
    m_mailFolder = value.isEmpty() ? kDraft : value;
    if (value == kOutbox) {
        m_mailFolder = kDraft;
        m_send = true;
    }
    if (m_mailFolder == kDraft) {
        api().NSFItemDelete(note, "PostedDate", 10);
        api().NSFItemDelete(note, "DeliveredDate", 13);
        if (!mail.enterMode) {
            copyRecipients(note, true, true);
            mail.enterMode = true;
        }
        return;
    }
    if (m_mailFolder == kSentFolder)
        api().NSFItemDelete(note, "DeliveredDate", 13);
    if (mail.enterMode) {
        copyRecipients(note, false, true);
        mail.enterMode = false;
    }
}

void CSynchApp::writeRecipients(NOTEHANDLE note, const char* item, const QString& value)
{
    bool first = true;
    for (const QString& address : value.split(u';', Qt::SkipEmptyParts)) {
        char name[256] = {};
        char text[512] = {};
        StringToLmbcsBuffer(QString::fromLatin1(item), 0xFFFF, name, sizeof name);
        StringToLmbcsBuffer(address, address.size(), text, sizeof text);
        char canonical[256] = {};
        const char* stored =
            api().DNCanonicalize(0, nullptr, text, canonical, 256, nullptr) == NOERROR ? canonical
                                                                                       : text;
        const WORD length = WORD(std::strlen(stored));
        if (first)
            api().NSFItemCreateTextList(note, name, stored, length);
        else
            api().NSFItemAppendTextList(note, name, stored, length, 0);
        first = false;
    }
}

void CSynchApp::writeAttachment(NOTEHANDLE note, const CvProperty& property, MailWrite& mail)
{
    QString name = GetNameParameter(property.GetParameters());
    const int ordinal = GetPositionIndex(property);
    NOTEID id = 0;
    api().NSFNoteGetInfo(note, _NOTE_ID, &id);
    QString storedName;
    bool unique = true;
    CAttachInfo* record = nullptr;
    std::optional<BLOCKID> oldFile;
    if (api().NSFNoteHasObjects(note, nullptr)) {
        if (!mail.attachmentsCollected)
            mail.attachmentsCollected =
                std::any_of(m_attachments.begin(), m_attachments.end(),
                            [&](const CAttachInfo& info) { return info.noteId == id; });
        if (!mail.attachmentsCollected) {
            const AttachInfoArray shown = collectShownFiles(note, id);
            m_attachments.insert(m_attachments.end(), shown.begin(), shown.end());
            mail.attachmentsCollected = true;
        }
        bool sameName = false;
        for (CAttachInfo& info : m_attachments) {
            if (info.noteId != id
                || LmbcsToString(info.shownName).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            sameName = true;
            if (info.duplicate == ordinal) {
                record = &info;
                storedName = LmbcsToString(info.storedName);
                break;
            }
        }
        unique = !sameName || record;
        if (!storedName.isEmpty()) {
            forEachFile(note, [&](BLOCKID item, const FileObjectName& file) {
                if (!oldFile && LmbcsToString(file.name) == storedName)
                    oldFile = item;
            });
        }
    }
    const QByteArray bytes = BinaryValueBytes(property.GetValue());
    bool detachOld = true;
    if (!bytes.isEmpty()) {
        detachOld = false;
        QFile file(m_attachmentPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(bytes);
            file.close();
            if (storedName.isEmpty()) {
                storedName = unique ? name : uniqueName(name);
                if (!unique)
                    name = storedName;
            }
            const QByteArray path = StringToLmbcs(m_attachmentPath);
            const QByteArray stored = StringToLmbcs(storedName);
            if (api().NSFNoteAttachFile(note, "$FILE", 5, path.constData(), stored.constData(), 1)
                == NOERROR) {
                if (!record) {
                    CAttachInfo info;
                    info.noteId = id;
                    info.shownName = StringToLmbcs(name);
                    info.storedName = stored;
                    for (const CAttachInfo& other : m_attachments)
                        info.duplicate +=
                            other.noteId == id
                            && LmbcsToString(other.shownName).compare(name, Qt::CaseInsensitive)
                                   == 0;
                    m_attachments.push_back(info);
                }
                detachOld = true;
            }
            QFile::remove(m_attachmentPath);
        }
    }
    if (detachOld && oldFile)
        api().NSFNoteDetachFile(note, *oldFile);
}

void CSynchApp::finishMail(NOTEHANDLE note, bool isNew, MailWrite& mail)
{
    TIMEDATE now{};
    api().OSCurrentTIMEDATE(&now);
    TIMEDATE delivered{};
    if (isNew) {
        m_modified = true;
        if (m_mailFolder == kDraft) {
            SetTextItem(note, "MailOptions", u"0"_qs, 0xFFFF);
            SetTextItem(note, "SaveOptions", u"1"_qs, 0xFFFF);
            SetTextItem(note, "MailSaveOptions", u"2"_qs, 0xFFFF);
        } else if (m_mailFolder == kSentFolder) {
            for (const char* item : {"DeliveryPriority", "MailSaveOptions", "MAILOPTIONS"})
                api().NSFItemDelete(note, item, WORD(std::strlen(item)));
        } else {
            AppendTextItem(note, ITEM_SUMMARY, "Categories", TYPE_TEXT_LIST, QString(), 0);
            if (!api().NSFItemGetTime(note, "DeliveredDate", &delivered))
                api().NSFItemSetTime(note, "DeliveredDate", &now);
        }
        TIMEDATE posted{};
        if (m_mailFolder != kDraft && !api().NSFItemGetTime(note, "PostedDate", &posted)) {
            const bool hasDelivered = api().NSFItemGetTime(note, "DeliveredDate", &delivered);
            api().NSFItemSetTime(note, "PostedDate", hasDelivered ? &delivered : &now);
            SetTextItem(note, "MailOptions", u"0"_qs, 0xFFFF);
        }
    }
    if (mail.dateSeen) {
        m_modified = true;
        TIMEDATE existing{};
        if (api().NSFItemGetTime(note, "DeliveredDate", &existing))
            api().NSFItemSetTime(note, "DeliveredDate", &mail.date.GM);
        else if (api().NSFItemGetTime(note, "PostedDate", &existing))
            api().NSFItemSetTime(note, "PostedDate", &mail.date.GM);
    }
    if (m_send)
        m_putIntoOutbox = mail.dateSeen ? mail.date.GM : now;
    if (m_send && mail.enterMode) {
        m_modified = true;
        copyRecipients(note, false, false);
        mail.enterMode = false;
    }
    const QString mailer = string(kApplicationText);
    SetTextItem(note, "$LangPrincipal", QString(), 0);
    SetTextItem(note, "$AltPrincipal", m_userName, 0xFFFF);
    QString from;
    GetItemText(note, "From", from, 512);
    SetTextItem(note, "Principal", from, 0xFFFF);
    SetTextItem(note, "AltFrom", m_userName, 0xFFFF);
    if (m_mailFolder == kDraft) {
        api().NSFItemDelete(note, "MailSaveOptions", 15);
        if (m_send)
            m_mailFolder = kOutbox;
    } else if (m_mailFolder == kSentFolder || m_mailFolder == kInbox) {
        SetTextItem(note, "$StorageTo", m_mailFolder == kSentFolder ? u"."_qs : u"0"_qs, 0xFFFF);
        SetTextItem(note, "$Mailer", mailer, 0xFFFF);
        api().NSFItemDelete(note, "MAILOPTIONS", 11);
    }
}

void CSynchApp::fileMail(NOTEHANDLE note)
{
    NOTEID id = 0;
    api().NSFNoteGetInfo(note, _NOTE_ID, &id);
    if (!m_mailFolder.isEmpty()) {
        CFolderInfo* old = nullptr;
        CFolderInfo* target = nullptr;
        CFolderInfo* inbox = nullptr;
        for (const auto& folder : m_folders) {
            const QString mapped = MapFolderName(LmbcsToString(folder->title()));
            if (api().IDIsPresent(folder->table(), id))
                old = folder.get();
            if (mapped == m_mailFolder)
                target = folder.get();
            if (mapped == kInbox)
                inbox = folder.get();
        }
        DHANDLE one = NULLHANDLE;
        const DBHANDLE mail = databaseOf(kEmail);
        if ((!target || target != old) && api().IDCreateTable(4, &one) == NOERROR
            && api().IDInsert(one, id, nullptr) == NOERROR) {
            if (old) {
                api().FolderDocRemove(mail, NULLHANDLE, old->noteId(), one, 0);
                api().IDDelete(old->table(), id, nullptr);
            }
            if (target) {
                api().FolderDocAdd(mail, NULLHANDLE, target->noteId(), one, 0);
                api().IDInsert(target->table(), id, nullptr);
            } else if (m_mailFolder != kDraft && m_mailFolder != kSentFolder
                       && m_mailFolder != kOutbox) {
                const QByteArray name = StringToLmbcs(m_mailFolder);
                NOTEID created = 0;
                const STATUS status =
                    api().FolderCreate(mail, NULLHANDLE, inbox ? inbox->noteId() : 0, NULLHANDLE,
                                       name.constData(), 0xFFFF, 1, 0, &created);
                if (status != NOERROR) {
                    ReportNotesError(status, string(kFailedCallText));
                } else {
                    auto folder = std::make_unique<CFolderInfo>(name, created);
                    api().FolderDocAdd(mail, NULLHANDLE, created, one, 0);
                    api().IDInsert(folder->table(), id, nullptr);
                    m_folders.push_back(std::move(folder));
                }
            }
        }
        if (one)
            api().IDDestroyTable(one);
    }
    if (id == 0 || !m_currentUnread)
        return;
    api().NSFDbUpdateUnread(databaseOf(kEmail), m_currentUnread);
    if (m_readMark) {
        api().IDDelete(m_currentUnread, id, nullptr);
        m_unreadChanged = true;
    } else if (m_unreadMark && !api().IDIsPresent(m_currentUnread, id)) {
        api().IDInsert(m_currentUnread, id, nullptr);
        m_unreadChanged = true;
    }
}

} // namespace notesengine
