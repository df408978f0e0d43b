#pragma once

#include <QString>

/// The frame's help browser.
class IBrowserControl
{
public:
    virtual ~IBrowserControl() = default;

    /// An empty topic stands for the help file itself.
    virtual void showHelp(QString topic, int command, int data) = 0;
};
