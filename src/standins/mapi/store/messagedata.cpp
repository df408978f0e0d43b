/*
 * Turns a message into the JSON text of its file and back. Writing builds the content object, adds
 * the format mark and then a checksum over both; reading takes the checksum out again, so that it
 * is computed over the same content. Attachments can hold whole messages, so the functions for
 * messages and attachments call each other in both directions. A malformed part makes the whole
 * read fail, while a wrong checksum is only reported.
 */
#include "messagedata.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace mapistore {

namespace {

// decodeMessageFile accepts no other mark, so changing this text makes the files already written
// unreadable.
const QString kFormat = u"message 1"_qs;

QJsonObject jsonOfAttachment(const Attachment& attachment)
{
    QJsonObject object{{u"number"_qs, qint64(attachment.number)},
                       {u"properties"_qs, attachment.properties.toJson()}};
    if (attachment.embedded)
        object.insert(u"message"_qs, messageToJson(*attachment.embedded));
    return object;
}

// Accepts whole numbers from 0 to 0xFFFFFFFF. The range is tested first because converting a
// double too large for qint64 is undefined; 1.5 then fails because it becomes 1 and no longer
// equals itself.
std::optional<ULONG> numberOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > 0xFFFFFFFF || number != double(qint64(number)))
        return std::nullopt;
    return ULONG(number);
}

// Declared ahead because attachmentOfJson and messageOfJson call each other.
std::optional<MessageData> messageOfJson(const QJsonObject& object, int depth);

std::optional<Attachment> attachmentOfJson(const QJsonValue& value, int depth)
{
    const QJsonObject object = value.toObject();
    const std::optional<ULONG> number = numberOf(object.value(u"number"));
    std::optional<PropertyBag> bag = PropertyBag::fromJson(object.value(u"properties").toObject());
    // A value that is not an object was read as an empty one above, so the lookups did no harm and
    // the test can wait until here.
    if (!value.isObject() || !number || !bag)
        return std::nullopt;
    Attachment attachment{*number, std::move(*bag), nullptr};
    if (object.contains(u"message")) {
        // The outermost message has depth 0 and each embedded one a depth one higher. An
        // attachment at depth 8 may not hold a further message, which bounds the recursion
        // whatever the file contains.
        if (depth >= kMaxEmbeddingDepth || !object.value(u"message").isObject())
            return std::nullopt;
        std::optional<MessageData> embedded =
            messageOfJson(object.value(u"message").toObject(), depth + 1);
        if (!embedded)
            return std::nullopt;
        attachment.embedded = std::make_shared<MessageData>(std::move(*embedded));
    }
    return attachment;
}

std::optional<MessageData> messageOfJson(const QJsonObject& object, int depth)
{
    MessageData message;
    std::optional<PropertyBag> bag = PropertyBag::fromJson(object.value(u"properties").toObject());
    if (!bag)
        return std::nullopt;
    message.properties = std::move(*bag);
    // A missing list, or one that is not an array, reads as empty. A single bad entry, however,
    // rejects the whole message, so no recipient or attachment is dropped silently.
    for (const QJsonValue& value : object.value(u"recipients").toArray()) {
        const QJsonObject row = value.toObject();
        const std::optional<ULONG> rowId = numberOf(row.value(u"row"));
        std::optional<PropertyBag> properties =
            PropertyBag::fromJson(row.value(u"properties").toObject());
        if (!rowId || !properties)
            return std::nullopt;
        message.recipients.push_back({*rowId, std::move(*properties)});
    }
    for (const QJsonValue& value : object.value(u"attachments").toArray()) {
        std::optional<Attachment> attachment = attachmentOfJson(value, depth);
        if (!attachment)
            return std::nullopt;
        message.attachments.push_back(std::move(*attachment));
    }
    return message;
}

// Hashes the compact form, so indentation and line breaks in the file do not count, and
// QJsonObject keeps its keys sorted, so their order does not either. The first 32 of the 64 hex
// digits are kept.
QString checksumOf(const QJsonObject& content)
{
    const QByteArray compact = QJsonDocument(content).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(
        QCryptographicHash::hash(compact, QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

QJsonObject messageToJson(const MessageData& message)
{
    QJsonArray recipients;
    for (const Recipient& recipient : message.recipients)
        recipients.append(QJsonObject{{u"row"_qs, qint64(recipient.rowId)},
                                      {u"properties"_qs, recipient.properties.toJson()}});
    QJsonArray attachments;
    for (const Attachment& attachment : message.attachments)
        attachments.append(jsonOfAttachment(attachment));
    return {{u"properties"_qs, message.properties.toJson()},
            {u"recipients"_qs, recipients},
            {u"attachments"_qs, attachments}};
}

// One above the highest row in use, and 1 for an empty list. Rows 1 and 4 give 5; the gap is not
// filled.
ULONG MessageData::nextRowId() const
{
    ULONG next = 1;
    for (const Recipient& recipient : recipients)
        next = std::max(next, recipient.rowId + 1);
    return next;
}

// Counts like nextRowId but starts at 0: with attachments 0 and 2 the next number is 3.
ULONG MessageData::nextAttachmentNumber() const
{
    ULONG next = 0;
    for (const Attachment& attachment : attachments)
        next = std::max(next, attachment.number + 1);
    return next;
}

// The pointer leads into the vector, so adding or removing attachments can make it invalid. Null
// when no attachment has the number.
Attachment* MessageData::findAttachment(ULONG number)
{
    for (Attachment& attachment : attachments) {
        if (attachment.number == number)
            return &attachment;
    }
    return nullptr;
}

MessageData MessageData::deepCopy() const
{
    // The plain copy still shares embedded messages through their pointers; the loop gives each a
    // copy of its own, down through all levels.
    MessageData copy = *this;
    for (Attachment& attachment : copy.attachments) {
        if (attachment.embedded)
            attachment.embedded = std::make_shared<MessageData>(attachment.embedded->deepCopy());
    }
    return copy;
}

QByteArray encodeMessageFile(const MessageData& message)
{
    QJsonObject content = messageToJson(message);
    content.insert(u"format"_qs, kFormat);
    // The checksum goes into a second object, so it is computed over content that does not contain
    // it.
    QJsonObject file = content;
    file.insert(u"checksum"_qs, checksumOf(content));
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

std::optional<DecodedMessage> decodeMessageFile(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject content = document.object();
    if (content.value(u"format").toString() != kFormat)
        return std::nullopt;
    // take() also removes the checksum from the content, which must happen before the content is
    // hashed below.
    const QString checksum = content.take(u"checksum").toString();
    std::optional<MessageData> message = messageOfJson(content, 0);
    if (!message)
        return std::nullopt;
    // A mismatch does not reject the file: the message is returned with the flag set, and the
    // caller decides what to do.
    return DecodedMessage{std::move(*message), checksum != checksumOf(content)};
}

} // namespace mapistore
