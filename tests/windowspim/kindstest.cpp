// The kind of each number, address and e-mail or web address that a SyncML phone with typed
// contacts gives Windows Contacts: what the contact keeps it as, and what a phone gets back from
// there.

#include "support/engines/kindtrip.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

namespace {

using support::KindRow;

/// An empty column: a contact has no place for it, and it stays on the first phone.
constexpr KindRow kContactKinds[] = {
    {"TEL", "TEL", "TEL"},
    {"TEL;TYPE=PREF", "TEL;PREF", "TEL;PREF"},
    {"TEL;TYPE=WORK", "TEL;WORK", "TEL;WORK"},
    {"TEL;TYPE=HOME", "TEL;HOME", "TEL;HOME"},
    {"TEL;TYPE=CELL", "TEL;CELL", "TEL;CELL"},
    {"TEL;TYPE=CAR", "TEL;CAR", "TEL;CAR"},
    {"TEL;TYPE=CELL,HOME", "TEL;CELL;HOME", "TEL;CELL;HOME"},
    {"TEL;TYPE=CELL,WORK", "TEL;CELL;WORK", "TEL;CELL;WORK"},
    {"TEL;TYPE=FAX", "TEL;FAX;WORK", "TEL;FAX;WORK"},
    {"TEL;TYPE=FAX,WORK", "TEL;FAX;WORK", "TEL;FAX;WORK"},
    {"TEL;TYPE=FAX,HOME", "TEL;FAX;HOME", "TEL;FAX;HOME"},
    {"TEL;TYPE=PAGER", "TEL;PAGER", "TEL;PAGER"},
    {"TEL;TYPE=VIDEO", "TEL;VIDEO", "TEL;VIDEO"},
    {"TEL;TYPE=MODEM", "TEL;MODEM", "TEL;MODEM"},
    {"TEL;TYPE=X-ASSISTANT", "", ""},
    {"X-SIP", "", ""},
    {"EMAIL", "EMAIL", "EMAIL"},
    {"EMAIL;TYPE=WORK", "EMAIL;WORK", "EMAIL;WORK"},
    {"EMAIL;TYPE=HOME", "EMAIL;HOME", "EMAIL;HOME"},
    {"URL", "URL", "URL"},
    {"URL;TYPE=WORK", "URL;WORK", "URL;WORK"},
    {"URL;TYPE=HOME", "URL;HOME", "URL;HOME"},
    {"ADR;TYPE=WORK", "ADR;WORK", "ADR;WORK"},
    {"ADR;TYPE=HOME", "ADR;HOME", "ADR;HOME"},
};

// A contact holds any number of a kind: none is left out for the number of its kind.
const QStringList kManyOfAKind{
    u"TEL:+44 700 101"_qs,
    u"TEL:+44 700 102"_qs,
    u"TEL:+44 700 103"_qs,
    u"URL:http://example.org/one"_qs,
    u"URL:http://example.org/two"_qs,
    u"ADR;TYPE=HOME:;;1 Home St;London;;N1;UK"_qs,
    u"ADR;TYPE=HOME:;;2 Home St;Leeds;;L1;UK"_qs,
};

TEST(WindowsContactsKinds, EveryKindOfTheSyncMLPhoneKeepsItsPlaceInAContactAndComesBack)
{
    const QStringList together[] = {kManyOfAKind};
    const QString folder =
        support::tripKindRows(u"phone-wincontacts-phone"_qs, kContactKinds, together);
    QStringList many = kManyOfAKind;
    many.replaceInStrings(u";TYPE="_qs, u";"_qs);
    many.sort();
    for (const char* stem : {"middle.vcf", "last.vcf"}) {
        SCOPED_TRACE(stem);
        const auto cards =
            support::kindLinesByFamily(folder + u"/out/"_qs + QString::fromLatin1(stem));
        EXPECT_EQ(cards.value(u"Together0"_qs).join(u" | "_qs), many.join(u" | "_qs));
    }
}

} // namespace
