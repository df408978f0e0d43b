/*
 * Turns a filed e-mail into RFC 822 text and back, and puts that text into an OMA DS e-mail object
 * or takes it out again. On the way out, writeEmailObject wraps what writeMessage builds. On the
 * way in, readEmailObject unwraps the object and calls readMessage, which splits headers from body
 * with readPart and leaves the body to readParts, where readPart runs again on each piece of a
 * multipart. The folder and the read state travel in two headers of their own, and a read element
 * in the object overrides the header.
 */
#include "virtualphone/syncml/client/mail.h"

#include "phone/api/conversions.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace virtualphone::syncml {
namespace {

// Only writing uses this; readParts takes the boundary from the Content-Type header.
constexpr char kBoundary[] = "kavrel-part-boundary";
// The longest line of encoded text that MIME allows, without its line break.
constexpr qsizetype kBase64Line = 76;

/// RFC 2047 for a header that is not plain ASCII.
QByteArray headerText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Control characters count as not plain, so a subject with a line break is encoded and cannot
    // begin a header line of its own. "Café" becomes "=?UTF-8?B?Q2Fmw6k=?=".
    const bool isPlain =
        std::ranges::all_of(bytes, [](char byte) { return byte >= ' ' && byte <= '~'; });
    return isPlain ? bytes : "=?UTF-8?B?" + bytes.toBase64() + "?=";
}

QString decodeHeader(const QByteArray& value)
{
    static const QRegularExpression encoded(u"=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="_qs);
    // The blanks between two encoded words, as a fold leaves them, are no part of the text.
    static const QRegularExpression betweenWords(u"(\\?=)\\s+(=\\?)"_qs);
    QString text = QString::fromUtf8(value).replace(betweenWords, u"\\1\\2"_qs);
    QRegularExpressionMatch match;
    // The text is matched afresh after each replacement, since the decoded word differs in length
    // and shifts all positions behind it.
    while ((match = encoded.match(text)).hasMatch()) {
        const QByteArray payload = match.captured(3).toLatin1();
        QByteArray bytes;
        // The Q form is percent-encoding with "=" as its sign and "_" for a blank. The blanks are
        // put in before decoding, so that an encoded underscore survives: "a_b=5Fc" gives "a b_c".
        if (match.captured(2).compare(u"B", Qt::CaseInsensitive) == 0)
            bytes = QByteArray::fromBase64(payload);
        else
            bytes = QByteArray::fromPercentEncoding(QByteArray(payload).replace('_', ' '), '=');
        text.replace(match.capturedStart(), match.capturedLength(), QString::fromUtf8(bytes));
    }
    return text.trimmed();
}

QByteArray base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    // Each line ends in CRLF, the last one too: 100 bytes encode to 136 characters, a line of 76
    // and one of 60. Empty data gives no line at all.
    for (qsizetype start = 0; start < encoded.size(); start += kBase64Line)
        lines += encoded.mid(start, kBase64Line) + "\r\n";
    return lines;
}

QByteArray withCrLf(const QString& text)
{
    QString copy = text;
    // Existing CRLFs are first reduced to "\n"; otherwise the second step would turn them into
    // "\r\r\n".
    copy.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\n', u"\r\n"_qs);
    return copy.toUtf8();
}

QByteArray folderWord(std::uint32_t folder)
{
    // The lower case does no harm on the way back, as readMessage compares folder names in any
    // case.
    return emailFolderName(folder).toLower().toLatin1();
}

QByteArray dateText(const Date& date)
{
    // An e-mail without a date goes out with the moment of writing, so it reads back with a date.
    const QDateTime moment =
        date.isEmpty() ? QDateTime::currentDateTimeUtc() : phone::fromDateRecord(date);
    return moment.toString(Qt::RFC2822Date).toLatin1();
}

// A header block and what follows it, for a whole message or one piece of a multipart. The body is
// still in its transfer encoding, with "\n" as its line end.
struct Part
{
    QMap<QByteArray, QByteArray> headers; ///< By name in lower case.
    QByteArray body;
};

