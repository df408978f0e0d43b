#include "glimmet/app/glimmetapp.h"

#include "platform/abandonedthread.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    int code = 0;
    {
        glimmet::CGlimmetApp glimmet;
        code = glimmet.InitInstance(QApplication::arguments());
        if (code == 0 && glimmet.IsRunning())
            code = QApplication::exec();
    }
    platform::joinAbandonedThreads();
    return code;
}
