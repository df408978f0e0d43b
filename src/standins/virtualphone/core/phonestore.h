#pragma once

// The virtual phones on disk: one folder each, named after its serial number, in the user's data
// folder. Any process may read and change them at any time.

#include "virtualphone/core/phonestate.h"

#include <functional>

namespace virtualphone {

/// Fifteen digits.
bool isValidSerial(QStringView serial);

QString phonesFolder();
/// Where a phone keeps its state, its items and its built-in memories. `serial` must be valid.
QString phoneFolder(const QString& serial);
QString memoryFolder(const PhoneState& state, const Memory& memory);
/// The icon file that shows one of the phone's memories; for "DEV", the phone itself.
QString iconFile(const QString& serial, const QString& memoryType);

/// Nothing when there is no such phone, or its state cannot be read.
std::optional<PhoneState> loadPhone(const QString& serial);
/// Plugged in or not, in the order of their serial numbers.
std::vector<PhoneState> loadPhones();

/// Stores a new phone and announces it. False when it exists already or cannot be written.
bool addPhone(const PhoneState& state);
/// Changes a phone's state, whole and with other processes locked out, and announces it.
bool updatePhone(const QString& serial, const std::function<void(PhoneState&)>& change);
/// Deletes the phone with its items and built-in memories. Folders that the user named stay.
bool removePhone(const QString& serial);

} // namespace virtualphone
