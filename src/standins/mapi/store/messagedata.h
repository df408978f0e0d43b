#pragma once

// One message of the store as its file holds it: the property bag, the recipient rows and the
// attachments, each attachment with its bytes in its bag or an embedded message.

#include "propertybag.h"

#include <QByteArray>
#include <QJsonObject>

#include <memory>
#include <optional>
#include <vector>

namespace mapistore {

struct Recipient
{
    ULONG rowId = 0;
    PropertyBag properties;
    friend bool operator==(const Recipient&, const Recipient&) = default;
};

struct MessageData;

struct Attachment
{
    ULONG number = 0;
    PropertyBag properties;
    /// An embedded message (PR_ATTACH_DATA_OBJ); null otherwise.
    std::shared_ptr<MessageData> embedded;
};

struct MessageData
{
    PropertyBag properties;
    std::vector<Recipient> recipients;
    std::vector<Attachment> attachments;

    ULONG nextRowId() const;
    ULONG nextAttachmentNumber() const;
    Attachment* findAttachment(ULONG number);
    /// A copy that shares nothing with this one.
    MessageData deepCopy() const;
};

/// Embedded messages nest at most this deep in a file.
inline constexpr int kMaxEmbeddingDepth = 8;

/// The message as JSON: its properties, recipient rows and attachments.
QJsonObject messageToJson(const MessageData& message);

/// The file's text: JSON, with a checksum over the content that the store wrote.
QByteArray encodeMessageFile(const MessageData& message);

struct DecodedMessage
{
    MessageData message;
    /// The checksum does not match: someone else changed the file since the store wrote it.
    bool editedElsewhere = false;
};

/// None for bytes that are not a message file.
std::optional<DecodedMessage> decodeMessageFile(const QByteArray& bytes);

} // namespace mapistore
