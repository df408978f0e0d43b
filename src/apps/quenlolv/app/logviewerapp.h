#pragma once

#include "syncmodel/environment/environmentcontrol.h"

#include <QStringList>

namespace quenlolv {

/// The program: borrows Quenlo2's language and theme modules, turns the command line into the
/// logs to show and runs the viewer's window until it closes.
class CLogViewerApp
{
public:
    explicit CLogViewerApp(QStringList arguments);
    ~CLogViewerApp();

    /// The program's exit code; it ends without a window when the suite has no company name or
    /// Quenlo2's language module cannot be loaded.
    int Run();

private:
    bool LoadResources();
    /// The suite's help book becomes the program's, when there is one.
    void SetHelpPath();

    QStringList m_arguments;
    syncmodel::CEnvironmentControl m_environment;
};

} // namespace quenlolv
