#pragma once

#include "phone/info/confserverclient.h"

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

    const CConfServerClient& client() const { return m_client; }

private:
    CConfServerClient m_client;
};

} // namespace phone