/// Splits off the header block, with its folded lines joined.
Part readPart(QByteArrayView text)
{
    QByteArray normal = text.toByteArray();
    // With one kind of line end a single search finds the blank line, and decodedBody and
    // readParts can rely on "\n" as well.
    normal.replace("\r\n", "\n");
    qsizetype end = normal.indexOf("\n\n");
    Part part;
    // Without a blank line the whole text counts as headers and the body is empty.
    const QByteArray head = end < 0 ? normal : normal.first(end);
    part.body = end < 0 ? QByteArray() : normal.sliced(end + 2);
    // Outlives each round of the loop, so that a folded line can be added to the header before it:
    // "Subject: a" followed by " b" gives "a b".
    QByteArray name;
    for (const QByteArray& line : head.split('\n')) {
        if ((line.startsWith(' ') || line.startsWith('\t')) && !name.isEmpty()) {
            part.headers[name] += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        name = line.first(colon).trimmed().toLower();
        // Only the first colon separates, so a time such as 10:30 stays whole. A header that comes
        // twice keeps its last value.
        part.headers[name] = line.sliced(colon + 1).trimmed();
    }
    return part;
}

QByteArray parameterOf(const QByteArray& header, const QByteArray& name)
{
    static const QRegularExpression parameter(
        u";\\s*([A-Za-z-]+)\\s*=\\s*(\"([^\"]*)\"|[^;\\s]*)"_qs);
    // Group 3 is the text between quotes and is null for an unquoted value, which group 2 then
    // holds. A quoted value may therefore contain blanks and semicolons.
    for (const QRegularExpressionMatch& match : parameter.globalMatch(QString::fromUtf8(header))) {
        if (match.captured(1).compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
            return (match.captured(3).isNull() ? match.captured(2) : match.captured(3)).toUtf8();
    }
    return {};
}

QByteArray decodedBody(const Part& part)
{
    const QByteArray encoding = part.headers.value("content-transfer-encoding").toLower();
    if (encoding == "base64")
        return QByteArray::fromBase64(QByteArray(part.body).replace('\n', ""));
    // Soft line breaks go first, since "=" before a line end is no escape: "na=C3=AF=\nve" becomes
    // "naïve". Any encoding not named here leaves the bytes as they are.
    if (encoding == "quoted-printable")
        return QByteArray::fromPercentEncoding(QByteArray(part.body).replace("=\n", ""), '=');
    return part.body;
}

void readParts(const Part& whole, FiledEmail& mail)
{
    // Without a boundary the message is a single text, and its whole body is the e-mail's body.
    const QByteArray boundary = parameterOf(whole.headers.value("content-type"), "boundary");
    if (boundary.isEmpty()) {
        mail.email.body = QString::fromUtf8(decodedBody(whole)).trimmed();
        return;
    }
    const QByteArrayList pieces = whole.body.split('\n');
    QByteArray current;
    bool isInside = false;
    // Files the piece gathered so far. Before the first boundary there is none, so the preamble of
    // a multipart is passed over.
    const auto finish = [&] {
        if (!isInside)
            return;
        const Part part = readPart(current);
        const QByteArray disposition = part.headers.value("content-disposition");
        QByteArray name = parameterOf(disposition, "filename");
        if (name.isEmpty())
            name = parameterOf(part.headers.value("content-type"), "name");
        // The first part without a name becomes the body. A later nameless one, such as the HTML
        // form of the same text, is kept as an attachment with an empty name.
        if (name.isEmpty() && mail.email.body.isEmpty())
            mail.email.body = QString::fromUtf8(decodedBody(part)).trimmed();
        else
            mail.email.attachments.push_back({decodeHeader(name),
                                              QString::fromUtf8(part.headers.value("content-type"))
                                                  .section(u';', 0, 0)
                                                  .trimmed(),
                                              decodedBody(part)});
        current.clear();
    };
    for (const QByteArray& line : pieces) {
        if (line.trimmed() == "--" + boundary || line.trimmed() == "--" + boundary + "--") {
            // Must come before isInside changes, because finish reads it to tell whether a part
            // was open. After the closing boundary isInside is false, and the lines that follow
            // are ignored.
            finish();
            isInside = line.trimmed() == "--" + boundary;
            continue;
        }
        if (isInside)
            current += line + '\n';
    }
}

QStringList addresses(const QByteArray& header)
{
    QStringList list;
    for (const QString& entry : decodeHeader(header).split(u',', Qt::SkipEmptyParts))
        list.append(entry.trimmed());
    return list;
}

} // namespace

QByteArray writeMessage(const FiledEmail& mail)
{
    const Email& email = mail.email;
    QByteArray text = "From: " + headerText(email.from) + "\r\n";
    text += "To: " + headerText(email.to.join(u", ")) + "\r\n";
    if (!email.cc.isEmpty())
        text += "Cc: " + headerText(email.cc.join(u", ")) + "\r\n";
    text += "Subject: " + headerText(email.subject) + "\r\n";
    text += "Date: " + dateText(email.date) + "\r\n";
    text += "X-Sync-Parent-Folder: " + folderWord(mail.folder) + "\r\n";
    text += QByteArray("X-Sync-Message-Read: ") + (email.isRead ? "true" : "false") + "\r\n";
    text += "MIME-Version: 1.0\r\n";
    // Describes the text in both layouts: as headers of the message itself when there are no
    // attachments, else as headers of the first part.
    const QByteArray plain = "Content-Type: text/plain; charset=UTF-8\r\n"
                             "Content-Transfer-Encoding: 8bit\r\n";
    // The empty line ends the header block. The line break added after the body is trimmed off
    // again by readParts.
    if (email.attachments.empty())
        return text + plain + "\r\n" + withCrLf(email.body) + "\r\n";

    text += "Content-Type: multipart/mixed; boundary=\"" + QByteArray(kBoundary) + "\"\r\n\r\n";
    text += "--" + QByteArray(kBoundary) + "\r\n" + plain + "\r\n" + withCrLf(email.body) + "\r\n";
    for (const Attachment& attachment : email.attachments) {
        // An encoded name is undone by decodeHeader when readParts files the attachment.
        const QByteArray name = headerText(attachment.name);
        text += "--" + QByteArray(kBoundary) + "\r\nContent-Type: " + attachment.mimeType.toLatin1()
                + "; name=\"" + name
                + "\"\r\nContent-Transfer-Encoding: base64\r\n"
                  "Content-Disposition: attachment; filename=\""
                + name + "\"\r\n\r\n" + base64Lines(attachment.data);
    }
    return text + "--" + QByteArray(kBoundary) + "--\r\n";
}

std::optional<FiledEmail> readMessage(QByteArrayView text)
{
    const Part whole = readPart(text);
    if (whole.headers.isEmpty())
        return std::nullopt;
    FiledEmail mail;
    mail.email.from = decodeHeader(whole.headers.value("from"));
    mail.email.to = addresses(whole.headers.value("to"));
    mail.email.cc = addresses(whole.headers.value("cc"));
    mail.email.subject = decodeHeader(whole.headers.value("subject"));
    const QDateTime date =
        QDateTime::fromString(QString::fromLatin1(whole.headers.value("date")), Qt::RFC2822Date);
    // A missing or unreadable date leaves the record as it was initialised.
    if (date.isValid())
        mail.email.date = phone::toDateRecord(date.toUTC());
    mail.email.isRead = whole.headers.value("x-sync-message-read").trimmed().toLower() == "true";
    const QString folder =
        QString::fromLatin1(whole.headers.value("x-sync-parent-folder")).trimmed();
    // A missing or unknown folder name matches none of these, and the mail stays in the inbox, the
    // initial value of FiledEmail.
    for (const std::uint32_t id : {kEmailInbox, kEmailOutbox, kEmailDraft, kEmailSent}) {
        if (emailFolderName(id).compare(folder, Qt::CaseInsensitive) == 0)
            mail.folder = id;
    }
    readParts(whole, mail);
    return mail;
}

QByteArray writeEmailObject(const FiledEmail& mail)
{
    // A "]]>" in the message would end the CDATA section early, so it is divided between two
    // sections, which an XML reader joins again. The modified time is that of writing, not the
    // date of the e-mail.
    return QByteArray("<Email><read>") + (mail.email.isRead ? "true" : "false")
           + "</read><modified>"
           + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1()
           + "</modified><emailitem><![CDATA["
           + writeMessage(mail).replace("]]>", "]]]]><![CDATA[>") + "]]></emailitem></Email>";
}

std::optional<FiledEmail> readEmailObject(QByteArrayView data)
{
    // An object begins with "<" after any blanks; everything else is read as a bare message.
    if (!data.trimmed().startsWith("<"))
        return readMessage(data);
    QXmlStreamReader reader(data.toByteArray());
    // Stays unset without a read element, so that the message's own header then decides.
    std::optional<bool> isRead;
    QString item;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"read")
            isRead = reader.readElementText().trimmed() == u"true";
        else if (reader.name() == u"emailitem")
            item = reader.readElementText();
    }
    // An object without a message gives nothing here; stateOfEmailObject reads that kind.
    if (reader.hasError() || item.isEmpty())
        return std::nullopt;
    std::optional<FiledEmail> mail = readMessage(item.toUtf8());
    if (mail && isRead)
        mail->email.isRead = *isRead;
    return mail;
}

} // namespace virtualphone::syncml
