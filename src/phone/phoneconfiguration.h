#pragma once

// The files that the configuration server keeps for every phone that it has seen.

#include "platform/export.h"
#include "platform/result.h"

#include <QHash>
#include <QString>

namespace phone {

enum class ConfigurationError {
    /// The file does not open.
    Missing,
    /// It is no XML; a warning has been written.
    Malformed,
    /// It lacks an element that it must have.
    Incomplete,
};

struct PhoneIdentity
{
    QString manufacturer;
    QString model;
};

/// `Value` by `Name`; of two with one name, the later.
using PhoneProperties = QHash<QString, QString>;

/// The path of a file in the server's folder. The name is reduced to one safe component.
KAVREL_EXPORT QString configurationFilePath(const QString& name);

/// From "ConfSTmp<serial>.xml" when that exists, else from "Conf_CO<serial>.xml".
KAVREL_EXPORT platform::Result<PhoneIdentity, ConfigurationError>
readPhoneIdentity(const QString& serial);

/// The file "<manufacturer>;<reader>;<model>;<serial>.xml". Each program has its own `reader` word.
KAVREL_EXPORT QString phonePropertiesPath(const PhoneIdentity& identity, const QString& reader,
                                          const QString& serial);

KAVREL_EXPORT platform::Result<PhoneProperties, ConfigurationError>
readPhoneProperties(const QString& path);

} // namespace phone
