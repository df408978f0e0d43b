/*
 * Starts the program: it builds the application object and the partnership pages, and if
 * initialisation succeeds, publishes the automation classes and runs the main dialog until it
 * closes. The objects live in nested blocks, so they are torn down in reverse order before the
 * remaining threads are joined. The exit code is 0 even when initialisation fails.
 */
#include "quenlo2/app/automationclasses.h"
#include "quenlo2/app/quenlo2app.h"
#include "quenlo2/automation/quenlo2dlgautoproxy.h"
#include "quenlo2/automation/taskaccess.h"
#include "quenlo2/config/datatypepagekind.h"
#include "quenlo2/config/partnershippages.h"
#include "quenlo2/environment/environment.h"
#include "quenlo2/main/quenlo2dlg.h"
#include "quenlo2/progress/progressdispatch.h"

#include "platform/abandonedthread.h"
#include "platform/automation/automationserver.h"

#include <QApplication>

namespace {

/// Makes the three classes creatable by the user's other programs while the main window runs.
void publishClasses(platform::AutomationServer& server, quenlo2::CQuenlo2Dlg& dialog)
{
    using platform::ComponentPtr;
    using platform::IAutomation;
    syncmodel::CEnvironmentControl& environment = quenlo2::GetEnvironmentControl();
    const auto publish = [&](quenlo2::AutomationClassIndex index,
                             platform::AutomationServer::Factory factory) {
        const quenlo2::AutomationClass& entry = quenlo2::kAutomationClasses[std::size_t(index)];
        server.publish(quenlo2::ClassIdOf(environment, entry),
                       quenlo2::ProgIdOf(environment, entry), std::move(factory));
    };
    // This factory and the last one keep a reference to the dialog, so the server that holds them
    // must not outlive it.
    publish(quenlo2::kSynchClass, [&dialog] {
        return ComponentPtr<IAutomation>(new quenlo2::CQuenlo2DlgAutoProxy(&dialog));
    });
    publish(quenlo2::kProgressClass, [] { return quenlo2::CreateProgressDispatch(); });
    publish(quenlo2::kAccessClass,
            [&dialog] { return ComponentPtr<IAutomation>(new quenlo2::CTaskAccess(&dialog)); });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The program lives in the tray: closing its last window ends nothing.
    QApplication::setQuitOnLastWindowClosed(false);
    {
        QStringList arguments = QApplication::arguments();
        quenlo2::CQuenlo2App app(QApplication::applicationFilePath(), arguments,
                                 platform::isAutomationStart());
        quenlo2::CPartnershipPages pages(quenlo2::DataTypePageOfProgram());
        quenlo2::SetPartnershipPages(&pages);
        if (app.InitInstance()) {
            quenlo2::CQuenlo2Dlg dialog(app.m_nStartFlags);
            // Declared after the dialog and therefore destroyed before it, which keeps the
            // factories' reference valid for as long as the server exists.
            platform::AutomationServer server;
            publishClasses(server, dialog);
            dialog.DoModal();
        }
        // Runs whether or not the dialog was shown, and while the pages still exist, so that the
        // registered pointer does not outlast them.
        quenlo2::SetPartnershipPages(nullptr);
    }
    // By now the dialog, server and application object are gone, but the QApplication still
    // exists.
    platform::joinAbandonedThreads();
    return 0;
}
