#include "tessaly/model/csv/csvutils.h"

#include "corbane/csv/csvline.h"
#include "phone/api/messages.h"
#include "tessaly/model/messages/messagesbc.h"
#include "tessaly/model/messages/messagesms.h"
#include "tessaly/model/mms/messagemms.h"
#include "tessaly/model/mms/messageslide.h"
#include "tessaly/model/utils/errors.h"
#include "tessaly/model/utils/windowsutils.h"

#include <QFile>
#include <QTextStream>

#include <memory>

namespace {

const QString kDateFormat = u"yyyy.MM.dd HH:mm"_qs;
constexpr int kMinimumFields = 6;

/// The fields by their place in a text message's record; a multimedia message's has no direction.
enum Field {
    FieldKind,
    FieldDirection,
    FieldSender,
    FieldTo,
    FieldCc,
    FieldDate,
    FieldSubject,
    FieldBody
};

QChar& separatorChar()
{
    static QChar separator = CWindowsUtils::GetListSeparator();
    return separator;
}

QString quoted(const QString& text)
{
    return u'"' + CCSVUtils::EscapeQuotes(text) + u'"';
}

QString kindWord(int kind)
{
    switch (kind) {
    case AMessage::KindMultimedia:
        return u"mms"_qs;
    case AMessage::KindBusinessCard:
        return u"sbc"_qs;
    default:
        return u"sms"_qs;
    }
}

AMessage* messageOfKind(const QString& word)
{
    if (word.compare(u"sms", Qt::CaseInsensitive) == 0)
        return new CMessageSMS;
    if (word.compare(u"mms", Qt::CaseInsensitive) == 0)
        return new CMessageMMS;
    if (word.compare(u"sbc", Qt::CaseInsensitive) == 0)
        return new CMessageSBC;
    return nullptr;
}

void addRecipients(AMessage* message, int list, const QString& field)
{
    for (const QString& address : field.split(CCSVUtils::Separator(), Qt::SkipEmptyParts))
        message->AddRecipient(list, address);
}

/// Reads one logical record: a line, and the lines after it while a quote is open.
/// False when the file ends inside quotes.
bool readRecord(QTextStream& stream, QString& record)
{
    record = stream.readLine();
    while (corbane::hasOpenQuote(record)) {
        if (stream.atEnd())
            return false;
        record += u'\n' + stream.readLine();
    }
    return true;
}

} // namespace

QChar CCSVUtils::Separator()
{
    return separatorChar();
}

void CCSVUtils::SetSeparator(QChar separator)
{
    separatorChar() = separator;
}

QString CCSVUtils::EscapeQuotes(const QString& text)
{
    return corbane::escapeCsvQuotes(text);
}

QString CCSVUtils::GetAddress(const CContactInfo& record)
{
    return record.GetNumber();
}

QString CCSVUtils::JoinAddresses(const QList<CContactInfo>& records, QChar separator)
{
    if (separator.isNull())
        return {};
    QStringList addresses;
    for (const CContactInfo& record : records)
        addresses.append(GetAddress(record));
    return addresses.join(separator);
}

bool CCSVUtils::WriteMessagesToCSV(const QList<AMessage*>& messages, QTextStream& stream)
{
    if (!stream.device())
        return false;
    for (int index = 0; index < messages.size(); ++index) {
        if (!messages.at(index))
            return false;
        WriteMessage(messages.at(index), stream);
        if (index + 1 < messages.size())
            stream << u'\n';
    }
    return true;
}

void CCSVUtils::WriteMessage(AMessage* message, QTextStream& stream)
{
    const QChar separator = Separator();
    stream << kindWord(message->GetType()) << separator;
    if (message->GetMessageType() == phone::kMessageReceived)
        stream << "deliver" << separator;
    else if (message->GetMessageType() == phone::kMessageOutgoing)
        stream << "submit" << separator;

    const QDateTime date = message->GetDateReceived();
    stream << quoted(GetAddress(message->GetSender())) << separator
           << quoted(JoinAddresses(message->GetRecipients(AMessage::ListTo), separator))
           << separator
           << quoted(JoinAddresses(message->GetRecipients(AMessage::ListCc), separator))
           << separator << quoted(date.isValid() ? date.toString(kDateFormat) : QString())
           << separator << quoted(message->GetSubject()) << separator;

    // The text as it is: its line breaks stay inside the quotes, and the reader takes them back.
    if (auto* sms = qobject_cast<CMessageSMS*>(message)) {
        stream << quoted(sms->GetText());
    } else if (auto* mms = qobject_cast<CMessageMMS*>(message)) {
        mms->ParseSmil();
        for (int slide = 0; slide < mms->GetSlideCount(); ++slide) {
            stream << quoted(mms->GetSlide(slide)->GetText());
            if (slide + 1 < mms->GetSlideCount())
                stream << separator;
        }
    }
}

