#pragma once

#include "corbane/contacts/contact.h"

namespace corbane {

/// Whether a contact's stored number stands for `number`.
bool numberMatches(const CContact::SAddress& stored, const QString& number);

// Two numbers can match only when their keys are equal, so an index can be built on them.
QString matchKey(const CContact::SAddress& stored);
QString matchKey(const QString& number);

} // namespace corbane
