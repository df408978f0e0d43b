#include "emailmapping.h"

#include "sync/engines/outlook/common/entryuid.h"
#include "sync/engines/outlook/common/outlookdate.h"
#include "sync/engines/outlook/common/writevalues.h"

#include "mapi/helper/guarded.h"
#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/parameters.h"

#include <array>

namespace outlook {

namespace {

using namespace mapi;
using syncmodel::CDateTime;
using syncmodel::CvProperty;

constexpr std::int16_t kFirstDisplayVersion = 1;
constexpr std::int16_t kLastDisplayVersion = 4;
const QString kMeetingSeparator = u"*~*~*~*~*~*~*~*~*~*"_qs;

enum MailProperty : int {
    kMailEntryId,
    kMailParent,
    kMailClass,
    kMailDisplayTo,
    kMailDisplayCc,
    kMailDisplayBcc,
    kMailSubject,
    kMailBody,
    kMailRtf,
    kMailRtfInSync,
    kMailDelivered,
    kMailCreated,
    kMailSubmitted,
    kMailSenderName,
    kMailSenderAddress,
    kMailSenderType,
    kMailReplyNames,
    kMailFlags,
    kMailHasAttachments,
    kMailImportance,
    kMailPriority,
    kMailSentMail,
};
constexpr std::array kMailTags{PR_ENTRYID,
                               PR_PARENT_ENTRYID,
                               PR_MESSAGE_CLASS,
                               PR_DISPLAY_TO,
                               PR_DISPLAY_CC,
                               PR_DISPLAY_BCC,
                               PR_SUBJECT,
                               PR_BODY,
                               PR_RTF_COMPRESSED,
                               PR_RTF_IN_SYNC,
                               PR_MESSAGE_DELIVERY_TIME,
                               PR_CREATION_TIME,
                               PR_CLIENT_SUBMIT_TIME,
                               PR_SENT_REPRESENTING_NAME,
                               PR_SENT_REPRESENTING_EMAIL_ADDRESS,
                               PR_SENDER_ADDRTYPE,
                               PR_REPLY_RECIPIENT_NAMES,
                               PR_MESSAGE_FLAGS,
                               PR_HASATTACH,
                               PR_IMPORTANCE,
                               PR_PRIORITY,
                               PR_SENTMAIL_ENTRYID};

enum OtherProperty : int {
    kOtherEntryId,
    kOtherParent,
    kOtherClass,
    kOtherSubject,
    kOtherDelivered,
    kOtherCreated,
    kOtherFlags,
    kOtherReceivedBy,
    kOtherSenderName,
    kOtherSenderAddress,
    kOtherSenderType,
    kOtherSentMail,
    kMeetingStart = kOtherSentMail,
    kMeetingEnd,
    kMeetingBody,
    kMeetingDisplayTo,
    kMeetingDisplayCc,
    kMeetingSentMail,
};
constexpr std::array kReportTags{PR_ENTRYID,
                                 PR_PARENT_ENTRYID,
                                 PR_MESSAGE_CLASS,
                                 PR_SUBJECT,
                                 PR_MESSAGE_DELIVERY_TIME,
                                 PR_CREATION_TIME,
                                 PR_MESSAGE_FLAGS,
                                 PR_RECEIVED_BY_NAME,
                                 PR_SENT_REPRESENTING_NAME,
                                 PR_SENT_REPRESENTING_EMAIL_ADDRESS,
                                 PR_SENDER_ADDRTYPE,
                                 PR_SENTMAIL_ENTRYID};
constexpr std::array kMeetingTags{PR_ENTRYID,
                                  PR_PARENT_ENTRYID,
                                  PR_MESSAGE_CLASS,
                                  PR_SUBJECT,
                                  PR_MESSAGE_DELIVERY_TIME,
                                  PR_CREATION_TIME,
                                  PR_MESSAGE_FLAGS,
                                  PR_RECEIVED_BY_NAME,
                                  PR_SENT_REPRESENTING_NAME,
                                  PR_SENT_REPRESENTING_EMAIL_ADDRESS,
                                  PR_SENDER_ADDRTYPE,
                                  PR_START_DATE,
                                  PR_END_DATE,
                                  PR_BODY,
                                  PR_DISPLAY_TO,
                                  PR_DISPLAY_CC,
                                  PR_SENTMAIL_ENTRYID};

template<std::size_t Count>
std::vector<ULONG> inForm(const std::array<ULONG, Count>& tags, bool unicode)
{
    std::vector<ULONG> form;
    for (ULONG tag : tags)
        form.push_back(PROP_TYPE(tag) == PT_UNICODE ? StringPropTag(unicode, tag) : tag);
    return form;
}

/// The read set of one message, with what the three read conversions share.
class Reader
{
public:
    Reader(IMessage* message, syncmodel::CEntry& entry, const EmailContext& context,
           const std::vector<ULONG>& tags)
        : m_message(message)
        , m_entry(entry)
        , m_context(context)
        , m_helper(*context.helper)
        , m_tags(tags)
    {
        m_result = m_helper.GetEntryProperties(
            message, reinterpret_cast<const SPropTagArray*>(list().data()), m_count, m_values);
        if (m_result == MAPI_W_ERRORS_RETURNED)
            m_result = S_FALSE;
        if (m_result >= 0 && (!m_values || m_count != tags.size()))
            m_result = m_result == S_OK ? E_FAIL : m_result;
    }
    ~Reader() { m_helper.FreeBuffer(m_values); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool isRead() const { return m_result >= 0 && m_values && m_count == m_tags.size(); }
    HRESULT result() const { return m_result; }
    const SPropValue* at(int index) const { return &m_values[index]; }

    QString text(int index)
    {
        QString value;
        if (m_helper.GetStringProperty(at(index), m_message, m_tags[std::size_t(index)], value)
            != S_OK)
            return {};
        return value;
    }
    bool hasText(int index) { return !text(index).isEmpty(); }

    void append(const QString& name, const QString& value)
    {
        m_entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
    }

    void uid(int index) { SetUidFromEntryId(m_helper, at(index), m_entry); }

    void subject(int index)
    {
        QString value;
        if (m_helper.GetStringProperty(at(index), m_message, m_tags[std::size_t(index)], value)
            == S_OK)
            append(u"SUBJECT"_qs, value);
    }

    void date(int delivered, int created)
    {
        FILETIME time{};
        if (m_helper.GetSysTimeValue(at(delivered), time) != S_OK
            && m_helper.GetSysTimeValue(at(created), time) != S_OK)
            return;
        CDateTime local;
        if (m_context.zones->UtcToLocal(dateOf(time), local, nullptr) >= 0 && local.IsValid())
            append(u"DATE"_qs, local.Format());
    }

    void status(int flags)
    {
        std::int32_t value = 0;
        m_helper.GetLongValue(at(flags), value);
        append(u"STATUS"_qs, value & MSGFLAG_READ ? u"READ"_qs : u"UNREAD"_qs);
    }

    void folder(int parent)
    {
        syncmodel::CByteStream id;
        std::uint16_t kind = 0;
        if (m_helper.GetBinaryValue(at(parent), id) != S_OK
            || m_helper.GetFolderKind(id, kind) != S_OK)
            return;
        const std::pair<std::uint16_t, const char16_t*> names[] = {
            {FolderKind::Inbox, u"<Inbox>"},
            {FolderKind::Outbox, u"<Outbox>"},
            {FolderKind::Drafts, u"<Draft>"},
            {FolderKind::SentItems, u"<Sent>"}};
        for (const auto& [bit, name] : names) {
            if (kind & bit) {
                append(u"FOLDER"_qs, QString::fromUtf16(name));
                return;
            }
        }
        append(u"FOLDER"_qs, QString());
    }

    void sender(int name, int address, int type)
    {
        const QString senderName = text(name);
        if (senderName.isEmpty())
            return;
        const QString senderAddress = text(address);
        const QString senderType = text(type);
        const bool differs = senderName.compare(senderAddress, Qt::CaseInsensitive) != 0;
        QString from;
        if (senderType.isEmpty() || senderType.compare(u"CCMAIL", Qt::CaseInsensitive) == 0
            || (senderType.compare(u"EX", Qt::CaseInsensitive) == 0 && differs)) {
            QString smtp;
            m_helper.ResolveSMTPAddress(&senderName, smtp);
            if (!smtp.isEmpty())
                from = u"%1 <%2>"_qs.arg(senderName, smtp);
        } else if (senderType.compare(u"SMTP", Qt::CaseInsensitive) == 0 && differs) {
            from = u"%1 <%2>"_qs.arg(senderName, senderAddress);
        }
        append(u"FROM"_qs, from.isEmpty() ? senderName : from);
    }

    void recipients(const QString& name, ULONG type)
    {
        QString list;
        m_helper.GetRecipients(m_message, type, list);
        if (!list.isEmpty())
            append(name, list);
    }

private:
    std::vector<ULONG> list() const
    {
        std::vector<ULONG> array{ULONG(m_tags.size())};
        array.insert(array.end(), m_tags.begin(), m_tags.end());
        return array;
    }

    IMessage* m_message;
    syncmodel::CEntry& m_entry;
    const EmailContext& m_context;
    CMapiHelper& m_helper;
    std::vector<ULONG> m_tags;
    HRESULT m_result = S_OK;
    ULONG m_count = 0;
    SPropValue* m_values = nullptr;
};

bool argumentsMissing(IMessage* message, syncmodel::CEntry* entry, const EmailContext& context)
{
    return !message || !entry || !context.helper || !context.zones;
}

QString priorityOf(const SPropValue* value, CMapiHelper& helper)
{
    std::int32_t importance = 1;
    if (helper.GetLongValue(value, importance) != S_OK)
        importance = 1;
    if (importance == 2)
        return u"1"_qs;
    if (importance == 0)
        return u"3"_qs;
    return u"2"_qs;
}

std::int32_t importanceOf(const QString& priority)
{
    if (priority == u"3")
        return 0;
    if (priority == u"1")
        return 2;
    return 1;
}

} // namespace

HRESULT LocalToVersitEmail(IMessage* message, syncmodel::CEntry* entry, const EmailContext& context)
{
    if (argumentsMissing(message, entry, context))
        return E_FAIL;
    CMapiHelper& helper = *context.helper;
    Reader reader(message, *entry, context, inForm(kMailTags, helper.IsUnicode()));
    if (!reader.isRead())
        return reader.result();
    reader.uid(kMailEntryId);
    reader.subject(kMailSubject);
    reader.date(kMailDelivered, kMailCreated);
    reader.status(kMailFlags);
    reader.folder(kMailParent);
    reader.append(u"PRIORITY"_qs, priorityOf(reader.at(kMailImportance), helper));
    reader.sender(kMailSenderName, kMailSenderAddress, kMailSenderType);
    const std::pair<int, std::pair<const char16_t*, ULONG>> lists[] = {
        {kMailDisplayTo, {u"TO", MAPI_TO}},
        {kMailDisplayCc, {u"CC", MAPI_CC}},
        {kMailDisplayBcc, {u"BCC", MAPI_BCC}}};
    for (const auto& [display, recipients] : lists) {
        if (reader.hasText(display))
            reader.recipients(QString::fromUtf16(recipients.first), recipients.second);
    }
    const QString body = reader.text(kMailBody);
    qsizetype bodyWritten = 0;
    if (body.size() <= context.bodyLimit) {
        reader.append(u"BODY"_qs, body);
        bodyWritten = body.size();
    }
    HRESULT result = reader.result();
    bool hasAttachments = false;
    helper.GetBooleanValue(reader.at(kMailHasAttachments), hasAttachments);
    if (context.excludeAttachments == 0 && hasAttachments) {
        ULONG size = 0;
        helper.GetAttachmentsSize(message, size);
        if (context.memoLimit != 0
            && qint64(context.memoLimit) < qint64(size) + qint64(bodyWritten))
            return kMessageOverMemoLimit;
        result = helper.ReadAttachments(message, &entry->GetData()->Properties());
        entry->GetData()->UpdateHash();
    }
    return result;
}

HRESULT LocalToVersitEmailReport(IMessage* message, syncmodel::CEntry* entry,
                                 const EmailContext& context)
{
    if (argumentsMissing(message, entry, context))
        return E_FAIL;
    CMapiHelper& helper = *context.helper;
    Reader reader(message, *entry, context, inForm(kReportTags, helper.IsUnicode()));
    if (!reader.isRead())
        return reader.result();
    reader.uid(kOtherEntryId);
    reader.subject(kOtherSubject);
    reader.date(kOtherDelivered, kOtherCreated);
    reader.status(kOtherFlags);
    reader.folder(kOtherParent);
    reader.sender(kOtherSenderName, kOtherSenderAddress, kOtherSenderType);
    if (reader.hasText(kOtherReceivedBy))
        reader.recipients(u"TO"_qs, MAPI_TO);
    QString report;
    const HRESULT result = helper.GetReportText(message, report);
    if (!report.isEmpty())
        reader.append(u"BODY"_qs, report);
    return result < 0 ? result : reader.result();
}

HRESULT LocalToVersitEmailMeetingRequest(IMessage* message, syncmodel::CEntry* entry,
                                         const EmailContext& context)
{
    if (argumentsMissing(message, entry, context))
        return E_FAIL;
    CMapiHelper& helper = *context.helper;
    Reader reader(message, *entry, context, inForm(kMeetingTags, helper.IsUnicode()));
    if (!reader.isRead())
        return reader.result();
    reader.uid(kOtherEntryId);
    reader.subject(kOtherSubject);
    reader.date(kOtherDelivered, kOtherCreated);
    reader.status(kOtherFlags);
    reader.folder(kOtherParent);
    reader.sender(kOtherSenderName, kOtherSenderAddress, kOtherSenderType);
    for (const auto& [index, name] :
         {std::pair{int(kMeetingDisplayTo), u"TO"}, std::pair{int(kMeetingDisplayCc), u"CC"}}) {
        const QString list = reader.text(index);
        if (!list.isEmpty())
            reader.append(QString::fromUtf16(name), list);
    }
    QString body;
    if (helper.GetStringProperty(reader.at(kMeetingBody), message,
                                 StringPropTag(helper.IsUnicode(), PR_BODY), body)
        == S_OK)
        reader.append(u"BODY"_qs, body.remove(kMeetingSeparator));
    return reader.result();
}

namespace {

/// FROM as the sender and the one it is sent for; an address without a name counts as SMTP.
void writeSender(ValueList& values, CMapiHelper& helper, const QString& value)
{
    const bool unicode = helper.IsUnicode();
    const auto text = [unicode](ULONG tag) { return StringPropTag(unicode, tag); };
    if (value.isEmpty()) {
        for (ULONG tag :
             {PR_SENT_REPRESENTING_NAME, PR_SENT_REPRESENTING_EMAIL_ADDRESS, PR_SENDER_ADDRTYPE})
            values.remove(text(tag));
        return;
    }
    QString senderName;
    QString address;
    bool smtp = syncmodel::SplitNameAndAddress(value, senderName, address);
    if (address.isEmpty() && !senderName.isEmpty()) {
        address = senderName;
        smtp = true;
    }
    smtp |= helper.IsImapFolder();
    const QString type = smtp ? u"SMTP"_qs : u"EX"_qs;
    values.setText(text(PR_SENDER_NAME), senderName);
    values.setText(text(PR_SENDER_ADDRTYPE), type);
    values.setText(text(PR_SENDER_EMAIL_ADDRESS), address);
    values.setText(text(PR_SENT_REPRESENTING_NAME), senderName);
    values.setText(text(PR_SENT_REPRESENTING_ADDRTYPE), type);
    values.setText(text(PR_SENT_REPRESENTING_EMAIL_ADDRESS), address);
    syncmodel::CByteStream oneOff;
    if (helper.CreateOneOffEmailEntryID(senderName, address, type, oneOff, unicode) >= 0
        && !oneOff.IsEmpty()) {
        values.setBinary(PR_SENDER_ENTRYID, oneOff.bytes());
        values.setBinary(PR_SENT_REPRESENTING_ENTRYID, oneOff.bytes());
    }
}

/// TO, CC or BCC in place of the message's recipients of that kind, and in its display text
/// where the Outlook version keeps one.
void writeRecipients(ValueList& values, CMapiHelper& helper, IMessage* message, const QString& name,
                     const QString& value, bool displays)
{
    const ULONG type = name == u"TO" ? MAPI_TO : name == u"CC" ? MAPI_CC : MAPI_BCC;
    const ULONG display = type == MAPI_TO   ? PR_DISPLAY_TO
                          : type == MAPI_CC ? PR_DISPLAY_CC
                                            : PR_DISPLAY_BCC;
    helper.RemoveRecipients(message, type);
    if (value.isEmpty()) {
        if (displays)
            values.remove(StringPropTag(helper.IsUnicode(), display));
        return;
    }
    helper.SetSpecificRecipients(message, type, value);
    if (displays)
        values.setText(StringPropTag(helper.IsUnicode(), display), value);
}

/// The message's flags with the read flag as `read`.
std::int32_t flagsWithReadState(CMapiHelper& helper, IMessage* message, bool read)
{
    ULONG tags[] = {1, PR_MESSAGE_FLAGS};
    ULONG count = 0;
    SPropValue* stored = nullptr;
    helper.GetEntryProperties(message, reinterpret_cast<SPropTagArray*>(tags), count, stored);
    std::int32_t flags = 0;
    helper.GetLongValue(stored, flags);
    helper.FreeBuffer(stored);
    return read ? flags | std::int32_t(MSGFLAG_READ) : flags & ~std::int32_t(MSGFLAG_READ);
}

} // namespace

HRESULT VersitToLocalEmail(IMessage* message, syncmodel::CEntry* entry, const EmailContext& context,
                           bool setSubmitTime, bool isNew)
{
    if (argumentsMissing(message, entry, context))
        return E_FAIL;
    CMapiHelper& helper = *context.helper;
    const bool unicode = helper.IsUnicode();
    const auto text = [unicode](ULONG tag) { return StringPropTag(unicode, tag); };
    const bool displays = context.outlookVersion >= kFirstDisplayVersion
                          && context.outlookVersion <= kLastDisplayVersion;
    ValueList values(helper);
    syncmodel::CvPropertyArray attachments;
    std::optional<bool> readState;
    bool marked = false;
    HRESULT result = S_OK;
    for (int index = 0; index < entry->GetData()->GetCount(); ++index) {
        const CvProperty& property = *entry->GetData()->GetAt(index);
        if (syncmodel::GetPositionIndex(property) != 1)
            continue;
        const QString& name = property.GetName();
        const QString& value = property.GetValue();
        if (name == u"SUBJECT") {
            if (value.isEmpty())
                values.remove(text(PR_SUBJECT));
            else
                values.setText(text(PR_SUBJECT), value);
        } else if (name == u"DATE") {
            if (value.isEmpty()) {
                values.remove(PR_MESSAGE_DELIVERY_TIME);
                continue;
            }
            const CDateTime local = parsedDate(value);
            CDateTime utc;
            if (IsValidOutlookDate(local) && context.zones->LocalToUtc(local, utc, nullptr) >= 0
                && values.setTime(PR_MESSAGE_DELIVERY_TIME, utc) && setSubmitTime)
                values.setTime(PR_CLIENT_SUBMIT_TIME, utc);
        } else if (name == u"STATUS") {
            if (value == u"READ")
                readState = true;
            else if (value == u"UNREAD")
                readState = false;
        } else if (name == u"PRIORITY") {
            values.setLong(PR_IMPORTANCE, importanceOf(value));
        } else if (name == u"FROM") {
            writeSender(values, helper, value);
        } else if (name == u"TO" || name == u"CC" || name == u"BCC") {
            writeRecipients(values, helper, message, name, value, displays);
            marked = true;
        } else if (name == u"BODY") {
            if (value.isEmpty()) {
                values.remove(text(PR_BODY));
                continue;
            }
            QString body = value;
            syncmodel::ReplaceLineSeparators(body);
            result = helper.SetStringProperty(message, text(PR_BODY), body);
            if (result >= 0) {
                marked = true;
                if (displays)
                    values.setBoolean(PR_RTF_IN_SYNC, false);
            }
        } else if (name == u"ATTACH" && context.excludeAttachments == 0) {
            attachments.Add(property.Clone());
        }
    }
    if (!attachments.IsEmpty()) {
        result = helper.WriteAttachments(message, &attachments);
        marked |= result >= 0;
    }
    if (readState && isNew)
        values.setLong(PR_MESSAGE_FLAGS, flagsWithReadState(helper, message, *readState));
    result = values.apply(message, isNew, marked);
    const HRESULT applied = result;
    if (marked)
        result = helper.SaveChanges(message, true);
    if (readState && !isNew && result >= 0 && applied >= 0)
        result = guarded([&] { return message->SetReadFlag(*readState ? 0 : CLEAR_READ_FLAG); });
    helper.FreeHeap();
    return result;
}

HRESULT SetEmailReadState(IMessage* message, syncmodel::CEntry* entry, const EmailContext& context,
                          bool writeFlags)
{
    if (argumentsMissing(message, entry, context))
        return E_FAIL;
    CMapiHelper& helper = *context.helper;
    HRESULT result = S_OK;
    for (int index = 0; index < entry->GetData()->GetCount(); ++index) {
        const CvProperty& property = *entry->GetData()->GetAt(index);
        if (property.GetName() != u"STATUS" || syncmodel::GetPositionIndex(property) != 1)
            continue;
        const bool read = property.GetValue() == u"READ";
        if (!read && property.GetValue() != u"UNREAD")
            continue;
        if (!writeFlags) {
            result = guarded([&] { return message->SetReadFlag(read ? 0 : CLEAR_READ_FLAG); });
            continue;
        }
        ValueList values(helper);
        values.setLong(PR_MESSAGE_FLAGS, flagsWithReadState(helper, message, read));
        bool marked = false;
        result = values.apply(message, false, marked);
        if (marked)
            result = helper.SaveChanges(message, true);
    }
    helper.FreeHeap();
    return result;
}

} // namespace outlook
