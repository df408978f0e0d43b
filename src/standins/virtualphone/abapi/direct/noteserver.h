#pragma once

#include "phone/api/phoneservers.h"
#include "virtualphone/abapi/direct/directitems.h"

namespace virtualphone {

class DirectNote : public platform::Component<phone::IPhoneNote>
{
public:
    DirectNote() = default;
    explicit DirectNote(QString text)
        : m_text(std::move(text))
    {}

    phone::Code attribute(std::int32_t& attribute) override;
    phone::Code text(QString& text) override;
    phone::Code setText(const QString& text) override;

    const QString& text() const { return m_text; }

private:
    QString m_text;
};

/// The notes of the phone, over the same items as every other way to them.
class NoteServer : public platform::Component<phone::IPhoneNoteServer>
{
public:
    phone::Code list(std::vector<std::int32_t>& ids) override;
    phone::Code remove(std::int32_t id) override;
    phone::Code fetch(std::int32_t id, platform::ComponentPtr<phone::IPhoneNote>& note) override;
    phone::Code add(phone::IPhoneNote* note, std::int32_t& id) override;
    phone::Code store(std::int32_t id, phone::IPhoneNote* note) override;
    platform::ComponentPtr<phone::IPhoneNote> newNote() override;
    QString errorText() override { return m_notes.errorText(); }

private:
    DirectItems m_notes{Kind::Note};
};

} // namespace virtualphone
