#pragma once

#include "corbane/contacts/contact.h"

namespace corbane {

/// What is known of one kind of number or e-mail address.
struct AddressKind
{
    int type; ///< A `CContact::ENumber` or `CContact::EEmail`.
    std::uint32_t subType;
    const char* text;
    const char* iconName;
    /// What the translators' comment has after the text.
    const char* commentEnding = "";

    QString translatedText() const;
    QIcon icon() const;
};

// Each of these is null for a value that no kind has.
const AddressKind* numberKind(int type);
const AddressKind* emailKind(int type);
const AddressKind* numberKindOfSubType(std::uint32_t subType);
const AddressKind* emailKindOfSubType(std::uint32_t subType);

} // namespace corbane
