#include "harvane/dialogs/sms/textmessage.h"

#include "harvane/dialogs/sms/smsdialog.h"

#include "phone/api/contacts.h"
#include "phone/api/messages.h"
#include "phone/contentconnection.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <vector>

namespace harvane {

namespace {

struct Limits
{
    int single;
    int part;
};

constexpr Limits kSevenBit{160, 153};
constexpr Limits kUnicode{70, 67};

/// Letters of the 7-bit alphabet above U+0080, besides the euro sign.
constexpr std::array<char16_t, 67> kSevenBitLetters{
    u'\u00C5', u'\u00E5', u'\u00C4', u'\u00E4', u'\u00C0', u'\u00E0', u'\u00C1', u'\u00E1',
    u'\u00C3', u'\u00E3', u'\u00E2', u'\u00C6', u'\u00E6', u'\u00C7', u'\u00E7', u'\u00C9',
    u'\u00E9', u'\u00C8', u'\u00E8', u'\u00CB', u'\u00EB', u'\u00CA', u'\u00EA', u'\u00D0',
    u'\u00F0', u'\u00CC', u'\u00EC', u'\u00CD', u'\u00ED', u'\u00CE', u'\u00EE', u'\u00CF',
    u'\u00EF', u'\u00A3', u'\u00D6', u'\u00F6', u'\u00D8', u'\u00F8', u'\u00D2', u'\u00F2',
    u'\u00D3', u'\u00F3', u'\u00D4', u'\u00F4', u'\u00D5', u'\u00F5', u'\u00D1', u'\u00F1',
    u'\u00DF', u'\u0024', u'\u00D9', u'\u00F9', u'\u00DA', u'\u00FA', u'\u00DB', u'\u00FB',
    u'\u00DC', u'\u00FC', u'\u00DD', u'\u00FD', u'\u00DE', u'\u00FE', u'\u00A4', u'\u00A7',
    u'\u00A1', u'\u00A5', u'\u003F'};
constexpr char16_t kEuro = u'\u20AC';
constexpr char16_t kLastPlainCode = u'\u0080';

bool isSevenBit(QChar character)
{
    const char16_t code = character.unicode();
    return code <= kLastPlainCode || code == kEuro
           || std::find(kSevenBitLetters.begin(), kSevenBitLetters.end(), code)
                  != kSevenBitLetters.end();
}

/// A text message, as the phone's outbox takes it, from the send's own copy of the text.
phone::CA_DATA_MSG outboxMessage(const std::u16string& text)
{
    phone::CA_DATA_MSG message;
    message.info = phone::messageInfo(phone::kContentText | phone::kEncodingUnicode,
                                      phone::kMessageRead, phone::kMessageOutgoing);
    message.dataLength = std::uint32_t(text.size() * sizeof(char16_t));
    message.data = reinterpret_cast<const std::uint8_t*>(text.data());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    message.date.year = std::uint16_t(now.date().year());
    message.date.month = std::uint8_t(now.date().month());
    message.date.day = std::uint8_t(now.date().day());
    message.date.hour = std::uint8_t(now.time().hour());
    message.date.minute = std::uint8_t(now.time().minute());
    return message;
}

/// Writes every copy, each to its own number, on one operation; the first failure ends it.
phone::Code writeCopies(const phone::ContentOperation& operation, phone::CA_DATA_MSG message,
                        const QStringList& numbers)
{
    phone::CA_ITEM_ID outbox;
    outbox.folderId = phone::kFolderOutbox;
    for (const QString& number : numbers) {
        const std::u16string address = number.toStdU16String();
        phone::MessageAddressRecord record;
        record.address = address.c_str();
        message.addressCount = 1;
        message.addresses = &record;
        if (const phone::Code code = operation.write(outbox, message); phone::failed(code))
            return code;
    }
    return phone::SARV_OK;
}

/// The commit's first failure; a commit that names no written item failed as well.
phone::Code commitCopies(const phone::ContentOperation& operation)
{
    const phone::CommitResult committed = operation.commit();
    if (phone::failed(committed.code))
        return committed.code;
    if (committed.items.empty())
        return phone::ESARV_UNKNOWN_ERROR;
    return committed.firstFailure();
}

QString fieldText(const phone::CA_FIELD_RECORD& field)
{
    return field.value.text ? QString::fromUtf16(field.value.text) : QString();
}

/// The contact's name: the whole name where the phone has one, else its parts with one blank
/// between each two, in the phone's order.
QString contactName(const phone::CA_DATA_CONTACT& contact)
{
    QStringList parts;
    for (int index = 0; index < contact.personalCount && contact.personalFields; ++index) {
        const phone::CA_FIELD_RECORD& field = contact.personalFields[index];
        const QString text = fieldText(field).trimmed();
        if (field.subType == phone::field::kName)
            return text;
        const bool namePart = field.subType == phone::field::kFirstName
                              || field.subType == phone::field::kMiddleName
                              || field.subType == phone::field::kLastName;
        if (namePart && !text.isEmpty())
            parts.append(text);
    }
    return parts.join(u' ');
}

} // namespace

MessageCoding messageCoding(const QString& text)
{
    return std::all_of(text.begin(), text.end(), isSevenBit) ? MessageCoding::SevenBit
                                                             : MessageCoding::Unicode;
}

MessageCount countMessage(const QString& text)
{
    const QString trimmed = text.trimmed();
    const int length = int(trimmed.size());
    const Limits limits = messageCoding(trimmed) == MessageCoding::SevenBit ? kSevenBit : kUnicode;

    MessageCount count;
    count.parts = length <= limits.single ? 1 : (length + limits.part - 1) / limits.part;
    count.charsLeft =
        count.parts == 1 ? limits.single - length : count.parts * limits.part - length;
    return count;
}

QString recipientNumber(const QString& entry)
{
    const qsizetype close = entry.lastIndexOf(u'>');
    const qsizetype open = entry.lastIndexOf(u'<');
    if (open >= 0 && close >= 0 && open < close)
        return entry.mid(open + 1, close - open - 1).trimmed();
    return entry.trimmed();
}

QStringList recipientNumbers(const QString& recipientText)
{
    QStringList numbers;
    for (const QString& entry : recipientText.split(u';', Qt::SkipEmptyParts)) {
        const QString number = recipientNumber(entry);
        if (!number.isEmpty())
            numbers.append(number);
    }
    return numbers;
}

phone::Code QellSMSDialog::sendToPhone(const QString& serial, const QStringList& numbers,
                                       const QString& text)
{
    if (numbers.isEmpty())
        return phone::ESARV_INVALID_PARAMETER;
    const auto connection = phone::ContentConnection::open(serial, phone::Target::TextMessages);
    if (!connection)
        return connection.error();
    if (const auto folders = connection->rootFolder(); !folders)
        return folders.error();
    const auto operation = connection->begin();
    if (!operation)
        return operation.error();

    const std::u16string body = text.toStdU16String();
    const phone::Code written = writeCopies(*operation, outboxMessage(body), numbers);
    if (phone::failed(written))
        return written;
    return commitCopies(*operation);
}

QStringList contactEntries(const phone::CA_DATA_CONTACT& contact,
                           const std::function<QString(const QString&)>& shortenName)
{
    QString name = contactName(contact);
    name.remove(u';');
    const QString shown = shortenName(name);

    QStringList entries;
    for (int index = 0; index < contact.numberCount && contact.numberFields; ++index) {
        const phone::CA_FIELD_RECORD& field = contact.numberFields[index];
        if (!field.value.text)
            continue;
        const QString number = QString::fromUtf16(field.value.text);
        if (!number.isEmpty())
            entries.append(shown + u" <"_qs + number + u'>');
    }
    return entries;
}

} // namespace harvane
