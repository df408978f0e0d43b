#pragma once

// What a whole run told its user of the records that it carried.

#include "support/engines/recordingsink.h"

#include <QStringList>

namespace smlservertest {

/// The texts of the warnings of records that went to the phone without some of their fields.
QStringList fieldsNotHeldOf(const support::RecordingSink& sink);
/// The texts of the warnings titled as synchronisation errors.
QStringList synchronisationErrorsOf(const support::RecordingSink& sink);

} // namespace smlservertest
