#pragma once

#include "platform/outwardactions.h"

namespace platform {

/// Appends each action to the file that KAVREL_RECORD_ACTIONS names, as a line of JSON, and leaves
/// the desktop alone. Its trash is the folder "trash" beside that file.
class ActionRecorder : public IOutwardActions
{
public:
    static bool isWanted();

    bool open(const QUrl& target) override;
    bool sendMail(const Mail& mail) override;
    bool moveToTrash(const QString& path) override;
    void fileTypesChanged() override;
    bool restartComputer() override;
};

} // namespace platform
