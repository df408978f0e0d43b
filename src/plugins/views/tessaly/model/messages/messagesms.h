#pragma once

#include "tessaly/model/messages/amessage.h"

#include <memory>
#include <vector>

namespace phone {
struct MessageAddressRecord;
}

/// The buffers that a record filled by `CMessageSMS::GetCAStruct` points at.
struct SmsRecordBuffers
{
    std::u16string text;
    std::vector<std::u16string> addresses;
    std::vector<phone::MessageAddressRecord> elements;
};

/// A text message.
class CMessageSMS : public AMessage
{
    Q_OBJECT

public:
    CMessageSMS();

    int GetType() const override { return KindText; }
    QString GetPreviewText() const override;
    QString GetWrappedText() const override;
    AMessage* Clone(bool asNew) const override;
    void CopyFrom(const AMessage* source) override;
    using AMessage::CopyFrom;
    using AMessage::LoadData;
    bool LoadData(const phone::CA_DATA_MSG* record, std::uint32_t folderId) override;
    /// Writes a ".vmg" file.
    int SaveToFile(const QString& path) override;
    /// Reads a ".vmg" file.
    int LoadFromFile(const QString& path) override;
    /// The character count: each extension character counts twice unless Unicode is needed.
    int GetSize() override;
    int GetSmsPartCount() const override;

    const QString& GetText() const { return m_text; }
    void SetText(const QString& text);
    bool NeedsUnicode() const;
    int CountExtensionCharacters() const;
    int GetCharacterCount() const;

    /// Fills the record that the phone takes; its text and addresses point into `buffers`, which
    /// must outlive it. Nothing for a null record.
    void GetCAStruct(phone::CA_DATA_MSG* record, SmsRecordBuffers& buffers) const;

private:
    QString m_text;
};
