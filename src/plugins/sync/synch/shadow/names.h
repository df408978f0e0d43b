#pragma once

#include "syncmodel/setup/dumpformat.h"
#include "syncmodel/text/formattext.h"

#include <QString>

#include <cstdint>

namespace synch {

/// What an entry carries to the other side, also the pass or action of an engine call.
enum EntryState : std::int16_t {
    kSrc = 0,
    kIns = 1,
    kAmd = 2,
    kDel = 3,
    kShd = 4,
    kDtd = 5,
    kRei = 6,
    kUnd = 7,
};

/// The bit of an entry's filter word that puts it outside the run's window or filters.
inline constexpr std::int16_t kOutsideWindow = 2;
/// The filter word of an amendment that is not written.
inline constexpr std::int16_t kFilterExactlyThree = 3;

using syncmodel::DataTypeName;
using syncmodel::FormatText;

/// "SRC", "INS", "AMD", "DEL", "SHD", "DTD", "REI", "UND", and "UNK" for any other code.
QString EntryStateName(int code);

} // namespace synch
