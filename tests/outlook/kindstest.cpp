// The kind of each number, address and e-mail or web address that a SyncML phone with typed
// contacts gives Outlook: what Outlook keeps it as, and what a phone gets back from there.

#include "support/engines/kindtrip.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

namespace outlooktest {
namespace {

using support::KindRow;

/// An empty store column is a number that Outlook has no place for.
constexpr KindRow kOutlookKinds[] = {
    {"TEL", "TEL", "TEL"},
    {"TEL;TYPE=PREF", "TEL;PREF", "TEL;PREF"},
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
    {"TEL;TYPE=VIDEO", "TEL;VIDEO", "TEL;VIDEO"},
    {"X-SIP", "X-SIP", "X-SIP"},
    {"X-SIP;TYPE=POC", "X-SIP;POC", "X-SIP;POC"},
    {"EMAIL", "EMAIL", "EMAIL"},
    {"EMAIL;TYPE=WORK", "EMAIL", "EMAIL"},
    {"EMAIL;TYPE=HOME", "EMAIL", "EMAIL"},
    {"URL", "URL;WORK", "URL;WORK"},
    {"URL;TYPE=WORK", "URL;WORK", "URL;WORK"},
    {"URL;TYPE=HOME", "URL;HOME", "URL;HOME"},
    {"ADR", "ADR", "ADR"},
    {"ADR;TYPE=WORK", "ADR;WORK", "ADR;WORK"},
    {"ADR;TYPE=HOME", "ADR;HOME", "ADR;HOME"},
};

const QStringList kPronunciations{u"X-PHONETIC-LAST-NAME:Rindokuvisuto"_qs,
                                  u"X-PHONETIC-FIRST-NAME:Ada"_qs};
const QStringList kCarAndHomeMobile{u"TEL;TYPE=CAR:+44 700 100"_qs,
                                    u"TEL;TYPE=CELL,HOME:+44 700 200"_qs};
const QStringList kMobileCarAndHomeMobile{u"TEL;TYPE=CELL:+44 700 300"_qs,
                                          u"TEL;TYPE=CAR:+44 700 100"_qs,
                                          u"TEL;TYPE=CELL,HOME:+44 700 200"_qs};

TEST(OutlookKinds, EveryKindOfTheSyncMLPhoneKeepsItsPlaceThroughOutlookAndBack)
{
    const QStringList together[] = {kCarAndHomeMobile, kMobileCarAndHomeMobile, kPronunciations};
    const QString folder =
        support::tripKindRows(u"phone-outlook-phone"_qs, kOutlookKinds, together);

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
    // How the names sound reaches a phone again, kept in Outlook's pronunciation fields.
    EXPECT_EQ(support::kindLinesByFamily(folder + u"/out/last.vcf"_qs)
                  .value(u"Together2"_qs)
                  .join(u" | "_qs),
              u"X-PHONETIC-FIRST-NAME:Ada | X-PHONETIC-LAST-NAME:Rindokuvisuto"_qs);
}

} // namespace
} // namespace outlooktest
