/*
 * Ties the category and sub-type numbers of contact fields to English label texts, and turns such
 * a text into the user's language. The tables hold untranslated source texts: QT_TRANSLATE_NOOP
 * only marks a literal for Qt's translation tools and leaves it as it is, which lets the tables be
 * compile-time constants. labelText does the look-up when it is called, so its context must match
 * the one the texts were marked with. Text fields sit in one table, while the birthday and the
 * three kinds of postal address have constants of their own.
 */
#pragma once

#include <QCoreApplication>

#include <cstdint>

// The labels under which contact fields are printed, exported and imported. They are source texts
// of the context "Label text".

struct LabelledField
{
    // Together with subType this names one field: 2 and 81 stand for the home fax. No pair and no
    // label occurs twice in kLabelledFields, so a search works in either direction; a new row has
    // to keep that.
    std::uint32_t category;
    std::uint32_t subType;
    // A string literal that lives as long as the program, colon included. It doubles as the
    // translation key, so changing one letter detaches it from its existing translations.
    const char* label;
};

/// Every text field that has a label.
inline constexpr LabelledField kLabelledFields[] = {
    {1, 2, QT_TRANSLATE_NOOP("Label text", "First name:")},
    {1, 3, QT_TRANSLATE_NOOP("Label text", "Middle name:")},
    {1, 4, QT_TRANSLATE_NOOP("Label text", "Last name:")},
    {1, 5, QT_TRANSLATE_NOOP("Label text", "Title:")},
    {1, 6, QT_TRANSLATE_NOOP("Label text", "Suffix:")},
    {1, 7, QT_TRANSLATE_NOOP("Label text", "Company:")},
    {1, 8, QT_TRANSLATE_NOOP("Label text", "Job title:")},
    {2, 32, QT_TRANSLATE_NOOP("Label text", "General phone:")},
    {2, 33, QT_TRANSLATE_NOOP("Label text", "Home phone:")},
    {2, 34, QT_TRANSLATE_NOOP("Label text", "Business phone:")},
    {2, 64, QT_TRANSLATE_NOOP("Label text", "General mobile:")},
    {2, 65, QT_TRANSLATE_NOOP("Label text", "Home mobile:")},
    {2, 66, QT_TRANSLATE_NOOP("Label text", "Business mobile:")},
    {2, 80, QT_TRANSLATE_NOOP("Label text", "General fax:")},
    {2, 81, QT_TRANSLATE_NOOP("Label text", "Home fax:")},
    {2, 82, QT_TRANSLATE_NOOP("Label text", "Business fax:")},
    {2, 96, QT_TRANSLATE_NOOP("Label text", "General video call:")},
    {2, 97, QT_TRANSLATE_NOOP("Label text", "Home video call:")},
    {2, 98, QT_TRANSLATE_NOOP("Label text", "Business video call:")},
    {2, 112, QT_TRANSLATE_NOOP("Label text", "General VOIP address:")},
    {2, 113, QT_TRANSLATE_NOOP("Label text", "Home VOIP address:")},
    {2, 114, QT_TRANSLATE_NOOP("Label text", "Business VOIP address:")},
    {3, 259, QT_TRANSLATE_NOOP("Label text", "General email:")},
    {3, 260, QT_TRANSLATE_NOOP("Label text", "Home email:")},
    {3, 261, QT_TRANSLATE_NOOP("Label text", "Business email:")},
    {3, 272, QT_TRANSLATE_NOOP("Label text", "General web address:")},
    {3, 273, QT_TRANSLATE_NOOP("Label text", "Home web address:")},
    {3, 274, QT_TRANSLATE_NOOP("Label text", "Business web address:")},
    {3, 288, QT_TRANSLATE_NOOP("Label text", "Push-to-talk:")},
    {3, 289, QT_TRANSLATE_NOOP("Label text", "SIP address:")},
    {3, 304, QT_TRANSLATE_NOOP("Label text", "Share view:")},
    {4, 512, QT_TRANSLATE_NOOP("Label text", "Notes:")},
    {4, 515, QT_TRANSLATE_NOOP("Label text", "User ID:")},
};

// Has no row in kLabelledFields, so a search of that table does not find the birthday.
inline constexpr char kBirthdayLabel[] = QT_TRANSLATE_NOOP("Label text", "Birthday:");

/// The seven parts of one kind of postal address, in the order in which they are written out.
struct AddressLabels
{
    // 256, 257 or 258 in the constants below; no row of kLabelledFields uses these numbers.
    std::uint32_t subType;
    // The initializers below are positional, and swapped strings would still compile. The
    // extension comes second here but last in the constructor of CPostalAddress, so match the
    // parts by name.
    const char* poBox;
    const char* extension;
    const char* street;
    const char* postalCode;
    const char* city;
    const char* state;
    const char* country;
};

inline constexpr AddressLabels kGeneralAddressLabels = {
    256,
    QT_TRANSLATE_NOOP("Label text", "General P.O.Box:"),
    QT_TRANSLATE_NOOP("Label text", "General extension:"),
    QT_TRANSLATE_NOOP("Label text", "General street:"),
    QT_TRANSLATE_NOOP("Label text", "General postal/ZIP code:"),
    QT_TRANSLATE_NOOP("Label text", "General city:"),
    QT_TRANSLATE_NOOP("Label text", "General state/province:"),
    QT_TRANSLATE_NOOP("Label text", "General country/region:")};
inline constexpr AddressLabels kBusinessAddressLabels = {
    257,
    QT_TRANSLATE_NOOP("Label text", "Business P.O.Box:"),
    QT_TRANSLATE_NOOP("Label text", "Business extension:"),
    QT_TRANSLATE_NOOP("Label text", "Business street:"),
    QT_TRANSLATE_NOOP("Label text", "Business postal/ZIP code:"),
    QT_TRANSLATE_NOOP("Label text", "Business city:"),
    QT_TRANSLATE_NOOP("Label text", "Business state/province:"),
    QT_TRANSLATE_NOOP("Label text", "Business country/region:")};
/// Its postal-code label has no colon.
inline constexpr AddressLabels kHomeAddressLabels = {
    258,
    QT_TRANSLATE_NOOP("Label text", "Home P.O.Box:"),
    QT_TRANSLATE_NOOP("Label text", "Home extension:"),
    QT_TRANSLATE_NOOP("Label text", "Home street:"),
    QT_TRANSLATE_NOOP("Label text", "Home postal/ZIP code"),
    QT_TRANSLATE_NOOP("Label text", "Home city:"),
    QT_TRANSLATE_NOOP("Label text", "Home state/province:"),
    QT_TRANSLATE_NOOP("Label text", "Home country/region:")};

inline QString labelText(const char* label)
{
    // Gives the source text itself when no installed translator knows it, so
    // labelText(kBirthdayLabel) is then "Birthday:".
    return QCoreApplication::translate("Label text", label);
}
