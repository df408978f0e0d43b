// The phone pane's frame: construction, start, end, its combo entries, the selected phone in the
// registry, the phone-support question, starting programs and painting.

#include "harvane/phonepane/phoneselector.h"

#include "harvane/base/constants.h"
#include "harvane/base/texts.h"
#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/devices/supportmanager.h"
#include "harvane/dialogs/busy/busybar.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/phonepane/memorylevelcheckerthread.h"
#include "harvane/phonepane/phoneupdatecheckthread.h"
#include "harvane/widgets/wordwrapbutton.h"
#include "platform/abandonedthread.h"
#include "platform/registry.h"
#include "platform/resolver.h"
#include "styleapi/qell.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOption>
#include <QStylePainter>

#include <utility>

namespace harvane {

namespace {

// In milliseconds: initialize starts m_updateCheckTimer with it, so startTrelwinCheck first runs
// 30 seconds after the pane has been started.
constexpr int kUpdateCheckFirstMs = 30000;
/// How long the end of the pane waits for one of its threads that was asked to stop.
constexpr int kThreadEndWaitMs = 300;
// In pixels per entry: setPhoneEntry multiplies it by the number of entries to size the opened
// list.
constexpr int kEntryHeight = 20;
// Unlike the chosen phone below, this value does not outlast the pane, whose destructor overwrites
// it with an empty string.
constexpr char kSelectedPhoneValue[] = "selectedPhone";
/// The phone that the user chose, which the next run selects again.
constexpr char kChosenPhoneValue[] = "chosenPhone";
constexpr char kMakerName[] = "Kavrel";

enum SupportAnswer { AnswerYes = QellMessageBox::ButtonYes };

} // namespace

// Builds and dresses the widgets only. Device management and the support manager stay null until
// initialize, so code that can run between the two must allow for that.
QellPhoneSelector::QellPhoneSelector(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    // Lays the children out at once, because the shortening below measures
    // connectMobileButton->width() before the pane has ever been shown.
    layout()->activate();

    m_pMemoryTimer = new QTimer(this);
    m_pBatteryTimer = new QTimer(this);
    connect(m_pMemoryTimer, &QTimer::timeout, this, &QellPhoneSelector::doMemoryTimer);
    connect(m_pBatteryTimer, &QTimer::timeout, this, &QellPhoneSelector::dobatteryCharging);

    hideAtStart();
    setToolTips();
    // For this language the button text is cut to one line of the button's width and ends in an
    // ellipsis when it is too long.
    if (QellUtil::currentLanguage() == QLatin1String("tha")) {
        connectMobileButton->setWrappedText(connectMobileButton->fontMetrics().elidedText(
            connectMobileButton->text(), Qt::ElideRight, connectMobileButton->width()));
    }
    QPalette palette = dragdropLabel->palette();
    // setColor changes one colour group at a time, so all three are set; otherwise the label would
    // lose its white text when the window is inactive or the label disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, QColor(255, 255, 255, 255));
    dragdropLabel->setPalette(palette);
    dragdropLabel->setWordWrap(true);
    dragdropLabel->setAlignment(Qt::AlignCenter);
    dragdropLabel->setFocusPolicy(Qt::NoFocus);
    // Must come after setupUi, which puts the translated text into the label.
    m_strDropLabelText = dragdropLabel->text();
    phoneSelector->view()->setTextElideMode(Qt::ElideRight);
}

// Leaves the combo box and the connect button as the visible controls of the upper part. Each
// gauge's bar, frame and icon are hidden one by one, so showing a frame again does not bring back
// the bar inside it.
void QellPhoneSelector::hideAtStart()
{
    for (QWidget* widget : std::initializer_list<QWidget*>{
             transferProgressBar, transferLabel, cancelButton, dragdropFrame, memoryProgress,
             batteryProgress, memoryLabel, batteryLabel})
        widget->hide();
    for (QProgressBar* gauge : {memoryProgress, batteryProgress}) {
        gauge->setValue(0);
        gauge->setRange(0, 100);
    }
    batteryFrame->hide();
    memoryFrame->hide();
}

void QellPhoneSelector::setToolTips()
{
    connectMobileButton->setToolTip(tr("[Click here to invoke the Fennick Wizard.]"));
    transferProgressBar->setToolTip(tr("[Progress of the current transfer operation.]"));
    cancelButton->setToolTip(tr("[Click here to cancel the current transfer operation.]"));
    dragdropLabel->setToolTip(tr("[You can drag and drop files here.]"));
}

// The published serial is emptied first, so other programs stop seeing a selected phone before the
// slower steps begin. The explicit resets also fix the order: left to themselves, members are
// destroyed in reverse order of declaration, and the support manager would go before device
// management.
QellPhoneSelector::~QellPhoneSelector()
{
    writeSelectedPhone(QString());
    endThread(std::exchange(m_pMemoryThread, nullptr));
    m_pDeviceManagement.reset();
    m_pSupportManager.reset();
    endThread(std::exchange(m_pUpdateCheckThread, nullptr));
    if (m_pMemoryTimer) {
        m_pMemoryTimer->stop();
        delete m_pMemoryTimer;
        m_pMemoryTimer = nullptr;
    }
    // The QPointer turns null when the dialog is destroyed elsewhere, and deleting null does
    // nothing, so this cannot delete it twice.
    delete m_busyDialog;
}

// Disconnects first, so the thread's signals no longer reach a pane that is going away. The
// interruption request only sets a flag that the thread has to look at, hence the bounded wait.
// The destructor calls this for two threads, so closing can be held up for about 600 ms.
void QellPhoneSelector::endThread(QThread* thread)
{
    if (!thread)
        return;
    thread->disconnect(this);
    thread->requestInterruption();
    // True also for a thread that has already finished or never ran. Only then may it be deleted:
    // destroying a QThread that still runs ends the program.
    if (thread->wait(kThreadEndWaitMs)) {
        delete thread;
        return;
    }
    // A running thread must outlive the pane, its parent.
    thread->setParent(nullptr);
    platform::abandonThread(thread);
}

// Connects everything before management->initialize(), so phones reported while device management
// starts already find their slots, and m_strChosenSerial is already loaded. A second call would
// double the connections and make each slot run twice.
void QellPhoneSelector::initialize()
{
    m_strManufacturer = QellUtil::uiManufacturer();
    m_pDeviceManagement = std::make_unique<QellDeviceManagement>();
    m_pSupportManager = std::make_unique<QellSupportManager>();
    phoneSelector->setEnabled(false);

    QellDeviceManagement* management = m_pDeviceManagement.get();
    connect(management, &QellDeviceManagement::Sig_deviceAdded, this,
            &QellPhoneSelector::mobileConnected);
    // Direct connections run the slot inside the emit, on the emitting thread, before device
    // management goes on. The connections without a type are queued instead when the signal comes
    // from another thread, so their slots may run later.
    connect(management, &QellDeviceManagement::Sig_deviceRemoved, this,
            &QellPhoneSelector::mobileDisconnected, Qt::DirectConnection);
    connect(management, &QellDeviceManagement::Sig_deviceListUpdated, this,
            &QellPhoneSelector::mobileListUpdated, Qt::DirectConnection);
    connect(management, &QellDeviceManagement::Sig_deviceUpdated, this,
            &QellPhoneSelector::mobileUpdated);
    connect(management, &QellDeviceManagement::Sig_deviceBattery, this,
            &QellPhoneSelector::updateMobileBattery);
    connect(management, &QellDeviceManagement::Sig_deviceMemory, this,
            &QellPhoneSelector::updateMobileMemory);
    connect(management, &QellDeviceManagement::Sig_supportNeeded, this,
            &QellPhoneSelector::doSupportNeeded);

    connect(&m_progressHandler, &QellProgressHandler::Sig_progress, transferProgressBar,
            &QProgressBar::setValue);
    connect(&m_progressHandler, &QellProgressHandler::Sig_Operation_Label, this,
            &QellPhoneSelector::setProgressLabel);
    connect(&m_progressHandler, &QellProgressHandler::Sig_show, this,
            &QellPhoneSelector::showProgressBar);
    connect(&m_progressHandler, &QellProgressHandler::Sig_hide, this,
            &QellPhoneSelector::hideProgressBar);
    connect(&m_progressHandler, &QellProgressHandler::Sig_showCancel, this,
            &QellPhoneSelector::showCancelButton);
    // QProgressBar ignores values outside its range, so Sig_progress has to report percentages
    // from 0 to 100.
    transferProgressBar->setMinimum(0);
    transferProgressBar->setMaximum(100);
    transferProgressBar->setValue(0);
    connect(cancelButton, &QPushButton::clicked, this, &QellPhoneSelector::cancelTransfer);
    connect(phoneSelector, &QComboBox::currentIndexChanged, this,
            &QellPhoneSelector::mobileSelectionChanged);
    m_strChosenSerial = chosenPhone();
    // Only the user's own choice is kept: the box also changes its entry as phones come and go.
    connect(phoneSelector, &QComboBox::activated, this, [this](int index) {
        // The entry's data is the list made in setPhoneEntry, with the serial first. An index
        // without data gives an empty list and so an empty serial, which leaves the stored choice
        // as it was.
        const QString serial = phoneSelector->itemData(index).toList().value(0).toString();
        m_strChosenSerial.clear();
        if (!serial.isEmpty())
            platform::Registry::user().setString(QLatin1String(kPortmootKey),
                                                 QLatin1String(kChosenPhoneValue), serial);
    });
    connect(phoneSelector, &QellPhoneComboBox::itemChanged, this,
            &QellPhoneSelector::comboBoxItemChanged);

    QStringList manufacturers;
    management->initialize(QellUtil::phoneManufacturers(manufacturers));

    connect(connectMobileButton, &QPushButton::clicked, this,
            &QellPhoneSelector::clickedConnectMobile);
    connect(dragdropButton, &QPushButton::clicked, this, &QellPhoneSelector::clickedDragdropButton);
    qRegisterMetaType<QList<QUrl>>("QList<QUrl>");
    // Queued, so filesDropped runs from the event loop after the emitting code has returned, and
    // not in the middle of it.
    connect(this, &QellPhoneSelector::Sig_filesDropped, this, &QellPhoneSelector::filesDropped,
            Qt::QueuedConnection);
    connect(&m_updateCheckTimer, &QTimer::timeout, this, &QellPhoneSelector::startTrelwinCheck);
    m_updateCheckTimer.start(kUpdateCheckFirstMs);
    // Drops are refused until here, when device management and the slot for dropped files are in
    // place.
    setAcceptDrops(true);
}

QellBusyBar* QellPhoneSelector::busyDialog() const
{
    return m_busyDialog;
}

// The manager is null before initialize and once the destructor has reset it; then the flag alone
// decides.
bool QellPhoneSelector::installingSupport() const
{
    return m_bSupportInstallRunning || (m_pSupportManager && m_pSupportManager->isInstalling());
}

// An empty serial stands for no selected phone. The key is created first, so the value has a place
// even on a user's first run.
void QellPhoneSelector::writeSelectedPhone(const QString& serial)
{
    const platform::Registry user = platform::Registry::user();
    user.createKey(QLatin1String(kPortmootKey));
    user.setString(QLatin1String(kPortmootKey), QLatin1String(kSelectedPhoneValue), serial);
}

QString QellPhoneSelector::chosenPhone()
{
    return platform::Registry::user()
        .string(QLatin1String(kPortmootKey), QLatin1String(kChosenPhoneValue))
        .value_or(QString());
}

// Expects a single medium, not a combination: Usb | Bluetooth is 0x18, matches no case and gives
// an empty icon.
QIcon QellPhoneSelector::mediaIcon(quint32 media)
{
    switch (media) {
    case Usb:
    case SerialCable:
        return QellUtil::standardPixmap(qell::SP_ConnectionUsb);
    case IrDA:
        return QellUtil::standardPixmap(qell::SP_ConnectionInfrared);
    case Bluetooth:
        return QellUtil::standardPixmap(qell::SP_ConnectionBluetooth);
    default:
        return {};
    }
}

// Both parts must match, in the same order as in the list that setPhoneEntry stores. Changing the
// shape of that list in one place alone would make every lookup return -1.
int QellPhoneSelector::entryIndex(const QString& serial, const QString& secondIdentity) const
{
    return phoneSelector->findData(QVariantList{serial, secondIdentity}, Qt::UserRole,
                                   Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Trusts the caller's `exists`: with false it adds an entry without looking for a duplicate, and
// with true it changes nothing when no entry matches. The medium's name is returned either way.
QString QellPhoneSelector::setPhoneEntry(quint32 media, const QString& label, const QString& serial,
                                         bool exists, const QString& secondIdentity)
{
    const QIcon icon = mediaIcon(media);
    if (!exists) {
        // The first entry of an empty QComboBox becomes the current one at once, so
        // mobileSelectionChanged can run inside this call, before the tool tip and the list height
        // are set.
        phoneSelector->addItem(icon, label, QVariantList{serial, secondIdentity});
        const int index = phoneSelector->count() - 1;
        phoneSelector->setItemText(index, label);
        phoneSelector->setItemData(index, label, Qt::ToolTipRole);
        // Equal minimum and maximum pin the list to its entries: three phones give 3 * 20 = 60
        // pixels.
        const int height = phoneSelector->count() * kEntryHeight;
        phoneSelector->view()->setMinimumHeight(height);
        phoneSelector->view()->setMaximumHeight(height);
    } else if (const int index = entryIndex(serial, secondIdentity); index >= 0) {
        // Found by its data: two phones of one name keep their own entries.
        phoneSelector->setItemText(index, label);
        phoneSelector->setItemIcon(index, icon);
    }
    return mediaName(media);
}

// Drops the report, signal included, while an installation or the question is under way, when
// support was already installed on this phone, or when the user has meanwhile selected another
// phone.
void QellPhoneSelector::doSupportNeeded(bool needed, QString imei)
{
    // The installation that the user accepted asks nothing again until it has ended.
    if (m_busyDialog || installingSupport() || m_bSupportQuestionOpen)
        return;
    if (m_supportInstalled.value(imei, false))
        return;
    if (imei != m_strCurrentSerial)
        return;
    if (needed)
        askToInstallSupport(imei);
    // Sent whatever the user answered, and only after askToInstallSupport has returned.
    emit Sig_mobileNeedsSupport(needed);
}

// The inner block destroys the box before the installation starts, so the answer is copied out of
// it first.
void QellPhoneSelector::askToInstallSupport(const QString& imei)
{
    int answer = 0;
    {
        QellMessageBox box(nullptr);
        // The phone's name is free text, so it is escaped: a less-than sign in it cannot start a
        // tag if the text is shown as rich text.
        box.setText(tr("The Harvane support installed on your phone must be updated to support new "
                       "features.\n\nDo you want to update Harvane support on your mobile phone "
                       "(%1)?")
                        .arg(phoneSelector->currentText().toHtmlEscaped()));
        box.setButtons(QellMessageBox::ButtonYes | QellMessageBox::ButtonNo);
        box.setPhoneSerial(imei);
        connect(this, &QellPhoneSelector::Sig_notifyPhoneDisconnecred, &box,
                &QellMessageBox::dophoneDisconnected);
        // exec runs its own event loop, in which another Sig_supportNeeded can arrive; the flag
        // makes doSupportNeeded ignore it instead of opening a second box.
        m_bSupportQuestionOpen = true;
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        answer = box.clickedButton;
        m_bSupportQuestionOpen = false;
    }
    if (answer == AnswerYes)
        installHarvaneSupport();
}

void QellPhoneSelector::clickedConnectMobile()
{
    const QString folder = QellUtil::applicationPath();
    if (folder.isEmpty())
        return;
    startProcess(this, folder + QLatin1String(kWizardProgram));
}

// A program that is not found and one that does not start end in the same message; an empty name
// is passed over silently. A started program is detached and keeps running after the launcher has
// ended.
void QellPhoneSelector::startProcess(QWidget* parent, const QString& program)
{
    if (program.isEmpty())
        return;
    const QString found = platform::findProgram(program);
    if (!found.isEmpty() && QProcess::startDetached(found, {}))
        return;
    QellMessageBox box(parent);
    box.setText(
        tr("[Failed to start the process %1]").arg((u'"' + program + u'"').toHtmlEscaped()));
    box.setButtons(QellMessageBox::ButtonOK);
    box.exec();
}

void QellPhoneSelector::editSelectedPhoneName()
{
    if (phoneSelector->count() > 0 && !m_strCurrentSerial.isEmpty())
        phoneSelector->editCurrentItem();
}

void QellPhoneSelector::showCancelButton()
{
    cancelButton->show();
}

// Draws nothing itself: it hands the pane's state to the style, which paints the background first
// and the phone over it. A change to one of these fields shows only after update() or another
// repaint.
void QellPhoneSelector::paintEvent(QPaintEvent*)
{
    qell::QStyleOptionPhoneSelector option;
    option.initFrom(this);
    option.phoneShown = m_bPhoneShown;
    option.hasPhoneImage = m_bHasPhoneImage;
    option.phoneImage = m_phoneImage;
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_Widget, option);
    painter.drawControl(qell::CE_PhoneSelectorDevice, option);
}

} // namespace harvane
