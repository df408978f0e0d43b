#pragma once

/// The two ways in which the message editor works.
enum EMEEMode : int {
    EMEEModeSMS = 0, ///< A text message.
    EMEEModeMMS = 1, ///< A multimedia message.
};

/// How strictly the editor keeps a multimedia message to what common phones show.
enum EMMSCreationMode : int {
    EMMSCreationModeGuided = 0,     ///< Asks the user.
    EMMSCreationModeFree = 1,       ///< Lets everything through.
    EMMSCreationModeRestricted = 2, ///< Refuses or cuts.
};
