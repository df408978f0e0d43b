/*
 * Reads a server's request for a session, in binary form or as a SyncML message, into one
 * Notification. readNotification picks the form from the two bytes after the digest and passes the
 * package to the matching reader. The binary reader takes its fields in strict order through one
 * Cursor, while the other walks the decoded element tree. Both leave out stores that the phone
 * does not know, and the result counts only if a server and at least one store remain.
 */
#include "virtualphone/syncml/client/notification.h"

#include "virtualphone/syncml/codec/codec.h"

namespace virtualphone::syncml {
namespace {

constexpr qsizetype kDigestLength = 16;
constexpr qsizetype kHeaderLength = 7; ///< Version, modes, future use and session after the digest.
// The binary header holds the version in tenths, so 12 is 1.2.
constexpr std::uint32_t kVersion12 = 12;

bool isServerAlert(int code)
{
    return code >= 206 && code <= 210;
}

/// Reads forward through the bytes; every step fails once they run out.
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes)
        : m_bytes(bytes)
    {}

    bool take(qsizetype length, QByteArrayView& taken)
    {
        // Compares with what is left, so a failed step moves nothing. The views handed out point
        // into the package, which must outlive them.
        if (length > m_bytes.size() - m_position)
            return false;
        taken = m_bytes.sliced(m_position, length);
        m_position += length;
        return true;
    }

    bool byte(std::uint8_t& value)
    {
        QByteArrayView taken;
        if (!take(1, taken))
            return false;
        value = std::uint8_t(taken[0]);
        return true;
    }

    bool isAtEnd() const { return m_position == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
};

std::optional<AlertedStore> readBinaryAlert(Cursor& cursor)
{
    std::uint8_t type = 0;
    QByteArrayView contentType;
    std::uint8_t length = 0;
    QByteArrayView uri;
    // The order of these calls is the order of the fields, and the first that runs short ends the
    // reading.
    if (!cursor.byte(type) || !cursor.take(3, contentType) || !cursor.byte(length)
        || !cursor.take(length, uri))
        return std::nullopt;
    // Three bytes, highest first: 0x00, 0x03, 0x03 give 0x303. The casts keep a byte above 0x7F
    // from being extended as a negative char.
    const std::uint32_t content = std::uint8_t(contentType[0]) << 16
                                  | std::uint8_t(contentType[1]) << 8
                                  | std::uint8_t(contentType[2]);
    // The upper four bits hold the code's distance from 200: 0x60 gives 206, while 0xF0 gives 215,
    // which is refused.
    const int code = 200 + (type >> 4);
    if (!isServerAlert(code))
        return std::nullopt;
    // The server's name for the store decides; the content type helps only when that name is
    // unknown. If both fail, the store is null and readBinary skips the entry.
    const Store* byUri = findStore(uri);
    const Store* store = byUri ? byUri : storeOfContentType(content);
    return AlertedStore{store, code, uri.toByteArray()};
}

std::optional<Notification> readBinary(QByteArrayView package)
{
    Cursor cursor(package);
    QByteArrayView digest;
    QByteArrayView header;
    std::uint8_t serverLength = 0;
    QByteArrayView server;
    std::uint8_t count = 0;
    if (!cursor.take(kDigestLength, digest) || !cursor.take(kHeaderLength, header)
        || !cursor.byte(serverLength) || !cursor.take(serverLength, server) || !cursor.byte(count))
        return std::nullopt;
    // The version takes ten bits, all of the first byte and the top two of the second: 0x03 and
    // 0x18 give 12.
    const std::uint32_t version = std::uint8_t(header[0]) << 2 | std::uint8_t(header[1]) >> 6;
    if (version != kVersion12)
        return std::nullopt;

    Notification notification{.version = Version::V12, .server = server.toByteArray()};
    // The number of alerts is in the upper four bits, so 0x20 announces two. One malformed alert
    // rejects the whole package, since the start of the next would be unknown.
    for (int index = 0; index < count >> 4; ++index) {
        const auto alert = readBinaryAlert(cursor);
        if (!alert)
            return std::nullopt;
        if (alert->store)
            notification.stores.push_back(*alert);
    }
    // Bytes left over mean that the package does not have the layout its counts describe.
    if (!cursor.isAtEnd())
        return std::nullopt;
    return notification;
}

std::optional<Notification> readMessage(QByteArrayView package)
{
    Encoding encoding = Encoding::Xml;
    const std::optional<Element> message = decode(package, &encoding);
    if (!message || message->name != "SyncML")
        return std::nullopt;
    const Element* header = message->find("SyncHdr");
    const Element* body = message->find("SyncBody");
    if (!header || !body)
        return std::nullopt;
    Notification notification{
        .version = header->textAt("VerDTD") == "1.2" ? Version::V12 : Version::V11,
        .encoding = encoding,
        .server = header->textAt("Source/LocURI"),
        .sessionId = header->textAt("SessionID"),
    };
    for (const Element* alert : body->all("Alert")) {
        // Data that is no number gives 0, which isServerAlert refuses below.
        const int code = alert->textAt("Data").toInt();
        for (const Element* item : alert->all("Item")) {
            const QByteArray serverUri = item->textAt("Source/LocURI");
            // The phone's own name for the store comes first, and the server's name serves when
            // that is missing or unknown.
            const Store* store = storeOfLocalUri(item->textAt("Target/LocURI"));
            if (!store)
                store = findStore(serverUri);
            if (isServerAlert(code) && store)
                notification.stores.push_back({store, code, serverUri});
        }
    }
    return notification;
}

} // namespace

std::optional<Notification> readNotification(QByteArrayView package)
{
    // The size is checked first so that both bytes exist. They begin the binary header, and
    // readBinary finds version 1.2 in them.
    const bool isBinary = package.size() > kDigestLength + 2 && package[kDigestLength] == '\x03'
                          && package[kDigestLength + 1] == '\x18';
    std::optional<Notification> notification =
        isBinary ? readBinary(package) : readMessage(package);
    if (!notification || notification->server.isEmpty() || notification->stores.empty())
        return std::nullopt;
    return notification;
}

} // namespace virtualphone::syncml
