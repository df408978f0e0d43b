#pragma once

#include "phone/info/confserverclient.h"

#include <cstdint>

namespace phone {

/// Decides which phones a program supports. Made when an answer is needed, and used on one thread.
class KAVREL_EXPORT CCSDConfigurationProvider
{
public:
    /// For the manufacturer that the phone-info library names.
    CCSDConfigurationProvider();
    virtual ~CCSDConfigurationProvider() = default;

    /// When `text` is a key that the server knows, sets `list` to its models, each followed by ";".
    /// Otherwise `list` stays as it is, and `text` is itself a list for MatchesSupportedList().
    bool ExpandSupportedList(const QString& text, QString& list) const;

    /// Whether the model of the connected phone's entry of that identifier is in the list; the
    /// last of several such entries decides. False when no entry has it.
    bool IsSupportedDevice(std::uint16_t identifier, const QString& list) const;

    const CConfServerClient& client() const { return m_client; }
    /// The manufacturer that the phone-info library names; empty without one.
    const QString& uiManufacturer() const { return m_manufacturer; }

private:
    explicit CCSDConfigurationProvider(const QString& manufacturer);

    QString m_manufacturer;
    CConfServerClient m_client;
};

} // namespace phone