int CCSVUtils::CreateMessagesFromCSVFile(const QString& path, QList<AMessage*>& messages, int& row)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ErrorCodeFromFileError(file.error());
    if (file.size() <= 0)
        return tessaly::kErrorEmptyFile;
    return ReadFileContent(&file, messages, row);
}

int CCSVUtils::ReadFileContent(QIODevice* device, QList<AMessage*>& messages, int& row)
{
    messages.clear();
    if (!device || !device->isOpen())
        return tessaly::kErrorFileNotOpened;
    if (device->pos() < 0)
        return tessaly::kErrorEmptyFile;

    QTextStream stream(device);
    stream.setEncoding(QStringConverter::Utf8);
    QList<QStringList> records;
    while (!stream.atEnd()) {
        QString record;
        QStringList fields;
        if (!readRecord(stream, record) || !ParseCSVLine(record, fields)) {
            row = int(records.size()) + 1;
            return tessaly::kErrorCsvTooFewFields;
        }
        records.append(fields);
    }

    std::vector<std::unique_ptr<AMessage>> built;
    int failure = tessaly::kNoError;
    for (int index = 0; index < records.size(); ++index) {
        int code = tessaly::kNoError;
        std::unique_ptr<AMessage> message(CreateMessageFromCSVData(records.at(index), code));
        if (message) {
            built.push_back(std::move(message));
        } else {
            failure = code;
            row = index + 1;
        }
    }
    if (failure != tessaly::kNoError)
        return failure;
    for (auto& message : built)
        messages.append(message.release());
    return tessaly::kNoError;
}

bool CCSVUtils::ParseCSVLine(const QString& record, QStringList& fields)
{
    return corbane::splitCsvLine(record, QString(Separator()), fields);
}

AMessage* CCSVUtils::CreateMessageFromCSVData(const QStringList& fields, int& code)
{
    if (fields.size() < kMinimumFields) {
        code = tessaly::kErrorCsvTooFewFields;
        return nullptr;
    }
    std::unique_ptr<AMessage> message(messageOfKind(fields.first()));
    if (!message) {
        code = tessaly::kErrorCsvBadKind;
        return nullptr;
    }
    // A multimedia message's record has no direction: its fields start one place later.
    const int shift = message->GetType() == AMessage::KindMultimedia ? 1 : 0;
    for (int position = 1; position < fields.size(); ++position)
        ApplyField(message.get(), position + shift, fields.at(position));

    message->SetStatus(0);
    if (auto* mms = qobject_cast<CMessageMMS*>(message.get())) {
        if (mms->GetSmilData().isEmpty())
            mms->WriteSmil();
        mms->SetContentLoaded(true);
    }
    code = tessaly::kNoError;
    return message.release();
}

void CCSVUtils::ApplyField(AMessage* message, int index, const QString& field)
{
    auto* sms = qobject_cast<CMessageSMS*>(message);
    auto* mms = qobject_cast<CMessageMMS*>(message);
    switch (index) {
    case FieldDirection:
        if (sms && field.compare(u"deliver", Qt::CaseInsensitive) == 0)
            sms->SetMessageType(phone::kMessageReceived);
        else if (sms && field.compare(u"submit", Qt::CaseInsensitive) == 0)
            sms->SetMessageType(phone::kMessageOutgoing);
        return;
    case FieldSender:
        message->SetSender(field);
        return;
    case FieldTo:
        addRecipients(message, AMessage::ListTo, field);
        return;
    case FieldCc:
        addRecipients(message, AMessage::ListCc, field);
        return;
    case FieldDate:
        message->SetDateReceived(QDateTime::fromString(field, kDateFormat));
        return;
    case FieldSubject:
        if (mms)
            mms->SetSubject(field);
        return;
    default:
        break;
    }
    if (index < FieldBody)
        return;
    if (sms && index == FieldBody) {
        sms->SetText(field);
    } else if (mms) {
        // The first slide always has a text, so that a message of one empty slide keeps it.
        auto* slide = new CMessageSlide;
        mms->InsertSlide(slide, -1);
        mms->SetSlideText(slide, index == FieldBody && field.isEmpty() ? u" "_qs : field);
    }
}
