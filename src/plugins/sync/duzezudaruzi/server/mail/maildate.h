#pragma once

#include "platform/export.h"

#include <QString>

namespace duzezudaruzi {

/// The RFC 822 date of a record's date ("%Y%m%dT%H%M%S" local, or with "Z" in UTC), with English
/// names and the local zone at that moment: "Tue, 01 Jun 2010 10:00:00 +0200". Empty when the
/// value is no date.
KAVREL_EXPORT QString FormatMailDate(const QString& recordDate);

/// The record's local "%Y%m%dT%H%M%S" of a received Date header; empty when it is no date.
KAVREL_EXPORT QString ParseMailDate(const QString& headerValue);

} // namespace duzezudaruzi
