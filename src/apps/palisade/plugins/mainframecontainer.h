#pragma once

class CProcessManager;
class QCoreApplication;
class QFrame;
class QStackedWidget;
class QWidget;

/// The places of the main window into which plug-ins are put.
struct MainFrameContainer
{
    QWidget* frame = nullptr;
    QStackedWidget* mainStack = nullptr;
    QStackedWidget* leftStack = nullptr;
    QFrame* navigationFrame = nullptr;
    QCoreApplication* application = nullptr;
    CProcessManager* processManager = nullptr;
};
