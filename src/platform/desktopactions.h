#pragma once

#include "platform/outwardactions.h"

namespace platform {

/// Outward actions through the XDG tools.
class DesktopActions : public IOutwardActions
{
public:
    bool open(const QUrl& target) override;
    /// xdg-open runs for as long as the program that it started, or ends at once with an error
    /// when it found none; it is watched until it ends, and left to run when this process ends.
    bool openWatched(const QUrl& target, const std::function<void()>& onFailure) override;
    bool sendMail(const Mail& mail) override;
    bool moveToTrash(const QString& path) override;
    void fileTypesChanged() override;
    bool restartComputer() override;
};

} // namespace platform
