#pragma once

#include <QHash>
#include <QString>

namespace assetgen {

using Variables = QHash<QString, QString>;

/// `text` with every `$name`, `${name}` and `$(arithmetic)` replaced. Throws `Error`.
QString expand(QStringView text, const Variables& variables);

/// Throws `Error` unless `text` is a number.
double toNumber(QStringView text);

} // namespace assetgen
