/*
 * Reads the stored settings of one phone, or of every phone that has a group under "Settings",
 * into PhoneProfile values. The list is built through the single read, so a group that yields no
 * profile is skipped.
 */
#include "flickwell/core/collection/phoneprofile.h"

#include "flickwell/core/base/product.h"

namespace flickwell {

QList<PhoneProfile> readPhoneProfiles()
{
    platform::Settings settings = productSettings();
    settings.beginGroup("Settings");

    QList<PhoneProfile> profiles;
    for (const QString& phoneId : settings.childGroups()) {
        if (const auto profile = readPhoneProfile(phoneId))
            profiles.append(*profile);
    }
    return profiles;
}

std::optional<PhoneProfile> readPhoneProfile(const QString& phoneId)
{
    platform::Settings settings = productSettings();
    settings.beginGroup("Settings/" + phoneId);
    if (phoneId.isEmpty() || settings.allKeys().isEmpty())
        return std::nullopt;

    PhoneProfile profile{.phoneName = settings.value("PhoneName").toString(), .phoneId = phoneId};
    // Passing the member's own value as the fallback keeps the default of the struct when the key
    // is missing.
    profile.connection = settings.value("Connection", profile.connection).toInt();
    profile.memory = settings.value("Memory", profile.memory).toInt();
    profile.quality = settings.value("Quality", profile.quality).toInt();
    // A missing key and a stored "no_memory" both leave the list empty; "A$B" gives two entries.
    if (const QString memories = settings.value("SupportedMemory", "no_memory").toString();
        memories != "no_memory") {
        profile.supportedMemories = memories.split('$');
    }
    return profile;
}

} // namespace flickwell
