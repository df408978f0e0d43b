// The e-mail addresses, numbers and web addresses of each kind that a SyncML phone with typed
// contacts gives the address book: what it keeps them as, and what a phone gets back from there.

#include "support/engines/kindtrip.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

namespace {

using support::KindRow;

/// An empty column: the address book has no place for it.
constexpr KindRow kAddressBookKinds[] = {
    {"TEL", "TEL;WORK", "TEL;WORK"},
    {"TEL;TYPE=WORK", "TEL;WORK", "TEL;WORK"},
    {"TEL;TYPE=HOME", "TEL;HOME", "TEL;HOME"},
    {"TEL;TYPE=CELL", "TEL;CELL", "TEL;CELL"},
    {"TEL;TYPE=CAR", "TEL;CELL", "TEL;CELL"},
    {"TEL;TYPE=FAX", "TEL;FAX;WORK", "TEL;FAX;WORK"},
    {"TEL;TYPE=PAGER", "TEL;PAGER", "TEL;PAGER"},
    {"TEL;TYPE=MODEM", "", ""},
    {"EMAIL", "EMAIL", "EMAIL"},
    {"EMAIL;TYPE=WORK", "EMAIL", "EMAIL"},
    {"EMAIL;TYPE=HOME", "EMAIL", "EMAIL"},
    {"URL", "URL;WORK", "URL;WORK"},
    {"URL;TYPE=HOME", "URL;HOME", "URL;HOME"},
    {"X-SIP", "", ""},
};

const QStringList kPronunciations{u"X-PHONETIC-LAST-NAME:Rindokuvisuto"_qs,
                                  u"X-PHONETIC-FIRST-NAME:Ada"_qs};
const QStringList kThreeHomeAddresses{u"EMAIL;TYPE=HOME:one@example.org"_qs,
                                      u"EMAIL;TYPE=HOME:two@example.org"_qs,
                                      u"EMAIL;TYPE=HOME:three@example.org"_qs};

TEST(AddressBookKinds, EveryKindOfTheSyncMLPhoneTakesItsPlaceInTheAddressBookAndComesBack)
{
    const QStringList together[] = {kThreeHomeAddresses, kPronunciations};
    const QString folder =
        support::tripKindRows(u"phone-addressbook-phone"_qs, kAddressBookKinds, together);

    // The second and third home address take free places too, where only the first was kept.
    const QString addresses =
        u"EMAIL:one@example.org | EMAIL:three@example.org | EMAIL:two@example.org"_qs;
    for (const char* stem : {"middle.vcf", "last.vcf"}) {
        SCOPED_TRACE(stem);
        const auto cards =
            support::kindLinesByFamily(folder + u"/out/"_qs + QString::fromLatin1(stem));
        EXPECT_EQ(cards.value(u"Together0"_qs).join(u" | "_qs), addresses);
    }
    // How the names sound reaches a phone again, in any language of the address book.
    EXPECT_EQ(support::kindLinesByFamily(folder + u"/out/last.vcf"_qs)
                  .value(u"Together1"_qs)
                  .join(u" | "_qs),
              u"X-PHONETIC-FIRST-NAME:Ada | X-PHONETIC-LAST-NAME:Rindokuvisuto"_qs);
}

} // namespace
