#pragma once

#include "harvane/phonepane/subject.h"

#include <QList>
#include <QWidget>

#include <memory>

class QFrame;
class QHBoxLayout;
class QPushButton;
class QSemaphore;

namespace harvane {

class QellASMSBrowser;

namespace Ui {

/// The tool bar's form: the SMS browser, then the calendar and the messages buttons.
class QellPhoneToolBarUI
{
public:
    void setupUi(QWidget* bar);

    QHBoxLayout* hboxLayout = nullptr;
    QellASMSBrowser* smsbrowser = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QPushButton* calview = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QPushButton* msgview = nullptr;
};

} // namespace Ui

/// The small bar that switches the phone side of the main window between the phone's text
/// messages and its calendar. It is the subject whose actions the panes' size grips observe:
/// 0 messages, 1 calendar, 2 the third action, 3 close.
class QellPhoneToolBar : public QWidget, public Ui::QellPhoneToolBarUI, public QellSubject
{
    Q_OBJECT
    Q_INTERFACES(harvane::QellSubject)

public:
    enum Action { MessagesAction = 0, CalendarAction = 1, ThirdAction = 2, CloseAction = 3 };

    explicit QellPhoneToolBar(QWidget* parent = nullptr);
    ~QellPhoneToolBar() override;

    void attach(QellObserver* observer) override;
    void detach(QellObserver* observer) override;
    void notify() override;

    /// Wires the SMS browser and the main window's message pane to each other; nothing without a
    /// main window.
    void connectSmsBrowser();

    int action() const { return m_iAction; }

public slots:
    void msgButtonClicked();
    void calButtonClicked();
    void cliButtonClicked();
    void closeButtonClicked();
    void addObserver(QellObserver* w);
    void moveRequested(bool bHasAddons);
    void enableButtons(bool messages, bool calendar);
    void enableButtons(bool messages);
    void enableButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setActionAndNotify(int action);

    QList<QellObserver*> m_observers;
    std::unique_ptr<QSemaphore> m_pObserverLock;
    int m_iAction = MessagesAction;
};

} // namespace harvane
