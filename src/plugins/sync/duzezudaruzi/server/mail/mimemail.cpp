#include "sync/duzezudaruzi/server/mail/mimemail.h"

#include "sync/duzezudaruzi/server/mail/headertext.h"
#include "sync/duzezudaruzi/server/mail/maildate.h"

#include "syncml/objects/metaobject.h"

#include "syncmodel/vobject/binaryvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/propertylist.h"
#include "syncmodel/vobject/stream.h"
#include "syncmodel/vobject/valuetext.h"

#include "platform/codepage.h"
#include "platform/storage/memorystream.h"

#include <QRandomGenerator>

namespace duzezudaruzi {

using syncmodel::CEntry;
using syncmodel::CvData;
using syncmodel::CvProperty;
using syncmodel::CvPropertyArray;

namespace {

const QString kCrLf = u"\r\n"_qs;
const QString kUtf8Parameter = u"CHARSET=UTF-8"_qs;
const QString kQuotedPrintableParameter = u"QUOTED-PRINTABLE"_qs;

struct FolderName
{
    const char16_t* record;
    const char16_t* header;
};

constexpr FolderName kFolders[] = {
    {u"<Inbox>", u"INBOX"},
    {u"<Outbox>", u"OUTBOX"},
    {u"<Draft>", u"DRAFT"},
    {u"<Sent>", u"SENT"},
};

/// The headers of a message or part, in order, each name and value trimmed.
struct HeaderLine
{
    QString name;
    QString value;
};

QList<HeaderLine> splitHeaderLines(const QString& block)
{
    QList<HeaderLine> lines;
    QString current;
    auto finish = [&] {
        const qsizetype colon = current.indexOf(u':');
        if (colon > 0) {
            const QString name = current.left(colon).trimmed();
            if (!name.isEmpty())
                lines.append({name, current.mid(colon + 1).trimmed()});
        }
        current.clear();
    };
    qsizetype position = 0;
    while (position <= block.size()) {
        qsizetype end = block.indexOf(kCrLf, position);
        if (end < 0)
            end = block.size();
        const QString line = block.mid(position, end - position);
        const bool continuation = !line.isEmpty() && (line.at(0) == u' ' || line.at(0) == u'\t');
        if (continuation && position > 0)
            current += kCrLf + line;
        else {
            finish();
            current = line;
        }
        position = end + 2;
    }
    finish();
    return lines;
}

/// Header block and body, split at the first empty line.
std::pair<QString, QString> splitAtEmptyLine(const QString& text)
{
    const qsizetype separator = text.indexOf(u"\r\n\r\n");
    if (separator < 0)
        return {text, QString()};
    return {text.left(separator), text.mid(separator + 4)};
}

bool is(const QString& name, const char16_t* literal)
{
    return name.compare(QString::fromUtf16(literal), Qt::CaseInsensitive) == 0;
}

/// The text between the double quote after `key` and the next double quote; empty when unquoted.
QString quotedParameter(const QString& value, const QString& key, qsizetype from = 0)
{
    const qsizetype at = value.indexOf(key, from, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype open = at + key.size();
    if (open >= value.size() || value.at(open) != u'"')
        return {};
    const qsizetype close = value.indexOf(u'"', open + 1);
    return close < 0 ? QString() : value.mid(open + 1, close - open - 1);
}

QString multipartBoundary(const QString& contentType)
{
    const qsizetype multipart = contentType.indexOf(u"multipart/mixed", 0, Qt::CaseInsensitive);
    return multipart < 0 ? QString() : quotedParameter(contentType, u"boundary="_qs, multipart);
}

/// The value of a Content-Type parameter, without the quotes that may surround it.
QString contentTypeParameter(const QString& contentType, const QString& name)
{
    for (const QString& parameter : contentType.split(u';').mid(1)) {
        const qsizetype equals = parameter.indexOf(u'=');
        if (equals < 0 || parameter.left(equals).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QString value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

bool isUtf8Text(const QString& contentType)
{
    return contentType.contains(u"text/plain", Qt::CaseInsensitive)
           && contentTypeParameter(contentType, u"charset"_qs)
                      .compare(u"UTF-8", Qt::CaseInsensitive)
                  == 0;
}

MimeTextCoding::Transfer transferOf(const QString& value)
{
    const QString upper = value.toUpper();
    if (upper == u"QUOTED-PRINTABLE")
        return MimeTextCoding::Transfer::QuotedPrintable;
    if (upper == u"BASE64")
        return MimeTextCoding::Transfer::Base64;
    return MimeTextCoding::Transfer::Plain;
}

/// The text of a body as its coding says: the transfer encoding undone, the bytes read as UTF-8
/// or in the system code page.
QString decodeBodyText(const QString& text, const MimeTextCoding& coding)
{
    const QByteArray raw = platform::toSystemCodePage(text);
    QByteArray bytes;
    switch (coding.transfer) {
    case MimeTextCoding::Transfer::Base64:
        bytes = QByteArray::fromBase64(raw);
        break;
    case MimeTextCoding::Transfer::QuotedPrintable:
        bytes = DecodeQuotedPrintable(raw);
        break;
    case MimeTextCoding::Transfer::Plain:
        bytes = raw;
        break;
    }
    return coding.utf8 ? QString::fromUtf8(bytes) : platform::fromSystemCodePage(bytes);
}

/// A sender ends every line of a message, the last one too; that closing line end is no part of
/// the text it was given, and a body that ends with a line end of its own keeps that one.
QString withoutClosingLineEnd(const QString& text)
{
    if (text.endsWith(kCrLf))
        return text.chopped(kCrLf.size());
    if (text.endsWith(u'\n'))
        return text.chopped(1);
    return text;
}

QString trimTrailingDashesAndSpace(QString text)
{
    while (!text.isEmpty() && text.back() == u'-')
        text.chop(1);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QString attachmentParameters(const QString& fileName)
{
    QString parameters;
    syncmodel::BuildAttachmentNameParameter(parameters, fileName, u"VALUE=BINARY2"_qs,
                                            &kUtf8Parameter);
    return parameters;
}

/// What the parts of one multipart body give: its text and the parameters of its last text part.
struct PartsText
{
    QString text;
    QString parameters;
};

void addAttachment(const QList<HeaderLine>& headers, const QString& body,
                   CvPropertyArray& properties)
{
    QString fileName;
    bool base64 = false;
    for (const HeaderLine& header : headers) {
        if (is(header.name, u"Content-Disposition"))
            fileName = DecodeHeaderText(quotedParameter(header.value, u"filename="_qs), false);
        else if (is(header.name, u"Content-Transfer-Encoding") && header.value.contains(u"base64"))
            base64 = true;
    }
    QString content = body;
    while (!content.isEmpty() && content.front().isSpace())
        content.remove(0, 1);
    content = trimTrailingDashesAndSpace(content);
    const QString parameters = attachmentParameters(fileName);
    if (!base64) {
        properties.Add(std::make_unique<CvProperty>(u"ATTACH"_qs, parameters, content));
        return;
    }
    if (content.isEmpty())
        return;
    const QByteArray bytes = QByteArray::fromBase64(platform::toSystemCodePage(content));
    if (bytes.isEmpty())
        return;
    properties.Add(std::make_unique<CvProperty>(u"ATTACH"_qs, parameters,
                                                syncmodel::MakeBinaryValue(fileName, bytes)));
}

/// One part between two boundaries. Answers false for an attachment or a nested multipart body,
/// which go into the properties themselves.
bool readPart(const QString& part, CvPropertyArray& properties, PartsText& parts)
{
    const auto [block, body] = splitAtEmptyLine(part);
    const QList<HeaderLine> headers = splitHeaderLines(block);
    MimeTextCoding coding;
    QString parameters;
    for (const HeaderLine& header : headers) {
        if (is(header.name, u"Content-Type")) {
            if (isUtf8Text(header.value)) {
                coding.utf8 = true;
                syncmodel::AddParameter(parameters, kUtf8Parameter);
            }
            const QString nested = multipartBoundary(header.value);
            if (!nested.isEmpty()) {
                ParseMimeParts(body, nested, properties, {});
                return false;
            }
        } else if (is(header.name, u"Content-Transfer-Encoding")) {
            coding.transfer = transferOf(header.value);
            if (coding.transfer == MimeTextCoding::Transfer::QuotedPrintable)
                syncmodel::AddParameter(parameters, kQuotedPrintableParameter);
        } else if (is(header.name, u"Content-Disposition")
                   && header.value.contains(u"attachment", Qt::CaseInsensitive)) {
            addAttachment(headers, body, properties);
            return false;
        }
    }
    parts.text += decodeBodyText(trimTrailingDashesAndSpace(body), coding);
    parts.parameters = parameters;
    return true;
}

void appendProperty(CvData& data, const QString& name, const QString& value,
                    const QString& parameters = {})
{
    data.AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

QString folderOfHeader(const QString& value)
{
    for (const FolderName& folder : kFolders) {
        if (value.compare(QString::fromUtf16(folder.header), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(folder.record);
    }
    return {};
}

QString headerOfFolder(const QString& value)
{
    for (const FolderName& folder : kFolders) {
        if (value == QString::fromUtf16(folder.record))
            return QString::fromUtf16(folder.header).toLower();
    }
    return {};
}

QString priorityOfHeader(const QString& value)
{
    if (value.contains(u'1') || value.contains(u'2'))
        return u"1"_qs;
    if (value.contains(u'3'))
        return u"2"_qs;
    if (value.contains(u'4') || value.contains(u'5'))
        return u"3"_qs;
    return u"2"_qs;
}

/// What the headers of a received message say of its body.
struct MessageHeaders
{
    QString boundary;
    QString parameters;
    MimeTextCoding coding;
};

void readMessageHeader(const HeaderLine& header, CvData& data, MessageHeaders& message,
                       const MailReadOptions& options)
{
    const bool keep = options.keepBlankAfterFold;
    if (is(header.name, u"From")) {
        appendProperty(data, u"FROM"_qs, DecodeHeaderText(header.value, keep));
    } else if (is(header.name, u"To") || is(header.name, u"cc") || is(header.name, u"bcc")) {
        QString list = DecodeHeaderText(header.value, keep);
        NormaliseAddressList(list, options.unescapeAddresses);
        appendProperty(data, header.name.toUpper(), list);
    } else if (is(header.name, u"Subject")) {
        appendProperty(data, u"SUBJECT"_qs, DecodeHeaderText(header.value, keep));
    } else if (is(header.name, u"Date")) {
        const QString date = ParseMailDate(header.value);
        if (!date.isEmpty())
            appendProperty(data, u"DATE"_qs, date);
    } else if (is(header.name, u"X-Priority")) {
        appendProperty(data, u"PRIORITY"_qs, priorityOfHeader(header.value));
    } else if (is(header.name, u"Content-Type")) {
        message.boundary = multipartBoundary(header.value);
        if (message.boundary.isEmpty() && isUtf8Text(header.value)) {
            message.coding.utf8 = true;
            syncmodel::AddParameter(message.parameters, kUtf8Parameter);
        }
    } else if (is(header.name, u"Content-Transfer-Encoding")) {
        message.coding.transfer = transferOf(header.value);
        if (message.coding.transfer == MimeTextCoding::Transfer::QuotedPrintable)
            syncmodel::AddParameter(message.parameters, kQuotedPrintableParameter);
    } else if (options.syncHeaders && is(header.name, u"X-Sync-Parent-Folder")) {
        const QString folder = folderOfHeader(DecodeHeaderText(header.value, keep).trimmed());
        if (!folder.isEmpty())
            appendProperty(data, u"FOLDER"_qs, folder);
    } else if (options.syncHeaders && is(header.name, u"X-Sync-Message-Read")) {
        const QString read = DecodeHeaderText(header.value, keep).trimmed();
        if (read.compare(u"true", Qt::CaseInsensitive) == 0)
            appendProperty(data, u"STATUS"_qs, u"READ"_qs);
        else if (read.compare(u"false", Qt::CaseInsensitive) == 0)
            appendProperty(data, u"STATUS"_qs, u"UNREAD"_qs);
    }
}

bool hasOnlyBlanksAndTabs(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

void takeBodyProperties(CvPropertyArray& parts, CvData& data, const QString& messageParameters)
{
    while (!parts.IsEmpty()) {
        std::unique_ptr<CvProperty> property = parts.TakeAt(0);
        if (property->GetName() == u"BODY") {
            if (hasOnlyBlanksAndTabs(property->GetValue()))
                continue;
            QString parameters = property->GetParameters();
            for (const QString& parameter : messageParameters.split(u';', Qt::SkipEmptyParts))
                syncmodel::AddParameter(parameters, parameter);
            property->SetParameters(parameters);
        }
        data.AddProperty(std::move(property));
    }
}

/// The body as quoted-printable UTF-8, folded, as the record writer writes a value.
QString quotedPrintableBody(const QString& body)
{
    auto memory = platform::createMemoryStream();
    syncmodel::CvStream writer(memory.get());
    writer.SetOption(syncmodel::VSF_DECODE_QP | syncmodel::VSF_FOLD_QP, true);
    syncmodel::CvWriteRequest request;
    request.text = &body;
    request.quotedPrintable = true;
    request.utf8 = true;
    writer.WriteValue(request);
    memory->seek(0, platform::SeekOrigin::Start);
    QByteArray bytes;
    char buffer[4096];
    std::uint32_t got = 0;
    while (memory->read(buffer, sizeof buffer, &got) >= 0 && got > 0)
        bytes.append(buffer, got);
    return QString::fromLatin1(bytes);
}

QString makeBoundary()
{
    auto draw = [] { return QRandomGenerator::global()->bounded(32768u); };
    auto hex = [](std::uint32_t value) {
        return QString::number(value, 16).toUpper().rightJustified(8, u'0');
    };
    const std::uint32_t first = draw();
    const std::uint32_t second = draw();
    return u"Quenlo2-"_qs + hex(first) + hex(second);
}

QString textPart(const CvProperty* body)
{
    QString text = u"Content-Type: text/plain; charset=UTF-8\r\n"
                   "Content-Disposition: inline\r\n"
                   "Content-Transfer-Encoding: quoted-printable\r\n\r\n"_qs;
    if (body)
        text += quotedPrintableBody(body->GetValue());
    return text;
}

QString attachmentPart(const CvProperty& attach)
{
    const syncmodel::BinaryValueParts parts = syncmodel::SplitBinaryValue(attach.GetValue());
    const QByteArray bytes = syncmodel::BinaryValueBytes(attach.GetValue());
    const QString dispositionStart = u"Content-Disposition: attachment; filename=\""_qs;
    QString text = u"Content-Type: application/octet-stream\r\n"_qs + dispositionStart
                   + EncodeHeaderText(parts.text, int(dispositionStart.size()) + 3, false)
                   + u"\"\r\n"_qs + u"Content-Transfer-Encoding: base64\r\n"_qs;
    QString encoded;
    const QString base64 = QString::fromLatin1(bytes.toBase64());
    for (qsizetype i = 0; i < base64.size(); i += 76)
        encoded += kCrLf + base64.mid(i, 76);
    return text + (encoded.isEmpty() ? kCrLf : encoded);
}

/// What the walk over a record's properties collects for its message.
struct MessageParts
{
    QString headers;
    bool hasFrom = false;
    const CvProperty* body = nullptr;
    QList<const CvProperty*> attachments;
};

void writeRecordProperty(const CvProperty& property, MessageParts& message, QString* readState,
                         const MailWriteOptions& options)
{
    const QString& name = property.GetName();
    const QString& value = property.GetValue();
    const bool fold = options.foldAtBlanks;
    if (name == u"FROM") {
        message.headers += FormatSenderHeader(u"From"_qs, value, fold);
        message.hasFrom = true;
    } else if (name == u"TO" || name == u"CC" || name == u"BCC") {
        const QString header = name == u"TO" ? u"To"_qs : name.toLower();
        message.headers += FormatAddressHeader(header, value, options.escapeAddresses);
    } else if (name == u"SUBJECT") {
        message.headers += FormatHeader(u"Subject"_qs, value, fold);
    } else if (name == u"DATE") {
        const QString date = FormatMailDate(value);
        if (date.isEmpty())
            return;
        message.headers += FormatHeader(u"Date"_qs, date, fold);
        if (options.syncHeaders)
            message.headers += FormatHeader(u"X-Sync-Last-Modified"_qs, value, fold);
    } else if (name == u"STATUS" && (value == u"READ" || value == u"UNREAD")) {
        if (options.syncHeaders)
            message.headers += FormatHeader(u"X-Sync-Message-Read"_qs,
                                            value == u"READ" ? u"true"_qs : u"false"_qs, fold);
        else if (readState)
            *readState = value.toLower();
    } else if (name == u"PRIORITY") {
        const int priority = value.toInt();
        if (priority == 1)
            message.headers += FormatHeader(u"X-Priority"_qs, u"1 (Highest)"_qs, fold);
        else if (priority == 3)
            message.headers += FormatHeader(u"X-Priority"_qs, u"5 (Lowest)"_qs, fold);
    } else if (name == u"BODY") {
        if (!message.body)
            message.body = &property;
    } else if (name == u"ATTACH") {
        message.attachments.append(&property);
    } else if (name == u"FOLDER" && options.syncHeaders) {
        const QString folder = headerOfFolder(value);
        if (!folder.isEmpty())
            message.headers += FormatHeader(u"X-Sync-Parent-Folder"_qs, folder, fold);
    }
}

std::unique_ptr<CEntry> newMailEntry(std::int16_t kind)
{
    auto entry = std::make_unique<CEntry>(std::int16_t(kind & 0xFF), kMailDataType);
    entry->SetData(std::make_unique<CvData>(kMailDataType));
    return entry;
}

/// A record of the same kind with a copy of the source's identifier and properties.
std::unique_ptr<CEntry> copyMailEntry(const CEntry& source)
{
    const CvData* data = source.GetData();
    if (!data || data->GetCount() == 0 || source.GetType() != kMailDataType)
        return nullptr;
    auto copy = newMailEntry(source.GetAction());
    const CvProperty* uid = source.GetUid();
    copy->SetUid(std::make_unique<CvProperty>(
        uid && !uid->GetName().isEmpty() ? uid->GetName() : u"UID"_qs,
        uid ? uid->GetParameters() : QString(), uid ? uid->GetValue() : QString()));
    for (const auto& property : data->Properties())
        copy->GetData()->AddProperty(property->Clone());
    return copy;
}

} // namespace

QString MailEntryToMime(const CEntry& entry, QString* readState, const MailWriteOptions& options)
{
    if (!entry.GetData() || entry.GetData()->GetCount() == 0)
        return {};
    CvData normalised(entry.GetData()->GetType());
    for (const auto& property : entry.GetData()->Properties())
        normalised.AddProperty(property->Clone());
    syncmodel::TidyPropertyList(normalised);

    MessageParts message;
    for (const auto& property : normalised.Properties())
        writeRecordProperty(*property, message, readState, options);

    QString text =
        message.hasFrom ? QString() : FormatHeader(u"From"_qs, QString(), options.foldAtBlanks);
    text += message.headers;
    text += u"X-Mailer: Quenlo2\r\nMIME-Version: 1.0\r\nContent-Language: i-default\r\n"_qs;
    if (message.attachments.isEmpty())
        return text + textPart(message.body);

    const QString boundary = makeBoundary();
    text += u"Content-Type: multipart/mixed;\r\n  boundary=\""_qs + boundary + u"\"\r\n\r\n"_qs;
    text += u"This is a MIME Message\r\n\r\n--"_qs;
    for (const CvProperty* attach : message.attachments)
        text += boundary + kCrLf + attachmentPart(*attach) + u"\r\n\r\n--"_qs;
    text += boundary + kCrLf + textPart(message.body) + u"\r\n--"_qs + boundary + u"--"_qs;
    return text;
}

std::unique_ptr<CEntry> MimeToMailEntry(QByteArrayView messageBytes,
                                        const syncml::CSMLMetaObject* meta, std::int16_t kind,
                                        const MailReadOptions& options)
{
    const QString message = platform::fromSystemCodePage(messageBytes);
    if (message.isEmpty())
        return nullptr;
    const auto [block, body] = splitAtEmptyLine(message);
    auto entry = newMailEntry(kind);
    CvData& data = *entry->GetData();

    MessageHeaders headers;
    for (const HeaderLine& header : splitHeaderLines(block))
        readMessageHeader(header, data, headers, options);
    if (!options.syncHeaders && meta) {
        const QString mark = meta->GetMark().toUpper();
        if (mark == u"READ" || mark == u"UNREAD")
            appendProperty(data, u"STATUS"_qs, mark);
    }

    CvPropertyArray parts;
    ParseMimeParts(body, headers.boundary, parts, headers.coding);
    if (parts.IsEmpty())
        return nullptr;
    takeBodyProperties(parts, data, headers.parameters);
    return entry;
}

void ParseMimeParts(const QString& text, const QString& boundary, CvPropertyArray& properties,
                    const MimeTextCoding& coding)
{
    if (text.isEmpty())
        return;
    if (boundary.isEmpty()) {
        properties.Add(std::make_unique<CvProperty>(
            u"BODY"_qs, QString(), decodeBodyText(withoutClosingLineEnd(text), coding)));
        return;
    }
    PartsText parts;
    qsizetype at = text.indexOf(boundary);
    while (at >= 0) {
        const qsizetype start = at + boundary.size() + 1;
        const qsizetype next = text.indexOf(boundary, start);
        if (next < 0)
            break;
        readPart(text.mid(start, next - start), properties, parts);
        at = next;
    }
    if (!parts.text.isEmpty())
        properties.Add(std::make_unique<CvProperty>(u"BODY"_qs, parts.parameters, parts.text));
}

void NormaliseAddressList(QString& text, bool unescape)
{
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            quoted = !quoted;
            out += c;
        } else if (!quoted && c == u',') {
            out += u';';
        } else if (quoted && unescape && c == u'\\') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\\') {
                out += c;
                ++i;
                continue;
            }
            if (i + 1 < text.size()) {
                out += text.at(++i);
                if (text.at(i) == u'"')
                    continue;
            }
        } else {
            out += c;
        }
    }
    text = out;
}

std::unique_ptr<CEntry> CopyMailEntryForWrite(const CEntry& source, const MailCopyOptions& options)
{
    std::unique_ptr<CEntry> copy = copyMailEntry(source);
    if (!copy)
        return nullptr;
    if (!options.tidyFlag)
        syncmodel::TidyPropertyList(*copy->GetData());
    if (copy->GetData()->GetCount() == 0)
        return nullptr;
    return copy;
}

std::unique_ptr<CEntry> CopyMailEntryForUpdate(CEntry& source, const MailCopyOptions& options)
{
    std::unique_ptr<CEntry> copy = copyMailEntry(source);
    if (!copy)
        return nullptr;
    CvProperty* folder = source.GetData()->Find(u"FOLDER"_qs);
    CvProperty* original = source.GetData()->Find(u"X-VOSSA-ORIG-FOLDER"_qs);
    if (folder && original) {
        if (folder->GetValue() != original->GetValue()
            || folder->GetParameters() != original->GetParameters()) {
            original->SetParameters(folder->GetParameters());
            original->SetValue(folder->GetValue());
        }
    } else if (folder && options.keepOriginalFolder) {
        copy->GetData()->AddProperty(std::make_unique<CvProperty>(
            u"X-VOSSA-ORIG-FOLDER"_qs, folder->GetParameters(), folder->GetValue()));
    }
    if (options.tidyFlag)
        syncmodel::TidyPropertyList(*copy->GetData());
    return copy;
}

} // namespace duzezudaruzi
