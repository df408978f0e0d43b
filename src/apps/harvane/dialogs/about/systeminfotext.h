#pragma once

#include <QString>

namespace harvane {

/// A browser's version as the system information shows it: its first digit, dot and digit,
/// when a dot or a parenthesis follows them ("8.0.6001.1" gives "8.0"); else empty.
QString shortBrowserVersion(const QString& version);

/// The name of a Bluetooth stack: the vendor in the parentheses of "Stack (Vendor)" when neither
/// part has a digit, else the whole description.
QString bluetoothStackName(const QString& description);

/// A Bluetooth stack's version and build, "6.2.0.300" as "Version: 6.2.0, Build: 300"; a version
/// of another form is shown whole.
QString bluetoothStackVersion(const QString& version);

} // namespace harvane
