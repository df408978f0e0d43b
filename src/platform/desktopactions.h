#pragma once

#include "platform/outwardactions.h"

namespace platform {

/// Outward actions through the XDG tools.
class DesktopActions : public IOutwardActions
{
public:
    bool open(const QUrl& target) override;
    bool sendMail(const Mail& mail) override;
    bool moveToTrash(const QString& path) override;
    void fileTypesChanged() override;
    bool restartComputer() override;
};

} // namespace platform
