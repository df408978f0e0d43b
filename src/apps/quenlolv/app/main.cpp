/*
 * Runs the viewer in an inner scope, so it is destroyed before abandoned threads are joined and
 * QApplication ends.
 */
#include "quenlolv/app/logviewerapp.h"

#include "platform/abandonedthread.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    int code = 0;
    {
        quenlolv::CLogViewerApp viewer(QApplication::arguments().mid(1));
        code = viewer.Run();
    }
    platform::joinAbandonedThreads();
    return code;
}
