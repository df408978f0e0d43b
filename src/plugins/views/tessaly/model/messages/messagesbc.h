#pragma once

#include "tessaly/model/messages/amessage.h"

class QIODevice;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

/// A business card sent as a message.
class CMessageSBC : public AMessage
{
    Q_OBJECT

public:
    CMessageSBC();

    int GetType() const override { return KindBusinessCard; }
    QString GetPreviewText() const override { return {}; }
    QString GetWrappedText() const override { return {}; }
    AMessage* Clone(bool asNew) const override;
    void CopyFrom(const AMessage* source) override;
    using AMessage::CopyFrom;
    int GetSize() override { return int(m_vCard.size()); }
    int GetSmsPartCount() const override;
    bool HasBusinessCard() const override { return true; }

    const QString& GetName() const { return m_name; }
    QByteArray GetVCardData() const { return m_vCard; }
    void SetVCardData(const QByteArray& vCard);
    /// Nothing for a null device or one that cannot be opened for reading.
    void SetVCardFromDevice(QIODevice* device);

    void RenderToDocument(QTextDocument* document) const;
    /// The card read as UTF-16 text, one block for each line.
    void InsertIntoCursor(QTextCursor& cursor, const QTextCharFormat& format) const;

private:
    QByteArray m_vCard;
    QString m_name;
};
