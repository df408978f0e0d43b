// The kind of each number, address and e-mail or web address that a SyncML phone with typed
// contacts gives Lotus Notes: what Notes keeps it as, and what a phone gets back from there.

#include "support/engines/kindtrip.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <gtest/gtest.h>

namespace {

using support::KindRow;

/// An empty column: Lotus Notes has no place for it, and it stays on the first phone.
constexpr KindRow kNotesKinds[] = {
    {"TEL", "TEL;WORK", "TEL;WORK"},
    {"TEL;TYPE=PREF", "TEL;WORK", "TEL;WORK"},
    {"TEL;TYPE=WORK", "TEL;WORK", "TEL;WORK"},
    {"TEL;TYPE=HOME", "TEL;HOME", "TEL;HOME"},
    {"TEL;TYPE=CELL", "TEL;CELL", "TEL;CELL"},
    {"TEL;TYPE=CAR", "TEL;CELL", "TEL;CELL"},
    {"TEL;TYPE=CELL,HOME", "TEL;CELL;HOME", "TEL;CELL;HOME"},
    {"TEL;TYPE=CELL,WORK", "TEL;CELL", "TEL;CELL"},
    {"TEL;TYPE=FAX", "TEL;FAX;WORK", "TEL;FAX;WORK"},
    {"TEL;TYPE=FAX,WORK", "TEL;FAX;WORK", "TEL;FAX;WORK"},
    {"TEL;TYPE=FAX,HOME", "TEL;FAX;HOME", "TEL;FAX;HOME"},
    {"TEL;TYPE=PAGER", "TEL;PAGER", "TEL;PAGER"},
    {"TEL;TYPE=MODEM", "", ""},
    {"TEL;TYPE=X-ASSISTANT", "TEL;X-ASSISTANT", "TEL;X-ASSISTANT"},
    {"TEL;TYPE=VIDEO", "", ""},
    {"X-SIP", "", ""},
    {"EMAIL", "EMAIL;WORK", "EMAIL;WORK"},
    {"EMAIL;TYPE=WORK", "EMAIL;WORK", "EMAIL;WORK"},
    {"EMAIL;TYPE=HOME", "EMAIL;HOME", "EMAIL;HOME"},
    {"URL", "URL", "URL"},
    {"URL;TYPE=WORK", "URL", "URL"},
    {"URL;TYPE=HOME", "URL", "URL"},
};

// A car phone takes the free mobile number, and a home mobile the personal one.
const QStringList kCarAndHomeMobile{u"TEL;TYPE=CAR:+44 700 100"_qs,
                                    u"TEL;TYPE=CELL,HOME:+44 700 200"_qs};

TEST(NotesKinds, EveryKindOfTheSyncMLPhoneTakesItsPlaceInNotesAndComesBack)
{
    const QStringList together[] = {kCarAndHomeMobile};
    const QString folder = support::tripKindRows(u"phone-notes-phone"_qs, kNotesKinds, together);
    for (const char* stem : {"middle.vcf", "last.vcf"}) {
        SCOPED_TRACE(stem);
        const auto cards =
            support::kindLinesByFamily(folder + u"/out/"_qs + QString::fromLatin1(stem));
        EXPECT_EQ(cards.value(u"Together0"_qs).join(u" | "_qs),
                  u"TEL;CELL:+44 700 100 | TEL;CELL;HOME:+44 700 200"_qs);
    }
}

} // namespace
