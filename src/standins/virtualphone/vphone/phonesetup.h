#pragma once

// Making and handling phones. Every function throws a CommandError when it fails.

#include "virtualphone/core/phonestate.h"

#include <functional>

namespace virtualphone {

struct PhoneRequest
{
    QString serial;
    QString name;                       ///< Empty: after the model.
    QString model;                      ///< Empty: the default one.
    QMap<QChar, QString> memoryFolders; ///< By drive letter; the others are built in.
};

/// Makes the phone with its memories and configuration files. It is not plugged in yet.
PhoneState createPhone(const PhoneRequest& request);
void deletePhone(const PhoneState& phone);
void changePhone(const QString& serial, const std::function<void(PhoneState&)>& change);
void plugPhone(const QString& serial);
void unplugPhone(const QString& serial);
/// Makes it the phone that the suite's programs work with.
void selectPhone(const QString& serial);
QString selectedPhone();

/// A connection whose id no other phone has.
Connection newConnection(std::uint32_t media);

} // namespace virtualphone
