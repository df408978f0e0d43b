// The kind of each number, address and e-mail or web address that a SyncML phone with typed
// contacts gives the Organizer: what the Organizer keeps it as, and what a phone gets back from
// there.

#include "support/engines/kindtrip.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

namespace {

using support::KindRow;

/// An empty column: the Organizer has no place for it, and it stays on the first phone.
constexpr KindRow kOrganizerKinds[] = {
    {"TEL", "TEL", "TEL"},
    {"TEL;TYPE=PREF", "TEL", "TEL"},
    {"TEL;TYPE=WORK", "TEL;WORK", "TEL;WORK"},
    {"TEL;TYPE=HOME", "TEL;HOME", "TEL;HOME"},
    {"TEL;TYPE=CELL", "TEL;CELL", "TEL;CELL"},
    {"TEL;TYPE=CAR", "TEL;CAR", "TEL;CAR"},
    {"TEL;TYPE=CELL,HOME", "TEL;CELL", "TEL;CELL"},
    {"TEL;TYPE=CELL,WORK", "TEL;CELL", "TEL;CELL"},
    {"TEL;TYPE=FAX", "TEL;FAX", "TEL;FAX"},
    {"TEL;TYPE=FAX,WORK", "TEL;FAX;WORK", "TEL;FAX;WORK"},
    {"TEL;TYPE=FAX,HOME", "TEL;FAX;HOME", "TEL;FAX;HOME"},
    {"TEL;TYPE=PAGER", "TEL;PAGER", "TEL;PAGER"},
    {"TEL;TYPE=MODEM", "", ""},
    {"TEL;TYPE=X-ASSISTANT", "TEL;X-ASSISTANT", "TEL;X-ASSISTANT"},
    {"TEL;TYPE=VIDEO", "", ""},
    {"X-SIP", "", ""},
    {"X-SIP;TYPE=POC", "", ""},
    {"EMAIL", "EMAIL", "EMAIL"},
    {"EMAIL;TYPE=WORK", "EMAIL;WORK", "EMAIL;WORK"},
    {"EMAIL;TYPE=HOME", "EMAIL;HOME", "EMAIL;HOME"},
    {"URL", "URL", "URL"},
    {"URL;TYPE=WORK", "URL;WORK", "URL;WORK"},
    {"URL;TYPE=HOME", "URL;HOME", "URL;HOME"},
    {"ADR", "ADR;WORK", "ADR;WORK"},
    {"ADR;TYPE=WORK", "ADR;WORK", "ADR;WORK"},
    {"ADR;TYPE=HOME", "ADR;HOME", "ADR;HOME"},
};

const QStringList kCarAndHomeMobile{u"TEL;TYPE=CAR:+44 700 100"_qs,
                                    u"TEL;TYPE=CELL,HOME:+44 700 200"_qs};
const QStringList kMobileCarAndHomeMobile{u"TEL;TYPE=CELL:+44 700 300"_qs,
                                          u"TEL;TYPE=CAR:+44 700 100"_qs,
                                          u"TEL;TYPE=CELL,HOME:+44 700 200"_qs};

TEST(OrganizerKinds, EveryKindOfTheSyncMLPhoneKeepsItsPlaceThroughTheOrganizerAndBack)
{
    const QStringList together[] = {kCarAndHomeMobile, kMobileCarAndHomeMobile};
    const QString folder =
        support::tripKindRows(u"phone-organizer-phone"_qs, kOrganizerKinds, together);

    // A home mobile takes the free mobile number, and the car phone stays the car phone; beside
    // a mobile of no kind, the home mobile has no place.
    const QString carAndMobile = u"TEL;CAR:+44 700 100 | TEL;CELL:+44 700 200"_qs;
    const QString mobileAndCar = u"TEL;CAR:+44 700 100 | TEL;CELL:+44 700 300"_qs;
    for (const char* stem : {"middle.vcf", "last.vcf"}) {
        SCOPED_TRACE(stem);
        const auto cards =
            support::kindLinesByFamily(folder + u"/out/"_qs + QString::fromLatin1(stem));
        EXPECT_EQ(cards.value(u"Together0"_qs).join(u" | "_qs), carAndMobile);
        EXPECT_EQ(cards.value(u"Together1"_qs).join(u" | "_qs), mobileAndCar);
    }
}

} // namespace
