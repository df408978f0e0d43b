#pragma once

// The presets that an administrator leaves for the sync family, under the key
// "SOFTWARE\%COMPANY%\%PRODUCT%\Settings\Admin" of the machine and of the user.

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

class CEnvironmentControl;

class KAVREL_EXPORT CAdminSettings
{
public:
    explicit CAdminSettings(CEnvironmentControl& environment);

    /// The repeat classes that the engines deliver as single instances, from the machine's text
    /// "Harvane_ExpandComplexRepeats": "1" gives 1, "2" gives 5, "3" gives 29, anything else 0.
    std::uint32_t GetExpandComplexRepeats() const;

private:
    QString m_key;
};

} // namespace syncmodel
