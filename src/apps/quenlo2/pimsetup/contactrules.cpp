#include "quenlo2/pimsetup/contactrules.h"

#include "quenlo2/setup/setupcollection.h"

#include "syncmodel/results.h"

namespace quenlo2 {

namespace {

// Each table's rows in the order in which the synchronizer numbers the entries of a common
// property: occurrence n that enters through one side leaves through out-entry n of the other.

constexpr MapDirection kNone = MapDirection::kNone;
constexpr MapDirection kIn = MapDirection::kIn;
constexpr MapDirection kBoth = MapDirection::kBoth;
constexpr MapDirection kOut = MapDirection::kOut;

// A PC store that keeps fewer values of a kind than a SyncML phone holds is given each further
// one as one that it has no place for, which it names and never gives back: Outlook keeps three
// e-mail addresses, a business and a home page, one mobile and one fax number of each kind, two
// home and two business numbers and four user fields; the address book one address and one
// number of each kind too; the Organizer one mobile, three business e-mail and web addresses,
// which take a phone's further ones of other kinds, and one address, number of no kind and home
// fax beside the phone's others of those kinds; Lotus Notes one mobile and one personal mobile
// number, two business and two home numbers from version 8 and one of each before, one office
// and one home fax, three addresses from version 8 and two before. Windows Contacts keeps any
// number of each kind, and is given each value that a phone reads under the labels of its kind.

// A phone served by the phone engine keeps one or two values of a kind. It is given each further
// value that the PC holds, as one of an occurrence that it has no field for, so that it names
// that value as one that only the PC keeps. Its car phone and home mobile each have a field of
// their own: a PC without a field of the kind takes the number as its mobile where that is free,
// and is given it beside its mobile as a further one, which it names.

/// Windows Contacts, a phone served by the phone engine.
constexpr ContactMapRow kWindowsContactsTableA[] = {
    {"ADR", kBoth, "ADR", kBoth, "ADR;WORK"},
    {"ADR;2", kOut, "ADR", kIn, "ADR;HOME"},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2, TEL", kIn, "TEL;WORK", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2", kIn, "TEL;HOME", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;FAX;2", kOut, "TEL;FAX", kIn, "TEL;HOME;FAX"},
    {"URL", kBoth, "URL", kBoth, "URL;WORK"},
    {"URL;2", kOut, "URL", kIn, "URL;HOME"},
    // A contact keeps any number of each kind: the phone's second business and home numbers, and
    // its general one as a further business number.
    {"", kNone, "TEL;WORK", kOut, "TEL;WORK;2, TEL;WORK;3"},
    {"", kNone, "TEL;HOME", kOut, "TEL;HOME;2"},
};

/// Windows Contacts, a SyncML phone with typed contacts.
constexpr ContactMapRow kWindowsContactsTableB[] = {
    {"ADR;WORK", kBoth, "ADR;WORK", kBoth, "ADR;WORK"},
    {"ADR;HOME", kBoth, "ADR;HOME", kBoth, "ADR;HOME"},
    // An address of neither kind, which a contact keeps without a label.
    {"ADR", kBoth, "ADR", kBoth, "ADR"},
    {"TEL;PREF", kBoth, "TEL;PREF", kBoth, "TEL;PREF"},
    {"TEL", kBoth, "TEL", kBoth, "TEL"},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    // A business or a personal mobile number, which a contact labels as such.
    {"TEL;CELL;WORK", kBoth, "TEL;CELL;WORK", kBoth, "TEL;CELL;WORK"},
    {"TEL;WORK;CELL", kIn, "TEL;CELL;WORK", kNone, ""},
    {"TEL;CELL;HOME", kBoth, "TEL;CELL;HOME", kBoth, "TEL;CELL;HOME"},
    {"TEL;HOME;CELL", kIn, "TEL;CELL;HOME", kNone, ""},
    {"TEL;CAR;CELL, TEL;CAR;FAX", kIn, "TEL;CELL", kNone, ""},
    {"TEL;CAR", kBoth, "TEL;CAR", kBoth, "TEL;CAR"},
    {"TEL;VIDEO", kBoth, "TEL;VIDEO", kBoth, "TEL;VIDEO"},
    {"TEL;FAX;WORK", kBoth, "TEL;WORK;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;WORK;FAX, TEL;FAX", kIn, "TEL;WORK;FAX", kNone, ""},
    {"TEL;FAX;HOME", kBoth, "TEL;HOME;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;HOME;FAX", kIn, "TEL;HOME;FAX", kNone, ""},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2", kBoth, "EMAIL", kBoth, "EMAIL;2"},
    {"EMAIL;3", kBoth, "EMAIL", kBoth, "EMAIL;3"},
    {"EMAIL;4", kBoth, "EMAIL", kBoth, "EMAIL;4"},
    {"EMAIL;WORK", kBoth, "EMAIL;WORK", kBoth, "EMAIL;WORK"},
    {"EMAIL;WORK;2", kBoth, "EMAIL;WORK", kBoth, "EMAIL;WORK;2"},
    {"EMAIL;WORK;3", kBoth, "EMAIL;WORK", kBoth, "EMAIL;WORK;3"},
    {"EMAIL;WORK;4", kBoth, "EMAIL;WORK", kBoth, "EMAIL;WORK;4"},
    {"EMAIL;HOME", kBoth, "EMAIL;HOME", kBoth, "EMAIL;HOME"},
    {"EMAIL;HOME;2", kBoth, "EMAIL;HOME", kBoth, "EMAIL;HOME;2"},
    {"EMAIL;HOME;3", kBoth, "EMAIL;HOME", kBoth, "EMAIL;HOME;3"},
    {"EMAIL;HOME;4", kBoth, "EMAIL;HOME", kBoth, "EMAIL;HOME;4"},
    {"URL", kBoth, "URL", kBoth, "URL"},
    {"URL;WORK", kBoth, "URL;WORK", kBoth, "URL;WORK"},
    {"URL;HOME", kBoth, "URL;HOME", kBoth, "URL;HOME"},
    {"IMPP", kBoth, "IMPP", kBoth, "IMPP"},
    {"IMPP;2", kBoth, "IMPP", kBoth, "IMPP;2"},
    {"IMPP;3", kBoth, "IMPP", kBoth, "IMPP;3"},
    {"X-VALTSECONDNAME", kBoth, "X-NICKNAME", kBoth, "X-NICKNAME"},
    {"X-NICKNAME", kIn, "X-NICKNAME", kNone, ""},
    // A fax of no kind beside a business one, for which a contact has no label: the store is
    // given it as what it is, and names it.
    {"", kNone, "TEL;WORK;FAX", kOut, "TEL;FAX, TEL;FAX;2"},
};

/// Windows Contacts, a SyncML phone without them.
constexpr ContactMapRow kWindowsContactsTableC[] = {
    {"ADR", kBoth, "ADR", kBoth, "ADR;WORK"},
    {"ADR;2", kBoth, "ADR", kBoth, "ADR;HOME"},
    {"ADR;3, ADR;4, ADR;5", kIn, "ADR", kNone, ""},
    {"TEL;PREF;WORK, TEL;PREF;WORK;2, TEL;PREF;WORK;3, TEL;PREF;WORK;4, TEL;PREF;WORK;5", kIn,
     "TEL;WORK", kNone, ""},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2, TEL;WORK;3, TEL;WORK;4, TEL;WORK;5, TEL;PREF, TEL, TEL;2, TEL;3, TEL;4, TEL;5",
     kIn, "TEL;WORK", kNone, ""},
    {"TEL;PREF;HOME", kIn, "TEL;HOME", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2, TEL;HOME;3, TEL;HOME;4, TEL;HOME;5", kIn, "TEL;HOME", kNone, ""},
    {"TEL;PREF;CELL", kIn, "TEL;CELL", kNone, ""},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CELL;2, TEL;CELL;3, TEL;CELL;4, TEL;CELL;5", kIn, "TEL;CELL", kNone, ""},
    {"TEL;PREF;FAX", kIn, "TEL;FAX", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;FAX;2", kBoth, "TEL;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;FAX;3, TEL;FAX;4, TEL;FAX;5", kIn, "TEL;FAX", kNone, ""},
    {"EMAIL;PREF", kIn, "EMAIL", kNone, ""},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2", kBoth, "EMAIL", kBoth, "EMAIL;2"},
    {"EMAIL;3", kBoth, "EMAIL", kBoth, "EMAIL;3"},
    {"EMAIL;4", kBoth, "EMAIL", kBoth, "EMAIL;4"},
    {"EMAIL;5, EMAIL;6", kIn, "EMAIL", kNone, ""},
    {"URL;PREF", kIn, "URL", kNone, ""},
    {"URL", kBoth, "URL", kBoth, "URL;WORK"},
    {"URL;2", kBoth, "URL", kBoth, "URL;HOME"},
    {"URL;3, URL;4, URL;5", kIn, "URL", kNone, ""},
    // A contact keeps every further value, under the labels of the kind that the phone's value
    // is read as, and gives it back there; the phone that sent it keeps its own.
    {"", kNone, "ADR", kBoth, "ADR, ADR;2, ADR;3"},
    {"", kNone, "TEL;WORK", kBoth,
     "TEL;WORK;2, TEL;WORK;3, TEL;WORK;4, TEL;WORK;5, TEL;WORK;6, TEL;WORK;7, TEL;WORK;8, "
     "TEL;WORK;9, TEL;WORK;10, TEL;WORK;11, TEL;WORK;12, TEL;WORK;13, TEL;WORK;14, TEL;WORK;15, "
     "TEL;WORK;16"},
    {"", kNone, "TEL;HOME", kBoth, "TEL;HOME;2, TEL;HOME;3, TEL;HOME;4, TEL;HOME;5, TEL;HOME;6"},
    {"", kNone, "TEL;CELL", kBoth, "TEL;CELL;2, TEL;CELL;3, TEL;CELL;4, TEL;CELL;5, TEL;CELL;6"},
    {"", kNone, "TEL;FAX", kBoth, "TEL;WORK;FAX;2, TEL;WORK;FAX;3, TEL;WORK;FAX;4, TEL;WORK;FAX;5"},
    {"", kNone, "EMAIL", kBoth, "EMAIL;5, EMAIL;6, EMAIL;7"},
    {"", kNone, "URL", kBoth, "URL, URL;2, URL;3, URL;4"},
};

/// Windows Address Book, a phone served by the phone engine: Windows Contacts' rows, and its one
/// mobile number, which the phone's car phone or home mobile takes where it is free.
constexpr ContactMapRow kAddressBookTableA[] = {
    {"ADR", kBoth, "ADR", kBoth, "ADR;WORK"},
    {"ADR;2", kOut, "ADR", kIn, "ADR;HOME"},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2, TEL", kIn, "TEL;WORK", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2", kIn, "TEL;HOME", kNone, ""},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CELL;HOME, TEL;CAR", kIn, "TEL;CELL", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;FAX;2", kOut, "TEL;FAX", kIn, "TEL;HOME;FAX"},
    {"URL", kBoth, "URL", kBoth, "URL;WORK"},
    {"URL;2", kOut, "URL", kIn, "URL;HOME"},
    // One business, home and mobile number: the phone's second business and home numbers, its
    // general number and its car phone or home mobile beside a mobile reach it as further ones.
    {"", kNone, "TEL;WORK", kOut, "TEL;WORK;2, TEL;WORK;3"},
    {"", kNone, "TEL;HOME", kOut, "TEL;HOME;2"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;2, TEL;CELL;3"},
};

/// Windows Address Book, a SyncML phone with typed contacts.
constexpr ContactMapRow kAddressBookTableB[] = {
    {"ADR;WORK", kBoth, "ADR;WORK", kBoth, "ADR;WORK"},
    {"ADR", kIn, "ADR;WORK", kNone, ""},
    {"ADR;HOME", kBoth, "ADR;HOME", kBoth, "ADR;HOME"},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL", kIn, "TEL;WORK", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CELL;WORK, TEL;WORK;CELL, TEL;CELL;HOME, TEL;HOME;CELL, TEL;CAR, TEL;CAR;CELL, "
     "TEL;CAR;FAX",
     kIn, "TEL;CELL", kNone, ""},
    {"TEL;FAX;WORK", kBoth, "TEL;WORK;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;WORK;FAX, TEL;FAX", kIn, "TEL;WORK;FAX", kNone, ""},
    {"TEL;FAX;HOME", kBoth, "TEL;HOME;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;HOME;FAX", kIn, "TEL;HOME;FAX", kNone, ""},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2", kBoth, "EMAIL", kBoth, "EMAIL;2"},
    {"EMAIL;3", kBoth, "EMAIL", kBoth, "EMAIL;3"},
    {"EMAIL;4", kBoth, "EMAIL", kBoth, "EMAIL;4"},
    // Addresses of a kind take the free places, the kind's second and third too.
    {"EMAIL;WORK, EMAIL;HOME, EMAIL;WORK;2, EMAIL;HOME;2, EMAIL;WORK;3, EMAIL;HOME;3", kIn, "EMAIL",
     kNone, ""},
    {"URL;WORK", kBoth, "URL", kBoth, "URL;WORK"},
    {"URL", kIn, "URL", kNone, ""},
    {"X-VALTSECONDNAME", kBoth, "X-NICKNAME", kBoth, "X-NICKNAME"},
    {"X-NICKNAME", kIn, "X-NICKNAME", kNone, ""},
    {"", kNone, "EMAIL", kOut, "EMAIL;5, EMAIL;6, EMAIL;7, EMAIL;8, EMAIL;9, EMAIL;10"},
    {"", kNone, "URL", kOut, "URL;WORK;2"},
    {"", kNone, "ADR;WORK", kOut, "ADR;WORK;2"},
    {"", kNone, "TEL;WORK", kOut, "TEL;WORK;2"},
    {"", kNone, "TEL;CELL", kOut,
     "TEL;CELL;2, TEL;CELL;3, TEL;CELL;4, TEL;CELL;5, TEL;CELL;6, TEL;CELL;7, TEL;CELL;8"},
    {"", kNone, "TEL;WORK;FAX", kOut, "TEL;FAX;WORK;2, TEL;FAX;WORK;3"},
    {"", kNone, "TEL;HOME;FAX", kOut, "TEL;FAX;HOME;2"},
};

/// Windows Address Book, a SyncML phone without them.
constexpr ContactMapRow kAddressBookTableC[] = {
    {"ADR", kBoth, "ADR", kBoth, "ADR;WORK"},
    {"ADR;2", kBoth, "ADR", kBoth, "ADR;HOME"},
    {"ADR;3, ADR;4, ADR;5", kIn, "ADR", kNone, ""},
    {"TEL;PREF;WORK, TEL;PREF;WORK;2, TEL;PREF;WORK;3, TEL;PREF;WORK;4, TEL;PREF;WORK;5", kIn,
     "TEL;WORK", kNone, ""},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2, TEL;WORK;3, TEL;WORK;4, TEL;WORK;5, TEL;PREF, TEL, TEL;2, TEL;3, TEL;4, TEL;5",
     kIn, "TEL;WORK", kNone, ""},
    {"TEL;PREF;HOME", kIn, "TEL;HOME", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2, TEL;HOME;3, TEL;HOME;4, TEL;HOME;5", kIn, "TEL;HOME", kNone, ""},
    {"TEL;PREF;CELL", kIn, "TEL;CELL", kNone, ""},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CELL;2, TEL;CELL;3, TEL;CELL;4, TEL;CELL;5", kIn, "TEL;CELL", kNone, ""},
    {"TEL;PREF;FAX", kIn, "TEL;FAX", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;FAX;2", kBoth, "TEL;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;FAX;3, TEL;FAX;4, TEL;FAX;5", kIn, "TEL;FAX", kNone, ""},
    {"EMAIL;PREF", kIn, "EMAIL", kNone, ""},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2, EMAIL;3, EMAIL;4, EMAIL;5", kIn, "EMAIL", kNone, ""},
    {"URL;PREF", kIn, "URL", kNone, ""},
    {"URL", kBoth, "URL", kBoth, "URL;WORK"},
    {"URL;2", kBoth, "URL", kBoth, "URL;HOME"},
    {"URL;3, URL;4, URL;5", kIn, "URL", kNone, ""},
    {"", kNone, "URL", kOut, "URL;WORK;2, URL;WORK;3, URL;WORK;4, URL;WORK;5"},
};

/// Outlook, a phone served by the phone engine.
constexpr ContactMapRow kOutlookTableA[] = {
    {"", kNone, "ADR", kIn, "ADR;PREF, ADR;PREF;WORK, ADR;PREF;HOME"},
    {"ADR", kBoth, "ADR", kBoth, "ADR"},
    {"ADR;2, ADR;3", kOut, "ADR", kIn, "ADR;WORK, ADR;HOME"},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CAR", kBoth, "TEL;CAR", kBoth, "TEL;CAR"},
    {"TEL;CELL;HOME", kIn, "TEL;CELL", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;FAX"},
    {"TEL;FAX;2, TEL;FAX;3", kOut, "TEL;FAX", kIn, "TEL;WORK;FAX, TEL;HOME;FAX"},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2, EMAIL;3", kOut, "EMAIL", kIn, "EMAIL;2, EMAIL;3"},
    {"URL", kBoth, "URL", kBoth, "URL"},
    {"URL;2", kOut, "URL", kIn, "URL;HOME"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;2"},
};

/// Outlook, a SyncML phone with typed contacts.
constexpr ContactMapRow kOutlookTableB[] = {
    {"", kNone, "ADR", kIn, "ADR;PREF"},
    {"ADR", kBoth, "ADR", kBoth, "ADR"},
    {"", kNone, "ADR;WORK", kIn, "ADR;PREF;WORK"},
    {"ADR;WORK", kBoth, "ADR;WORK", kBoth, "ADR;WORK"},
    // A second home or business address, which Outlook's other address keeps with its kind.
    {"ADR;WORK;2", kBoth, "ADR;WORK", kBoth, "ADR;WORK;2"},
    {"", kNone, "ADR;HOME", kIn, "ADR;PREF;HOME"},
    {"ADR;HOME", kBoth, "ADR;HOME", kBoth, "ADR;HOME"},
    {"ADR;HOME;2", kBoth, "ADR;HOME", kBoth, "ADR;HOME;2"},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    // The car phone has a common property of its own: a mobile number of another kind, which
    // takes the first free mobile occurrence, must not take the car phone's place.
    {"TEL;CAR", kBoth, "TEL;CAR", kBoth, "TEL;CAR"},
    {"TEL;CELL;2, TEL;CAR;CELL, TEL;CAR;FAX, TEL;CELL;WORK, TEL;WORK;CELL, TEL;CELL;HOME, "
     "TEL;HOME;CELL",
     kIn, "TEL;CELL", kNone, ""},
    {"", kNone, "TEL;CELL", kOut,
     "TEL;CELL;2, TEL;CELL;3, TEL;CELL;4, TEL;CELL;5, TEL;CELL;6, TEL;CELL;7, TEL;CELL;8"},
    {"TEL;FAX;WORK", kBoth, "TEL;WORK;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;WORK;FAX", kIn, "TEL;WORK;FAX", kNone, ""},
    {"", kNone, "TEL;WORK;FAX", kOut, "TEL;WORK;FAX;2"},
    {"TEL;FAX;HOME", kBoth, "TEL;HOME;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;HOME;FAX", kIn, "TEL;HOME;FAX", kNone, ""},
    {"", kNone, "TEL;HOME;FAX", kOut, "TEL;HOME;FAX;2"},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2", kBoth, "EMAIL", kBoth, "EMAIL;2"},
    {"EMAIL;3", kBoth, "EMAIL", kBoth, "EMAIL;3"},
    {"EMAIL;WORK, EMAIL;HOME, EMAIL;WORK;2, EMAIL;HOME;2, EMAIL;WORK;3, EMAIL;HOME;3", kIn, "EMAIL",
     kNone, ""},
    {"", kNone, "EMAIL", kOut, "EMAIL;4, EMAIL;5, EMAIL;6, EMAIL;7, EMAIL;8, EMAIL;9"},
    // Outlook's business home page, which its engine names URL; a web address of no kind takes
    // it when the card has no business one.
    {"URL;WORK", kBoth, "URL", kBoth, "URL"},
    {"URL", kIn, "URL", kNone, ""},
    {"", kNone, "URL", kOut, "URL;2"},
    {"X-VALTSECONDNAME", kBoth, "X-NICKNAME", kBoth, "X-NICKNAME"},
    {"X-NICKNAME", kIn, "X-NICKNAME", kNone, ""},
    {"TEL;X-ASSISTANT", kBoth, "X-ASSISTANT-TEL", kBoth, "X-ASSISTANT-TEL"},
    // Each user field holds one kind, so that each comes back as what it was; the other kinds
    // have no field, and reach Outlook as user fields beyond its four, which it names.
    {"X-SIP;VOIP", kBoth, "X-SIP;VOIP", kBoth, "X-USER"},
    {"TEL;VIDEO", kBoth, "TEL;VIDEO", kBoth, "X-USER;2"},
    {"X-SIP;POC", kBoth, "X-SIP;POC", kBoth, "X-USER;3"},
    {"X-SIP", kBoth, "X-SIP", kBoth, "X-USER;4"},
    {"X-WV-ID, X-SIP;SWIS, X-SIP;VOIP;HOME, TEL;VIDEO;HOME, X-SIP;POC;HOME, X-SIP;HOME, "
     "X-WV-ID;HOME, X-SIP;SWIS;HOME, X-SIP;VOIP;WORK, TEL;VIDEO;WORK, X-SIP;POC;WORK, X-SIP;WORK, "
     "X-WV-ID;WORK, X-SIP;SWIS;WORK",
     kIn, "X-USER", kNone, ""},
    {"", kNone, "X-USER", kOut,
     "X-USER;5, X-USER;6, X-USER;7, X-USER;8, X-USER;9, X-USER;10, X-USER;11, X-USER;12, "
     "X-USER;13, X-USER;14, X-USER;15, X-USER;16, X-USER;17, X-USER;18"},
};

/// Outlook, a SyncML phone without them.
constexpr ContactMapRow kOutlookTableC[] = {
    {"", kNone, "ADR", kIn, "ADR;PREF, ADR;PREF;WORK, ADR;PREF;HOME"},
    {"ADR", kBoth, "ADR", kBoth, "ADR"},
    {"ADR;2", kBoth, "ADR", kBoth, "ADR;WORK"},
    {"ADR;3", kBoth, "ADR", kBoth, "ADR;HOME"},
    {"ADR;4, ADR;5", kIn, "ADR", kNone, ""},
    {"TEL;PREF", kIn, "TEL", kNone, ""},
    {"TEL", kBoth, "TEL", kBoth, "TEL"},
    {"TEL;PREF;WORK", kIn, "TEL;WORK", kNone, ""},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2", kBoth, "TEL;WORK", kBoth, "TEL;WORK;2"},
    {"TEL;WORK;3, TEL;WORK;4, TEL;WORK;5, TEL;2, TEL;3, TEL;4, TEL;5", kIn, "TEL;WORK", kNone, ""},
    {"TEL;PREF;HOME", kIn, "TEL;HOME", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2", kBoth, "TEL;HOME", kBoth, "TEL;HOME;2"},
    {"TEL;HOME;3, TEL;HOME;4, TEL;HOME;5", kIn, "TEL;HOME", kNone, ""},
    {"TEL;PREF;CELL", kIn, "TEL;CELL", kNone, ""},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CELL;2", kBoth, "TEL;CELL", kBoth, "TEL;CAR"},
    {"TEL;CELL;3, TEL;CELL;4, TEL;CELL;5", kIn, "TEL;CELL", kNone, ""},
    {"TEL;PREF;FAX", kIn, "TEL;FAX", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;FAX"},
    {"TEL;FAX;2", kBoth, "TEL;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;FAX;3", kBoth, "TEL;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;FAX;4, TEL;FAX;5", kIn, "TEL;FAX", kNone, ""},
    {"EMAIL;PREF", kIn, "EMAIL", kNone, ""},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2", kBoth, "EMAIL", kBoth, "EMAIL;2"},
    {"EMAIL;3", kBoth, "EMAIL", kBoth, "EMAIL;3"},
    {"EMAIL;4, EMAIL;5", kIn, "EMAIL", kNone, ""},
    {"", kNone, "EMAIL", kOut, "EMAIL;4, EMAIL;5, EMAIL;6"},
    {"URL;PREF", kIn, "URL", kNone, ""},
    {"URL", kBoth, "URL", kBoth, "URL"},
    {"URL;2", kBoth, "URL", kBoth, "URL;HOME"},
    {"URL;3, URL;4, URL;5", kIn, "URL", kNone, ""},
    {"", kNone, "URL", kOut, "URL;3, URL;4, URL;5, URL;6"},
    {"", kNone, "ADR", kOut, "ADR;4, ADR;5"},
    {"", kNone, "TEL", kOut, "TEL;2"},
    {"", kNone, "TEL;WORK", kOut,
     "TEL;WORK;3, TEL;WORK;4, TEL;WORK;5, TEL;WORK;6, TEL;WORK;7, TEL;WORK;8, TEL;WORK;9, "
     "TEL;WORK;10"},
    {"", kNone, "TEL;HOME", kOut, "TEL;HOME;3, TEL;HOME;4, TEL;HOME;5, TEL;HOME;6"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;2, TEL;CELL;3, TEL;CELL;4, TEL;CELL;5"},
    {"", kNone, "TEL;FAX", kOut, "TEL;FAX;2, TEL;FAX;3, TEL;FAX;4"},
};

/// Lotus Organizer, a phone served by the phone engine.
constexpr ContactMapRow kOrganizerTableA[] = {
    {"ADR", kBoth, "ADR", kBoth, "ADR;WORK"},
    {"ADR;2", kOut, "ADR", kIn, "ADR;HOME"},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2", kBoth, "TEL;WORK", kBoth, "TEL;WORK;2"},
    {"TEL;WORK;3", kOut, "TEL;WORK", kIn, "TEL;WORK;3"},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2", kBoth, "TEL;HOME", kBoth, "TEL;HOME;2"},
    {"TEL;HOME;3", kOut, "TEL;HOME", kIn, "TEL;HOME;3"},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CAR", kBoth, "TEL;CAR", kBoth, "TEL;CAR"},
    {"TEL;CELL;HOME", kIn, "TEL;CELL", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;FAX"},
    {"TEL;FAX;2, TEL;FAX;3, TEL;FAX;4, TEL;FAX;5", kOut, "TEL;FAX", kIn,
     "TEL;WORK;FAX, TEL;HOME;FAX, TEL;WORK;FAX;2, TEL;WORK;FAX;3"},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2, EMAIL;3, EMAIL;4, EMAIL;5", kOut, "EMAIL", kIn,
     "EMAIL;WORK, EMAIL;HOME, EMAIL;WORK;2, EMAIL;WORK;3"},
    {"URL", kBoth, "URL", kBoth, "URL"},
    {"URL;2, URL;3, URL;4, URL;5", kOut, "URL", kIn, "URL;WORK, URL;HOME, URL;WORK;2, URL;WORK;3"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;2"},
};

/// Lotus Organizer, a SyncML phone with typed contacts.
constexpr ContactMapRow kOrganizerTableB[] = {
    {"ADR;WORK", kBoth, "ADR;WORK", kBoth, "ADR;WORK"},
    {"ADR", kIn, "ADR;WORK", kNone, ""},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    // The car phone has a common property of its own: a mobile number of another kind, which
    // takes the first free mobile occurrence, must not take the car phone's place.
    {"TEL;CAR", kBoth, "TEL;CAR", kBoth, "TEL;CAR"},
    {"TEL;CELL;2, TEL;CAR;CELL, TEL;CAR;FAX, TEL;CELL;WORK, TEL;WORK;CELL, TEL;CELL;HOME, "
     "TEL;HOME;CELL",
     kIn, "TEL;CELL", kNone, ""},
    {"TEL;FAX;WORK", kBoth, "TEL;WORK;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;WORK;FAX", kIn, "TEL;WORK;FAX", kNone, ""},
    {"TEL;FAX;WORK;2", kBoth, "TEL;WORK;FAX", kBoth, "TEL;WORK;FAX;2"},
    {"TEL;WORK;FAX;2", kIn, "TEL;WORK;FAX", kNone, ""},
    {"TEL;FAX;WORK;3", kBoth, "TEL;WORK;FAX", kBoth, "TEL;WORK;FAX;3"},
    {"TEL;WORK;FAX;3", kIn, "TEL;WORK;FAX", kNone, ""},
    {"TEL;FAX;HOME", kBoth, "TEL;HOME;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;HOME;FAX", kIn, "TEL;HOME;FAX", kNone, ""},
    {"TEL;X-ASSISTANT", kBoth, "X-ASSISTANT-TEL", kBoth, "X-ASSISTANT-TEL"},
    // A preferred number takes the Organizer's number of no kind when the card has none, and
    // comes back to the phone as the preferred number that it is there.
    {"TEL", kBoth, "TEL", kBoth, "TEL"},
    {"TEL;PREF", kIn, "TEL", kNone, ""},
    // A further e-mail or web address of no kind or of home takes a free business one of the
    // Organizer's, and comes back to the phone as what it is there.
    {"EMAIL;WORK", kBoth, "EMAIL;WORK", kBoth, "EMAIL;WORK"},
    {"EMAIL;WORK;2", kBoth, "EMAIL;WORK", kBoth, "EMAIL;WORK;2"},
    {"EMAIL;WORK;3", kBoth, "EMAIL;WORK", kBoth, "EMAIL;WORK;3"},
    {"EMAIL;2, EMAIL;3, EMAIL;HOME;2, EMAIL;HOME;3", kIn, "EMAIL;WORK", kNone, ""},
    {"URL;WORK", kBoth, "URL;WORK", kBoth, "URL;WORK"},
    {"URL;WORK;2", kBoth, "URL;WORK", kBoth, "URL;WORK;2"},
    {"URL;WORK;3", kBoth, "URL;WORK", kBoth, "URL;WORK;3"},
    {"URL;2, URL;3, URL;HOME;2, URL;HOME;3", kIn, "URL;WORK", kNone, ""},
    {"X-VALTSECONDNAME", kBoth, "X-NICKNAME", kBoth, "X-NICKNAME"},
    {"X-NICKNAME", kIn, "X-NICKNAME", kNone, ""},
    {"", kNone, "ADR;WORK", kOut, "ADR;WORK;2"},
    {"", kNone, "TEL;CELL", kOut,
     "TEL;CELL;2, TEL;CELL;3, TEL;CELL;4, TEL;CELL;5, TEL;CELL;6, TEL;CELL;7, TEL;CELL;8"},
    {"", kNone, "TEL;WORK;FAX", kOut, "TEL;WORK;FAX;4, TEL;WORK;FAX;5, TEL;WORK;FAX;6"},
    {"", kNone, "TEL;HOME;FAX", kOut, "TEL;HOME;FAX;2"},
    {"", kNone, "TEL", kOut, "TEL;2"},
    {"", kNone, "EMAIL;WORK", kOut, "EMAIL;WORK;4, EMAIL;WORK;5, EMAIL;WORK;6, EMAIL;WORK;7"},
    {"", kNone, "URL;WORK", kOut, "URL;WORK;4, URL;WORK;5, URL;WORK;6, URL;WORK;7"},
};

/// Lotus Organizer, a SyncML phone without them.
constexpr ContactMapRow kOrganizerTableC[] = {
    {"ADR", kBoth, "ADR", kBoth, "ADR;WORK"},
    {"ADR;2", kBoth, "ADR", kBoth, "ADR;HOME"},
    {"ADR;3, ADR;4, ADR;5", kIn, "ADR", kNone, ""},
    {"TEL;PREF", kIn, "TEL", kNone, ""},
    {"TEL", kBoth, "TEL", kBoth, "TEL"},
    {"TEL;2, TEL;3, TEL;4, TEL;5", kIn, "TEL", kNone, ""},
    {"TEL;PREF;WORK", kIn, "TEL;WORK", kNone, ""},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2", kBoth, "TEL;WORK", kBoth, "TEL;WORK;2"},
    {"TEL;WORK;3", kBoth, "TEL;WORK", kBoth, "TEL;WORK;3"},
    {"TEL;WORK;4, TEL;WORK;5", kIn, "TEL;WORK", kNone, ""},
    {"TEL;PREF;HOME", kIn, "TEL;HOME", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2", kBoth, "TEL;HOME", kBoth, "TEL;HOME;2"},
    {"TEL;HOME;3", kBoth, "TEL;HOME", kBoth, "TEL;HOME;3"},
    {"TEL;HOME;4, TEL;HOME;5", kIn, "TEL;HOME", kNone, ""},
    {"TEL;PREF;CELL", kIn, "TEL;CELL", kNone, ""},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CELL;2", kBoth, "TEL;CELL", kBoth, "TEL;CAR"},
    {"TEL;CELL;3, TEL;CELL;4, TEL;CELL;5", kIn, "TEL;CELL", kNone, ""},
    {"TEL;PREF;FAX", kIn, "TEL;FAX", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;FAX"},
    {"TEL;FAX;2", kBoth, "TEL;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;FAX;3", kBoth, "TEL;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;FAX;4", kBoth, "TEL;FAX", kBoth, "TEL;WORK;FAX;2"},
    {"TEL;FAX;5", kBoth, "TEL;FAX", kBoth, "TEL;WORK;FAX;3"},
    {"EMAIL;PREF", kIn, "EMAIL", kNone, ""},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2", kBoth, "EMAIL", kBoth, "EMAIL;WORK"},
    {"EMAIL;3", kBoth, "EMAIL", kBoth, "EMAIL;HOME"},
    {"EMAIL;4", kBoth, "EMAIL", kBoth, "EMAIL;WORK;2"},
    {"EMAIL;5", kBoth, "EMAIL", kBoth, "EMAIL;WORK;3"},
    {"URL;PREF", kIn, "URL", kNone, ""},
    {"URL", kBoth, "URL", kBoth, "URL"},
    {"URL;2", kBoth, "URL", kBoth, "URL;WORK"},
    {"URL;3", kBoth, "URL", kBoth, "URL;HOME"},
    {"URL;4", kBoth, "URL", kBoth, "URL;WORK;2"},
    {"URL;5", kBoth, "URL", kBoth, "URL;WORK;3"},
    {"", kNone, "ADR", kOut, "ADR;3, ADR;4, ADR;5"},
    {"", kNone, "TEL", kOut, "TEL;2, TEL;3, TEL;4, TEL;5, TEL;6"},
    {"", kNone, "TEL;WORK", kOut, "TEL;WORK;4, TEL;WORK;5, TEL;WORK;6"},
    {"", kNone, "TEL;HOME", kOut, "TEL;HOME;4, TEL;HOME;5, TEL;HOME;6"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;2, TEL;CELL;3, TEL;CELL;4, TEL;CELL;5"},
    {"", kNone, "TEL;FAX", kOut, "TEL;FAX;2"},
    {"", kNone, "EMAIL", kOut, "EMAIL;2"},
    {"", kNone, "URL", kOut, "URL;2"},
};

/// Lotus Notes, a phone served by the phone engine, Notes 8.
constexpr ContactMapRow kNotesTableA1[] = {
    {"ADR", kBoth, "ADR", kBoth, "ADR"},
    {"ADR;2, ADR;3", kOut, "ADR", kIn, "ADR;WORK, ADR;HOME"},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2", kBoth, "TEL;WORK", kBoth, "TEL;WORK;2"},
    {"TEL", kBoth, "TEL;WORK", kBoth, "X-ASSISTANT-TEL"},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2", kBoth, "TEL;HOME", kBoth, "TEL;HOME;2"},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    // The personal mobile number, which Notes 8 names as the second.
    {"TEL;CELL;HOME", kBoth, "TEL;CELL;HOME", kBoth, "TEL;CELL;2"},
    {"TEL;CAR", kIn, "TEL;CELL", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;FAX"},
    {"TEL;FAX;2", kOut, "TEL;FAX", kIn, "TEL;FAX;2"},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL;WORK"},
    {"EMAIL;2, EMAIL;3, EMAIL;4, EMAIL;5", kOut, "EMAIL", kIn,
     "EMAIL;WORK;2, EMAIL;WORK;3, EMAIL;HOME, EMAIL;HOME;2"},
    {"URL", kBoth, "URL", kBoth, "URL"},
    {"URL;2", kOut, "URL", kIn, "URL;2"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;3"},
};

/// Lotus Notes, a phone served by the phone engine, Notes 4.5 to 7.
constexpr ContactMapRow kNotesTableA2[] = {
    {"ADR", kBoth, "ADR", kBoth, "ADR;WORK"},
    {"ADR;2", kOut, "ADR", kIn, "ADR;HOME"},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2, TEL", kIn, "TEL;WORK", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2", kIn, "TEL;HOME", kNone, ""},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CELL;HOME", kBoth, "TEL;CELL;HOME", kBoth, "TEL;CELL;HOME"},
    {"TEL;CAR", kIn, "TEL;CELL", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;FAX;2", kOut, "TEL;FAX", kIn, "TEL;HOME;FAX"},
    {"URL", kBoth, "URL", kBoth, "URL;WORK"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;2"},
    {"", kNone, "TEL;WORK", kOut, "TEL;WORK;2, TEL;WORK;3"},
    {"", kNone, "TEL;HOME", kOut, "TEL;HOME;2"},
};

/// Lotus Notes, a SyncML phone with typed contacts, Notes 8.
constexpr ContactMapRow kNotesTableB1[] = {
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2", kBoth, "TEL;WORK", kBoth, "TEL;WORK;2"},
    {"TEL, TEL;2", kIn, "TEL;WORK", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2", kBoth, "TEL;HOME", kBoth, "TEL;HOME;2"},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    // The personal mobile number, which Notes 8 names as the second.
    {"TEL;CELL;HOME", kBoth, "TEL;CELL;HOME", kBoth, "TEL;CELL;2"},
    {"TEL;HOME;CELL, TEL;CELL;2", kIn, "TEL;CELL;HOME", kNone, ""},
    {"TEL;CELL;WORK, TEL;WORK;CELL, TEL;CAR, TEL;CAR;CELL", kIn, "TEL;CELL", kNone, ""},
    {"TEL;X-ASSISTANT", kBoth, "X-ASSISTANT-TEL", kBoth, "X-ASSISTANT-TEL"},
    // Notes 8 keeps an office and a home fax number, which it names by their place alone.
    {"TEL;FAX;WORK", kBoth, "TEL;WORK;FAX", kBoth, "TEL;FAX"},
    {"TEL;WORK;FAX, TEL;FAX, TEL;CAR;FAX", kIn, "TEL;WORK;FAX", kNone, ""},
    {"TEL;FAX;HOME", kBoth, "TEL;HOME;FAX", kBoth, "TEL;FAX;2"},
    {"TEL;HOME;FAX, TEL;FAX;2", kIn, "TEL;HOME;FAX", kNone, ""},
    {"EMAIL;WORK", kBoth, "EMAIL;WORK", kBoth, "EMAIL;WORK"},
    {"EMAIL;WORK;2", kBoth, "EMAIL;WORK", kBoth, "EMAIL;WORK;2"},
    {"EMAIL;WORK;3", kBoth, "EMAIL;WORK", kBoth, "EMAIL;WORK;3"},
    {"EMAIL, EMAIL;2, EMAIL;3", kIn, "EMAIL;WORK", kNone, ""},
    {"EMAIL;HOME", kBoth, "EMAIL;HOME", kBoth, "EMAIL;HOME"},
    {"EMAIL;HOME;2", kBoth, "EMAIL;HOME", kBoth, "EMAIL;HOME;2"},
    {"URL", kBoth, "URL", kBoth, "URL"},
    {"URL;2", kBoth, "URL", kBoth, "URL;2"},
    {"URL;WORK, URL;HOME", kIn, "URL", kNone, ""},
    {"X-VALTSECONDNAME", kBoth, "X-NICKNAME", kBoth, "X-NICKNAME"},
    {"X-NICKNAME", kIn, "X-NICKNAME", kNone, ""},
    {"", kNone, "EMAIL;WORK", kOut, "EMAIL;WORK;4, EMAIL;WORK;5, EMAIL;WORK;6"},
    {"", kNone, "URL", kOut, "URL;3, URL;4"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;3, TEL;CELL;4, TEL;CELL;5, TEL;CELL;6"},
    {"", kNone, "TEL;CELL;HOME", kOut, "TEL;CELL;HOME;2, TEL;CELL;HOME;3"},
    {"", kNone, "TEL;WORK", kOut, "TEL;WORK;3, TEL;WORK;4"},
    {"", kNone, "TEL;WORK;FAX", kOut, "TEL;FAX;WORK;2, TEL;FAX;WORK;3, TEL;FAX;WORK;4"},
    {"", kNone, "TEL;HOME;FAX", kOut, "TEL;FAX;HOME;2, TEL;FAX;HOME;3"},
};

/// Lotus Notes, a SyncML phone with typed contacts, Notes 6 and 7.
constexpr ContactMapRow kNotesTableB2[] = {
    {"ADR;WORK", kBoth, "ADR;WORK", kBoth, "ADR;WORK"},
    {"ADR", kIn, "ADR;WORK", kNone, ""},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL", kIn, "TEL;WORK", kNone, ""},
    {"TEL;CELL;WORK", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;WORK;CELL, TEL;CELL", kIn, "TEL;CELL", kNone, ""},
    {"TEL;CELL;HOME", kBoth, "TEL;CELL;HOME", kBoth, "TEL;CELL;HOME"},
    {"TEL;HOME;CELL, TEL;CELL;2", kIn, "TEL;CELL;HOME", kNone, ""},
    {"TEL;CAR, TEL;CAR;CELL, TEL;CAR;FAX", kIn, "TEL;CELL", kNone, ""},
    {"TEL;FAX;WORK", kBoth, "TEL;WORK;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;WORK;FAX, TEL;FAX", kIn, "TEL;WORK;FAX", kNone, ""},
    {"TEL;FAX;HOME", kBoth, "TEL;HOME;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;HOME;FAX", kIn, "TEL;HOME;FAX", kNone, ""},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2", kBoth, "EMAIL", kBoth, "EMAIL;2"},
    {"EMAIL;3", kBoth, "EMAIL", kBoth, "EMAIL;3"},
    {"EMAIL;4", kBoth, "EMAIL", kBoth, "EMAIL;4"},
    {"EMAIL;WORK, EMAIL;HOME, EMAIL;WORK;2, EMAIL;HOME;2", kIn, "EMAIL", kNone, ""},
    {"URL;WORK", kBoth, "URL", kBoth, "URL;WORK"},
    {"URL", kIn, "URL", kNone, ""},
    {"X-VALTSECONDNAME", kBoth, "X-NICKNAME", kBoth, "X-NICKNAME"},
    {"X-NICKNAME", kIn, "X-NICKNAME", kNone, ""},
    {"", kNone, "EMAIL", kOut, "EMAIL;5, EMAIL;6, EMAIL;7, EMAIL;8"},
    {"", kNone, "URL", kOut, "URL;WORK;2"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;2, TEL;CELL;3, TEL;CELL;4, TEL;CELL;5, TEL;CELL;6"},
    {"", kNone, "TEL;CELL;HOME", kOut, "TEL;CELL;HOME;2, TEL;CELL;HOME;3"},
    {"", kNone, "ADR;WORK", kOut, "ADR;WORK;2"},
    {"", kNone, "TEL;WORK", kOut, "TEL;WORK;2"},
    {"", kNone, "TEL;WORK;FAX", kOut, "TEL;FAX;WORK;2, TEL;FAX;WORK;3"},
    {"", kNone, "TEL;HOME;FAX", kOut, "TEL;FAX;HOME;2"},
};

/// Lotus Notes, a SyncML phone with typed contacts, Notes 4.5 and 5.
constexpr ContactMapRow kNotesTableB3[] = {
    {"ADR;WORK", kBoth, "ADR;WORK", kBoth, "ADR;WORK"},
    {"ADR", kIn, "ADR;WORK", kNone, ""},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL", kIn, "TEL;WORK", kNone, ""},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CELL;WORK, TEL;WORK;CELL, TEL;CAR, TEL;CAR;CELL, TEL;CAR;FAX", kIn, "TEL;CELL", kNone,
     ""},
    {"TEL;FAX;WORK", kBoth, "TEL;WORK;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;WORK;FAX, TEL;FAX", kIn, "TEL;WORK;FAX", kNone, ""},
    {"TEL;FAX;HOME", kBoth, "TEL;HOME;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;HOME;FAX", kIn, "TEL;HOME;FAX", kNone, ""},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2", kBoth, "EMAIL", kBoth, "EMAIL;2"},
    {"EMAIL;3", kBoth, "EMAIL", kBoth, "EMAIL;3"},
    {"EMAIL;4", kBoth, "EMAIL", kBoth, "EMAIL;4"},
    {"EMAIL;WORK, EMAIL;HOME, EMAIL;WORK;2, EMAIL;HOME;2", kIn, "EMAIL", kNone, ""},
    {"URL;WORK", kBoth, "URL", kBoth, "URL;WORK"},
    {"URL", kIn, "URL", kNone, ""},
    {"X-VALTSECONDNAME", kBoth, "X-NICKNAME", kBoth, "X-NICKNAME"},
    {"X-NICKNAME", kIn, "X-NICKNAME", kNone, ""},
    {"", kNone, "EMAIL", kOut, "EMAIL;5, EMAIL;6, EMAIL;7, EMAIL;8"},
    {"", kNone, "URL", kOut, "URL;WORK;2"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;2, TEL;CELL;3, TEL;CELL;4, TEL;CELL;5, TEL;CELL;6"},
    {"", kNone, "ADR;WORK", kOut, "ADR;WORK;2"},
    {"", kNone, "TEL;WORK", kOut, "TEL;WORK;2"},
    {"", kNone, "TEL;WORK;FAX", kOut, "TEL;FAX;WORK;2, TEL;FAX;WORK;3"},
    {"", kNone, "TEL;HOME;FAX", kOut, "TEL;FAX;HOME;2"},
};

/// Lotus Notes, a SyncML phone without them, Notes 8.
constexpr ContactMapRow kNotesTableC1[] = {
    {"ADR", kBoth, "ADR", kBoth, "ADR"},
    {"ADR;2", kBoth, "ADR", kBoth, "ADR;WORK"},
    {"ADR;3", kBoth, "ADR", kBoth, "ADR;HOME"},
    {"ADR;4, ADR;5", kIn, "ADR", kNone, ""},
    {"TEL;PREF;WORK, TEL;PREF;WORK;2, TEL;PREF;WORK;3, TEL;PREF;WORK;4, TEL;PREF;WORK;5", kIn,
     "TEL;WORK", kNone, ""},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2", kBoth, "TEL;WORK", kBoth, "TEL;WORK;2"},
    {"TEL;WORK;3", kBoth, "TEL;WORK", kBoth, "X-ASSISTANT-TEL"},
    {"TEL;WORK;4, TEL;WORK;5, TEL;PREF, TEL, TEL;2, TEL;3, TEL;4, TEL;5", kIn, "TEL;WORK", kNone,
     ""},
    {"TEL;PREF;HOME", kIn, "TEL;HOME", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2", kBoth, "TEL;HOME", kBoth, "TEL;HOME;2"},
    {"TEL;HOME;3, TEL;HOME;4, TEL;HOME;5", kIn, "TEL;HOME", kNone, ""},
    {"TEL;PREF;CELL", kIn, "TEL;CELL", kNone, ""},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CELL;2", kBoth, "TEL;CELL", kBoth, "TEL;CELL;2"},
    {"TEL;CELL;3, TEL;CELL;4, TEL;CELL;5", kIn, "TEL;CELL", kNone, ""},
    {"TEL;PREF;FAX", kIn, "TEL;FAX", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;FAX"},
    {"TEL;FAX;2", kBoth, "TEL;FAX", kBoth, "TEL;FAX;2"},
    {"TEL;FAX;3, TEL;FAX;4, TEL;FAX;5", kIn, "TEL;FAX", kNone, ""},
    {"EMAIL;PREF", kIn, "EMAIL", kNone, ""},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL;WORK"},
    {"EMAIL;2", kBoth, "EMAIL", kBoth, "EMAIL;WORK;2"},
    {"EMAIL;3", kBoth, "EMAIL", kBoth, "EMAIL;WORK;3"},
    {"EMAIL;4", kBoth, "EMAIL", kBoth, "EMAIL;HOME"},
    {"EMAIL;5", kBoth, "EMAIL", kBoth, "EMAIL;HOME;2"},
    {"URL;PREF", kIn, "URL", kNone, ""},
    {"URL", kBoth, "URL", kBoth, "URL"},
    {"URL;2", kBoth, "URL", kBoth, "URL;2"},
    {"URL;3, URL;4, URL;5", kIn, "URL", kNone, ""},
    {"", kNone, "EMAIL", kOut, "EMAIL;WORK;4"},
    {"", kNone, "URL", kOut, "URL;3, URL;4, URL;5, URL;6"},
    {"", kNone, "ADR", kOut, "ADR;4, ADR;5"},
    {"", kNone, "TEL;WORK", kOut,
     "TEL;WORK;4, TEL;WORK;5, TEL;WORK;6, TEL;WORK;7, TEL;WORK;8, TEL;WORK;9, TEL;WORK;10, "
     "TEL;WORK;11, TEL;WORK;12, TEL;WORK;13, TEL;WORK;14, TEL;WORK;15, TEL;WORK;16"},
    {"", kNone, "TEL;HOME", kOut, "TEL;HOME;3, TEL;HOME;4, TEL;HOME;5, TEL;HOME;6"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;3, TEL;CELL;4, TEL;CELL;5, TEL;CELL;6"},
    {"", kNone, "TEL;FAX", kOut, "TEL;FAX;3, TEL;FAX;4, TEL;FAX;5, TEL;FAX;6"},
};

/// Lotus Notes, a SyncML phone without them, Notes 4.5 to 7.
constexpr ContactMapRow kNotesTableC2[] = {
    {"ADR", kBoth, "ADR", kBoth, "ADR;WORK"},
    {"ADR;2", kBoth, "ADR", kBoth, "ADR;HOME"},
    {"ADR;3, ADR;4, ADR;5", kIn, "ADR", kNone, ""},
    {"TEL;PREF;WORK, TEL;PREF;WORK;2, TEL;PREF;WORK;3, TEL;PREF;WORK;4, TEL;PREF;WORK;5", kIn,
     "TEL;WORK", kNone, ""},
    {"TEL;WORK", kBoth, "TEL;WORK", kBoth, "TEL;WORK"},
    {"TEL;WORK;2, TEL;WORK;3, TEL;WORK;4, TEL;WORK;5, TEL;PREF, TEL, TEL;2, TEL;3, TEL;4, TEL;5",
     kIn, "TEL;WORK", kNone, ""},
    {"TEL;PREF;HOME", kIn, "TEL;HOME", kNone, ""},
    {"TEL;HOME", kBoth, "TEL;HOME", kBoth, "TEL;HOME"},
    {"TEL;HOME;2, TEL;HOME;3, TEL;HOME;4, TEL;HOME;5", kIn, "TEL;HOME", kNone, ""},
    {"TEL;PREF;CELL", kIn, "TEL;CELL", kNone, ""},
    {"TEL;CELL", kBoth, "TEL;CELL", kBoth, "TEL;CELL"},
    {"TEL;CELL;2", kBoth, "TEL;CELL", kBoth, "TEL;CELL;HOME"},
    {"TEL;CELL;3, TEL;CELL;4, TEL;CELL;5", kIn, "TEL;CELL", kNone, ""},
    {"TEL;PREF;FAX", kIn, "TEL;FAX", kNone, ""},
    {"TEL;FAX", kBoth, "TEL;FAX", kBoth, "TEL;WORK;FAX"},
    {"TEL;FAX;2", kBoth, "TEL;FAX", kBoth, "TEL;HOME;FAX"},
    {"TEL;FAX;3, TEL;FAX;4, TEL;FAX;5", kIn, "TEL;FAX", kNone, ""},
    {"EMAIL;PREF", kIn, "EMAIL", kNone, ""},
    {"EMAIL", kBoth, "EMAIL", kBoth, "EMAIL"},
    {"EMAIL;2", kBoth, "EMAIL", kBoth, "EMAIL;2"},
    {"EMAIL;3", kBoth, "EMAIL", kBoth, "EMAIL;3"},
    {"EMAIL;4", kBoth, "EMAIL", kBoth, "EMAIL;4"},
    {"EMAIL;5", kIn, "EMAIL", kNone, ""},
    {"URL;PREF", kIn, "URL", kNone, ""},
    {"URL", kBoth, "URL", kBoth, "URL;WORK"},
    {"URL;2, URL;3, URL;4, URL;5", kIn, "URL", kNone, ""},
    {"", kNone, "EMAIL", kOut, "EMAIL;5, EMAIL;6"},
    {"", kNone, "URL", kOut, "URL;WORK;2, URL;WORK;3, URL;WORK;4, URL;WORK;5, URL;WORK;6"},
    {"", kNone, "ADR", kOut, "ADR;3, ADR;4, ADR;5"},
    {"", kNone, "TEL;WORK", kOut,
     "TEL;WORK;2, TEL;WORK;3, TEL;WORK;4, TEL;WORK;5, TEL;WORK;6, TEL;WORK;7, TEL;WORK;8, "
     "TEL;WORK;9, TEL;WORK;10, TEL;WORK;11, TEL;WORK;12, TEL;WORK;13, TEL;WORK;14, TEL;WORK;15, "
     "TEL;WORK;16"},
    {"", kNone, "TEL;HOME", kOut, "TEL;HOME;2, TEL;HOME;3, TEL;HOME;4, TEL;HOME;5, TEL;HOME;6"},
    {"", kNone, "TEL;CELL", kOut, "TEL;CELL;3, TEL;CELL;4, TEL;CELL;5, TEL;CELL;6"},
    {"", kNone, "TEL;FAX", kOut, "TEL;FAX;3, TEL;FAX;4, TEL;FAX;5, TEL;FAX;6"},
};

/// The three tables of an application whose maps do not depend on its version.
struct ProtocolTables
{
    std::span<const ContactMapRow> phoneEngine;
    std::span<const ContactMapRow> typedSyncML;
    std::span<const ContactMapRow> plainSyncML;
};

constexpr ProtocolTables kWindowsContactsTables{kWindowsContactsTableA, kWindowsContactsTableB,
                                                kWindowsContactsTableC};
constexpr ProtocolTables kAddressBookTables{kAddressBookTableA, kAddressBookTableB,
                                            kAddressBookTableC};
constexpr ProtocolTables kOutlookTables{kOutlookTableA, kOutlookTableB, kOutlookTableC};
constexpr ProtocolTables kOrganizerTables{kOrganizerTableA, kOrganizerTableB, kOrganizerTableC};

/// Lotus Notes has three contact forms for a SyncML phone with typed contacts (4.5 and 5, 6 and
/// 7, from 8) and two for the others (up to 7, from 8).
ProtocolTables notesTables(int version)
{
    if (version >= 8)
        return {kNotesTableA1, kNotesTableB1, kNotesTableC1};
    if (version >= 6)
        return {kNotesTableA2, kNotesTableB2, kNotesTableC2};
    return {kNotesTableA2, kNotesTableB3, kNotesTableC2};
}

const ProtocolTables* applicationTables(std::uint16_t pimApplication)
{
    switch (pimApplication) {
    case kPimVista:
    case kPimWindows7:
        return &kWindowsContactsTables;
    case kPimAddressBook:
        return &kAddressBookTables;
    case kPimOutlook:
        return &kOutlookTables;
    case kPimOrganizer:
        return &kOrganizerTables;
    default:
        return nullptr;
    }
}

std::span<const ContactMapRow> byProtocol(const ProtocolTables& tables, std::uint16_t protocol,
                                          std::uint32_t deviceOptions)
{
    if (protocol == kProtocolPhoneEngine)
        return tables.phoneEngine;
    if (protocol != kProtocolSyncML)
        return {};
    return (deviceOptions & kTypedContactsOption) ? tables.typedSyncML : tables.plainSyncML;
}

} // namespace

std::span<const ContactMapRow> ContactMapRows(std::uint16_t pimApplication, int version,
                                              std::uint16_t protocol, std::uint32_t deviceOptions)
{
    if (pimApplication == kPimNotes)
        return byProtocol(notesTables(version), protocol, deviceOptions);
    if (const ProtocolTables* tables = applicationTables(pimApplication))
        return byProtocol(*tables, protocol, deviceOptions);
    return {};
}

std::int32_t AddContactPropertyRules(std::uint16_t pimApplication, int version,
                                     CSetupCollection& setups)
{
    if (pimApplication != kPimNotes && !applicationTables(pimApplication))
        return syncmodel::E_FAIL;
    const std::span<const ContactMapRow> rows = ContactMapRows(
        pimApplication, version, setups.GetDeviceProtocol(), setups.m_dwDeviceOptions);
    if (!rows.empty())
        WriteContactMaps(setups.m_MapSetup, rows);
    return syncmodel::S_OK;
}

} // namespace quenlo2
