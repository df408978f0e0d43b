#pragma once

#include <QString>

namespace glimmet {

/// What the wizard's pages show and change, until OK hands it to the settings record.
struct WizardValues
{
    bool images = true;
    bool videos = true;
    QString target;
    int targetStructure = 1;
    bool erase = false;
    int viewer = 0;
    QString userViewerProgram;
    bool autoLaunch = false;

    void Reset() { *this = WizardValues(); }
};

} // namespace glimmet
