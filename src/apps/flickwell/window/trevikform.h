#pragma once

#include "flickwell/views/playerpanel.h"
#include "flickwell/widgets/animatedscan.h"
#include "flickwell/widgets/clickablelabel.h"
#include "flickwell/widgets/comboboxbutton.h"
#include "flickwell/widgets/contextbutton.h"
#include "flickwell/widgets/panelbutton.h"
#include "flickwell/widgets/phoneimage.h"
#include "flickwell/widgets/scrolllabel.h"
#include "flickwell/widgets/taskprogressbar.h"

#include <QCoreApplication>
#include <QStackedWidget>

class QMainWindow;

namespace flickwell::Ui {

/// The widgets inside the main window, dressed from the theme. Each has its member's name as its
/// object name, and belongs to the window. All labels show plain text.
class TrevikClass
{
    Q_DECLARE_TR_FUNCTIONS(TrevikClass)

public:
    void setupUi(QMainWindow* window);

    // The regions around the pages.
    QWidget* leftPanel = nullptr;
    QWidget* frame = nullptr;
    QWidget* bottomBar = nullptr;
    QStackedWidget* stackedWidget = nullptr;

    // The phone.
    CComboBoxButton* comboBox_Phones = nullptr;
    CPhoneImage* phoneImage = nullptr;
    QLabel* label_MemoryCard = nullptr;
    QLabel* label_MemoryAvail = nullptr;
    QLabel* label_MemorySelectionSize = nullptr;
    /// Empty: holds the room below the memory box.
    QLabel* labelimgbuttomshine = nullptr;

    // The view selector.
    CContextButton* pushButtonMyCollection = nullptr;
    CContextButton* pushButtonScanResults = nullptr;
    CContextButton* pushButtonTransfers = nullptr;

    // The transfer box.
    CScrollLabel* TaskLabel = nullptr;
    QLabel* TaskInfoLabel = nullptr;
    CTaskProgressBar* progressBar = nullptr;
    QToolButton* toolButton_CancelTransfer = nullptr;
    CClickableLabel* transfersCounterLabel = nullptr;

    // The scan box.
    QWidget* ScanBox = nullptr;
    QLabel* ScanLabel = nullptr;
    QLabel* ScanInfoLabel = nullptr;
    CAnimatedScan* busyBar = nullptr;
    QToolButton* toolButton_CancelScan = nullptr;

    // Above the pages.
    QLabel* labelViewType = nullptr;
    CPanelButton* toolButton_SingleView = nullptr;
    CPanelButton* toolButton_ListView = nullptr;

    // Below the pages.
    CPanelButton* toolButton_Back = nullptr;
    CPanelButton* toolButton_Help = nullptr;
    CPlayerPanel* widgetPlayerPanel = nullptr;
    CPanelButton* toolButton_StartScan = nullptr;
    CPanelButton* toolButton_StopScan = nullptr;
    CPanelButton* toolButton_Copy2MyCollectionFolder = nullptr;
    CPanelButton* toolButton_Copy2Phone = nullptr;
    CPanelButton* toolButton_CancelSelectedTransfers = nullptr;
    CPanelButton* toolButton_CancelAllTransfers = nullptr;
    CPanelButton* toolButton_RemoveSelectedItems = nullptr;
    CPanelButton* toolButton_Open = nullptr;

private:
    void createLeftPanel();
    QWidget* createPhonePanel();
    QWidget* createMemoryBox();
    QLabel* createShine();
    QWidget* createStatusPanel();
    QWidget* createContextBox();
    QWidget* createTasksBox();
    void createScanBox();
    void createTitleBar();
    void createBottomBar();
    void createCommandButtons(QLayout* row);
    void fitContextButtonFont();
    void setTabOrder();
};

} // namespace flickwell::Ui
