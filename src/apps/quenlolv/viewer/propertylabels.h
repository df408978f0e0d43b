#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace quenlolv {

/// A label that shows the property with an empty label cell.
inline const QString kUnlabelled = u"*"_qs;

/// Whether and under which label a property of an entry of the data type is shown: empty for
/// not shown, kUnlabelled for shown without a label, else the label. Name and parameters are
/// compared in upper case; `strings` gives the language module's texts.
QString GetPropertyLabel(std::int16_t dataType, const QString& name, const QString& parameters,
                         const std::function<QString(std::uint32_t)>& strings);

} // namespace quenlolv
