#pragma once

#include "platform/export.h"

#include <QString>
#include <QStringList>

namespace syncmodel {

/// A resource text with its "%s" and "%d" filled by `values`, in the order they appear; "%%" is a
/// percent sign. A placeholder without a value stays empty.
KAVREL_EXPORT QString FormatText(const QString& format, const QStringList& values);

} // namespace syncmodel
