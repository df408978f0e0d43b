#pragma once

#include <QByteArray>

namespace duzezudaruzi {

/// The package with the Data of every Cred replaced by asterisks of the same length, as text XML
/// or WBXML, so that a copy in the log holds no credential.
QByteArray MaskCredentials(const QByteArray& package, bool wbxml);

} // namespace duzezudaruzi
