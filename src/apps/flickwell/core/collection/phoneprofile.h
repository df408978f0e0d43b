#pragma once

#include "flickwell/core/base/quality.h"

#include <QStringList>

#include <optional>

namespace flickwell {

/// One phone's stored settings: the group "Settings/<phoneId>" of productSettings().
struct PhoneProfile
{
    QString phoneName;
    QString phoneId;
    int connection = 1;
    /// The index of the memory that videos go to.
    int memory = 0;
    int quality = QualityMedium;
    QStringList supportedMemories;
};

QList<PhoneProfile> readPhoneProfiles();
std::optional<PhoneProfile> readPhoneProfile(const QString& phoneId);

} // namespace flickwell
