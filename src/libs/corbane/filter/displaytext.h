#pragma once

#include "platform/export.h"

#include <QVariant>

class QAbstractItemModel;

namespace corbane {

/// The CFilterModel::GroupingType of a column; 0 when the model names none.
int columnType(const QAbstractItemModel& model, int column);

/// Dates and sizes as the user sees them. Values of other column types come back unchanged.
KAVREL_EXPORT QVariant ConvertVariantToText(const QVariant& value, int groupingType);

} // namespace corbane
