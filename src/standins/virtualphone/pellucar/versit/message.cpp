/*
 * Converts between a vMessage tree and the phone's message. Reading collects the cards beside and
 * inside the nested envelopes, goes down to the innermost envelope for the body, takes a leading
 * date line off it and decodes the rest. The numbers and the date in the program's own properties
 * win over what the standard properties and the body say. Writing puts the cards outside the
 * envelope for a received message and inside it for another, which is where reading looks for
 * senders and recipients.
 */
#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/lines.h"
#include "virtualphone/pellucar/versit/times.h"

namespace virtualphone::versit {
namespace {

using namespace phone;

// The standard's properties cannot say all that a phone knows of a message; ours do.
constexpr char kTypeProperty[] = "X-KAVREL-TYPE";
constexpr char kStatusProperty[] = "X-KAVREL-STATUS";
constexpr char kDateProperty[] = "X-KAVREL-DATE";

constexpr char kDateHeader[] = "Date";
constexpr char kTextHeader[] = "Subject";

// The fallback serves only for a property that is absent: one that is there without a readable
// number gives 0.
std::uint32_t numberOr(const Component& message, const char* name, std::uint32_t fallback)
{
    return message.property(name) ? message.text(name).trimmed().toUInt() : fallback;
}

// A message without a box counts as received; a box other than INBOX, such as "SENTBOX", makes it
// outgoing.
std::uint32_t typeOf(const Component& message)
{
    const QString box = message.text("X-IRMC-BOX").trimmed().toUpper();
    return numberOr(message, kTypeProperty,
                    box.isEmpty() || box == u"INBOX" ? kMessageReceived : kMessageOutgoing);
}

std::uint32_t statusOf(const Component& message)
{
    // Matching the beginning takes both "DRAFT" and "DRAFTS"; a draft stays one even when it is
    // marked unread.
    const bool isDraft = message.text("X-IRMC-BOX").toUpper().startsWith(u"DRAFT");
    const bool isUnread = message.text("X-IRMC-STATUS").trimmed().toUpper() == u"UNREAD";
    return numberOr(message, kStatusProperty,
                    isDraft    ? kMessageDraft
                    : isUnread ? kMessageUnread
                               : kMessageRead);
}

void addAddresses(const Component& holder, std::vector<MessageAddress>& addresses)
{
    for (const Component& card : holder.children) {
        if (const QString number = card.text("TEL"); card.name == "VCARD" && !number.isEmpty())
            addresses.push_back({number});
    }
}

/// Takes the body's "Date:" line, if it begins with one.
QDateTime takeDate(QByteArrayList& lines)
{
    // For a body without lines, value(0) is an empty line, which parse refuses for want of a
    // colon.
    const std::optional<Property> header = Property::parse(lines.value(0));
    if (!header || header->name != QByteArray(kDateHeader).toUpper())
        return {};
    const QString text = header->text().trimmed();
    QDateTime date = parseTime(text);
    // These formats are tried in turn only while no date has been found: "5.3.2009 7:04:00" fits
    // the first, "2009/3/5 7:04:00" the second.
    for (const QStringView format : {u"d.M.yyyy H:mm:ss"_qs, u"yyyy/M/d H:mm:ss"_qs}) {
        if (!date.isValid())
            date = QDateTime::fromString(text, format);
    }
    // A line whose date cannot be read stays in the body, so that its words are not lost.
    if (date.isValid())
        lines.removeFirst();
    return date;
}

/// A body is either one encoded header, or the lines of the text as they stand.
QString bodyText(const QByteArrayList& lines)
{
    const QByteArray body = lines.join('\n');
    // Quoted-printable text breaks a long line after "=". Those breaks are taken out of a copy, so
    // that a plain text with a line ending in "=" keeps it.
    const std::optional<Property> header = Property::parse(QByteArray(body).replace("=\n", ""));
    const bool isEncoded =
        header && header->name == QByteArray(kTextHeader).toUpper() && header->isQuotedPrintable();
    // A text that merely begins with "Subject:" is not quoted-printable and stays whole, that word
    // included.
    return isEncoded ? header->text() : decodeUnmarked(body);
}

QByteArray addressCards(const Message& message)
{
    QByteArray cards;
    for (const MessageAddress& address : message.addresses) {
        cards += plainLine("BEGIN", "VCARD") + plainLine("VERSION", "2.1") + plainLine("N", {})
                 + asciiLine("TEL", address.address) + plainLine("END", "VCARD");
    }
    return cards;
}

QByteArray headerLines(const Message& message)
{
    // The type is asked first: a received message goes to INBOX even if its status says draft.
    const char* box = message.type() == kMessageReceived  ? "INBOX"
                      : message.status() == kMessageDraft ? "DRAFTS"
                                                          : "SENTBOX";
    // Box and status word are coarse, so the exact numbers follow them; typeOf and statusOf prefer
    // those when the message is read again.
    QByteArray lines =
        plainLine("VERSION", "1.1") + plainLine("X-IRMC-BOX", box)
        + plainLine("X-IRMC-STATUS", message.status() == kMessageUnread ? "UNREAD" : "READ")
        + plainLine(kTypeProperty, QByteArray::number(message.type()))
        + plainLine(kStatusProperty, QByteArray::number(message.status()));
    return message.date.isEmpty() ? lines : lines + plainLine(kDateProperty, utcText(message.date));
}

} // namespace

std::optional<Message> readMessage(const Component& envelope)
{
    // The sender's card lies in the message, those of the recipients in the envelopes inside it.
    std::vector<MessageAddress> senders;
    std::vector<MessageAddress> recipients;
    addAddresses(envelope, senders);
    const Component* innermost = &envelope;
    // Each level adds its cards behind those of the level around it, and the last envelope reached
    // is the one that must hold the body.
    while (const Component* inner = innermost->child("VENV")) {
        addAddresses(*inner, recipients);
        innermost = inner;
    }
    const Component* body = innermost->child("VBODY");
    if (!body)
        return std::nullopt;

    QByteArrayList lines = body->bodyLines;
    const QDateTime bodyDate = takeDate(lines);
    const QDateTime ownDate = parseTime(envelope.text(kDateProperty));
    Message message = Message::fromText(bodyText(lines), typeOf(envelope), statusOf(envelope));
    message.date = toUtcRecord(ownDate.isValid() ? ownDate : bodyDate);
    // Each kind of message falls back on the other group when its own is empty: a received one
    // whose only card lies in the envelope still gets that address.
    const bool prefersSenders =
        message.type() == kMessageReceived ? !senders.empty() : recipients.empty();
    message.addresses = prefersSenders ? senders : recipients;
    return message;
}

QByteArray writeMessage(const Message& message)
{
    const bool isReceived = message.type() == kMessageReceived;
    const QByteArray cards = addressCards(message);
    // The text leaves as a quoted-printable Subject, the one header that bodyText decodes instead
    // of taking it as text.
    return plainLine("BEGIN", "VMSG") + headerLines(message) + (isReceived ? cards : QByteArray())
           + plainLine("BEGIN", "VENV") + (isReceived ? QByteArray() : cards)
           + plainLine("BEGIN", "VBODY") + quotedPrintableLine(kTextHeader, message.text())
           + plainLine("END", "VBODY") + plainLine("END", "VENV") + plainLine("END", "VMSG");
}

} // namespace virtualphone::versit
