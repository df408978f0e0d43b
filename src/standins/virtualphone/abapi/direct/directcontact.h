#pragma once

#include "phone/api/phoneservers.h"
#include "virtualphone/content/items.h"

namespace virtualphone {

/// A contact as the direct servers show it: typed texts, in the order of the stored fields. The
/// stored fields that it does not show are kept as they are when it is stored again.
class DirectContact : public platform::Component<phone::IPhoneContact>
{
public:
    /// The phone's limits on the length of names, other texts and numbers (see textsizes.h).
    struct Sizes
    {
        int name = 0;
        int text = 0;
        int number = 0;
    };

    /// A new contact, which must be set up before it can be stored.
    DirectContact() = default;
    /// A contact of the phone book, set up already.
    explicit DirectContact(const Contact& stored);

    /// What the phone keeps of it, with the long values that it was given cut; a field that still
    /// holds what it was made from stays whole.
    Contact toStored(const Sizes& sizes) const;
    /// Whether its memory and kind of entry are the phone book's.
    bool isSetUp() const { return m_memorySet && m_kindSet; }

    phone::Code setMemory(std::int32_t memory) override;
    phone::Code setEntryKind(std::int32_t kind) override;

    std::int32_t fieldCount() override;
    phone::Code fieldType(std::int32_t index, std::int32_t& type) override;
    phone::Code fieldValue(std::int32_t index, QString& value) override;
    phone::Code setFieldValue(std::int32_t index, const QString& value) override;
    phone::Code addField(std::int32_t type, const QString& value) override;
    phone::Code deleteField(std::int32_t index) override;

private:
    struct Shown
    {
        std::int32_t type;
        QString value;
        Fields origin; ///< What it was made from; empty for a field added here.
    };

    Shown* at(std::int32_t index);

    std::vector<Shown> m_shown;
    Fields m_hidden;
    bool m_memorySet = false;
    bool m_kindSet = false;
};

} // namespace virtualphone
