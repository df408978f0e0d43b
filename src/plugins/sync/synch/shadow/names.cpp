/*
 * Turns an entry state's code into its three-letter name by a range-checked table lookup.
 */
#include "sync/synch/shadow/names.h"

#include <array>

namespace synch {

namespace {

// The position is the code, so the order must match EntryState: kDel is 3 and gives "DEL".
constexpr std::array<const char16_t*, 8> kEntryStates = {u"SRC", u"INS", u"AMD", u"DEL",
                                                         u"SHD", u"DTD", u"REI", u"UND"};

template<std::size_t count>
QString pick(const std::array<const char16_t*, count>& names, int index, const QString& other)
{
    if (index < 0 || index >= int(count))
        return other;
    return QString::fromUtf16(names[std::size_t(index)]);
}

} // namespace

QString EntryStateName(int code)
{
    return pick(kEntryStates, code, u"UNK"_qs);
}

} // namespace synch
