#include "tessaly/model/messages/messagesbc.h"

#include "phone/api/messages.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int kCardBytesPerPart = 140;

/// The card's octets as UTF-16, in the order a byte-order mark gives, else little-endian.
QString cardText(const QByteArray& vCard)
{
    QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::ConvertInitialBom);
    if (vCard.startsWith("\xFE\xFF"))
        decoder = QStringDecoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Default);
    else if (vCard.startsWith("\xFF\xFE"))
        decoder = QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Default);
    return decoder.decode(vCard);
}

} // namespace

CMessageSBC::CMessageSBC()
{
    // Sent as a text message; a type of its own would leave its CSV record without a direction.
    SetMessageType(phone::kMessageOutgoing);
}

AMessage* CMessageSBC::Clone(bool asNew) const
{
    auto* copy = new CMessageSBC;
    copy->AMessage::CopyFrom(this, asNew ? CopyAsNew : CopyWorking);
    copy->m_vCard = m_vCard;
    copy->m_name = m_name;
    return copy;
}

void CMessageSBC::CopyFrom(const AMessage* source)
{
    const auto* card = qobject_cast<const CMessageSBC*>(source);
    if (!card)
        return;
    AMessage::CopyFrom(card, CopyExact);
    m_vCard = card->m_vCard;
    m_name = card->m_name;
}

int CMessageSBC::GetSmsPartCount() const
{
    if (m_vCard.isEmpty())
        return 1;
    return int((m_vCard.size() + kCardBytesPerPart - 1) / kCardBytesPerPart);
}

void CMessageSBC::SetVCardData(const QByteArray& vCard)
{
    m_vCard = vCard;
    NotifyContentChanged();
}

void CMessageSBC::SetVCardFromDevice(QIODevice* device)
{
    if (!device || !device->open(QIODevice::ReadOnly))
        return;
    SetVCardData(device->readAll());
    device->close();
}

void CMessageSBC::RenderToDocument(QTextDocument* document) const
{
    if (!document)
        return;
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::Start);
    InsertIntoCursor(cursor, QTextCharFormat());
}

void CMessageSBC::InsertIntoCursor(QTextCursor& cursor, const QTextCharFormat& format) const
{
    const QStringList lines = cardText(m_vCard).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        cursor.insertText(line, format);
        cursor.insertBlock();
    }
}
