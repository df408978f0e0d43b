#pragma once

#include <QString>

namespace harvane {

class QellDevice;

/// What the copy and the installation share.
class PhoneTransfers
{
public:
    /// The name that the question for a file that the phone has already gives for the PC file at
    /// `path`.
    static QString questionFileName(const QString& path);
    /// Yes and No, and for a drop of several files also Yes to all and No to all.
    static int overwriteButtons(bool severalFiles);
    /// Whether the answer was Yes or Yes to all.
    static bool overwriteAccepted(int answer);
    /// Opens the device's file-system session when none is open, trying twice; true when it is
    /// open.
    static bool openSession(QellDevice& device);
};

} // namespace harvane
