#pragma once

#include "phone/phoneconfiguration.h"

#include <optional>

namespace flickwell::Kavrel_API {

/// The largest video that a phone plays.
struct Phone_VideoCapabilities
{
    /// What is assumed at a quality level for a phone without configuration.
    static Phone_VideoCapabilities preset(int quality);

    /// The best quality level that the bit rate allows.
    int quality() const;

    int width = 320;
    int height = 240;
    int bitrate = 192; ///< In kbit/s.
    QString imageName;
    bool bitrateKnown = false;
};

/// What the configuration server knows of one phone.
class API_ConfServer
{
public:
    explicit API_ConfServer(const QString& phoneId);

    bool isLoaded() const { return m_loaded; }
    /// Changes only what the configuration states. False when it states no picture size.
    bool readVideoCapabilities(Phone_VideoCapabilities& caps) const;
    /// Asks the phone itself; false also when it does not answer.
    bool isProgramEnabled() const;

private:
    QString m_phoneId;
    bool m_loaded = false;
    std::optional<phone::PhoneIdentity> m_identity;
};

} // namespace flickwell::Kavrel_API
