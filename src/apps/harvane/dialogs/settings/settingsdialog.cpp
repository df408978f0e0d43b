#include "harvane/dialogs/settings/settingsdialog.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/texts.h"
#include "harvane/base/translator.h"
#include "harvane/base/util.h"
#include "harvane/devices/device.h"
#include "harvane/dialogs/conversion/conversionformats.h"
#include "harvane/dialogs/messagebox/helpnotice.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/notifications/supportednotifications.h"
#include "harvane/dialogs/settings/mobilesettingspage.h"
#include "harvane/mainwindow/captionbutton.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/phonepane/phoneselector.h"
#include "platform/registry.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>

namespace harvane {

namespace {

const QString kNotificationSection = QLatin1String(kNotifications);
const QString kAudio = QLatin1String(kAudioConversion);
const QString kVideo = QLatin1String(kVideoConversion);
const QString kConvertType = u"ConvertType"_qs;
const QString kConvertFormat = u"ConvertFormat"_qs;
const QString kConvertQuality = u"ConvertQuality"_qs;
const QString kPhoneSection = u"Imei_"_qs;

constexpr int kGeneralTab = 0;
constexpr int kGeneralHelpTopic = 3505;
constexpr int kOtherHelpTopic = 3503;
constexpr int kTabTitleWidth = 100;
constexpr int kTitleElisions = 5;

struct Location
{
    const char* key;
    QString (QellMobileSettingsPage::*read)() const;
    void (QellMobileSettingsPage::*write)(const QString&);
};

const Location kLocations[] = {
    {"FileLocation", &QellMobileSettingsPage::fileLocation,
     &QellMobileSettingsPage::setFileLocation},
    {"MusicLocation", &QellMobileSettingsPage::musicLocation,
     &QellMobileSettingsPage::setMusicLocation},
    {"VideoLocation", &QellMobileSettingsPage::videoLocation,
     &QellMobileSettingsPage::setVideoLocation},
    {"ApplicationLocation", &QellMobileSettingsPage::appLocation,
     &QellMobileSettingsPage::setAppLocation},
};

QString trueOrFalse(bool value)
{
    return value ? u"true"_qs : u"false"_qs;
}

QString oneOrZero(bool value)
{
    return value ? u"1"_qs : u"0"_qs;
}

/// "true" or nothing checks a display choice; any other text clears it.
bool isShown(const QString& text)
{
    return text.isEmpty() || text == u"true"_qs;
}

void setSelection(const QString& selection)
{
    platform::Registry::user().setString(QLatin1String(kStatisticsKey),
                                         QLatin1String(kPermanentSelection), selection);
}

QString storedSelection()
{
    return platform::Registry::user()
        .string(QLatin1String(kStatisticsKey), QLatin1String(kPermanentSelection))
        .value_or(QString());
}

void checkButton(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

/// Clears two radio buttons that exclude each other, which a click cannot do.
void clearBoth(QRadioButton* one, QRadioButton* other)
{
    for (QRadioButton* radio : {one, other}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

void limitPopupHeight(QComboBox* box)
{
    const int height = (QFontMetrics(box->font()).height() + 2) * box->count();
    box->view()->setMinimumHeight(height);
    box->view()->setMaximumHeight(height);
}

} // namespace

QellSettingsDialog::QellSettingsDialog(QWidget* parent)
    : QellDialogBase(parent)
    , settings(QellUtil::settings())
{
    ui.setupUi(contentFrame);
    uiButtons.setupUi(bottomFrame);
    buildGroups();
    setUpTabs();

    connect(uiButtons.buttonAccept, &QPushButton::clicked, this, &QellSettingsDialog::clickedOK);
    connect(uiButtons.buttonCancel, &QPushButton::clicked, this,
            &QellSettingsDialog::clickedCancel);
    connect(buttonClose, &QPushButton::clicked, this, &QellSettingsDialog::clickedCancel);
    connect(uiButtons.buttonHelp, &QPushButton::clicked, this, &QellSettingsDialog::clickedHelp);
    connect(ui.phoneButton, &QPushButton::clicked, this,
            &QellSettingsDialog::onShowPhoneNotificationsDialog);
    connect(ui.detailsButtons, &QPushButton::clicked, this, &QellSettingsDialog::detailsClicked);

    setTexts();
    hidePhoneControls();
    helpShortcut = new QShortcut(QKeySequence(tr("F1")), this);
    helpShortcut->setContext(Qt::WindowShortcut);
    connect(helpShortcut, &QShortcut::activated, this, &QellSettingsDialog::clickedHelp);
    setUpLists();
    layout()->update();
}

QellSettingsDialog::~QellSettingsDialog()
{
    for (int index = ui.tabWidget->count() - 1; index >= kFirstPhoneTab; --index)
        delete ui.tabWidget->widget(index);
    delete helpShortcut;
    delete musicGroup;
    delete videoGroup;
    delete qualityGroup;
}

void QellSettingsDialog::buildGroups()
{
    musicGroup = new QButtonGroup;
    videoGroup = new QButtonGroup;
    qualityGroup = new QButtonGroup;
    const struct
    {
        QButtonGroup* group;
        std::initializer_list<QAbstractButton*> buttons;
    } groups[] = {
        {musicGroup,
         {ui.radioMusicAlwaysAsk, ui.radioMusicDoNotConvert, ui.radioMusicConvertAutomatically}},
        {videoGroup,
         {ui.radioVideoAlwaysAsk, ui.radioVideoDoNotConvert, ui.radioVideoConvertAutomatically}},
        {qualityGroup, {ui.radioHighQuality, ui.radioMediumQuality, ui.radioLowQuality}},
    };
    for (const auto& entry : groups) {
        int id = 0;
        for (QAbstractButton* button : entry.buttons)
            entry.group->addButton(button, id++);
    }
}

void QellSettingsDialog::setUpTabs()
{
    // The page that only keeps the other tabs drawn right; the audio page stays current.
    ui.tabWidget->removeTab(0);
    ui.tabWidget->setElideMode(Qt::ElideRight);
    for (int index : {0, 1})
        ui.tabWidget->setTabText(index, u' ' + ui.tabWidget->tabText(index) + u' ');
}

void QellSettingsDialog::setTexts()
{
    setToolTipAndName(uiButtons.buttonAccept,
                      tr("[Save the settings, and close the dialog.]", "This is a tooltip."));
    const QString cancelTip =
        tr("[Close the dialog without saving any changes.]", "This is a tooltip.");
    setToolTipAndName(uiButtons.buttonCancel, cancelTip);
    setToolTipAndName(buttonClose, cancelTip);
    setToolTipAndName(uiButtons.buttonHelp, tr("Help", "This is a tooltip"));
    ui.audioFormatBox->setToolTip(tr("[List of available target formats.]", "This is a tooltip."));
    ui.audioQualityBox->setToolTip(
        tr("[List of available bit rates. These depend on the selected format.]",
           "This is a tooltip."));

    ui.Pormica_Group->setTitle(textImprovementInitiativeTitle());
    ui.Pormica_DescriptionLabel0->setText(textStatisticsPolicy() + u'\n');
    ui.Pormica_DescriptionLabel->setText(textParticipateQuestion());
    ui.Pormica_Yes_Radio->setText(textParticipate());
    ui.Pormica_No_Radio->setText(textDoNotParticipate());
    ui.detailsButtons->setText(textDetailsButton());
}

void QellSettingsDialog::setUpLists()
{
    for (QComboBox* box : {ui.audioFormatBox, ui.audioQualityBox}) {
        box->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->view()->setAutoScroll(false);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
}

QString QellSettingsDialog::value(const QString& section, const QString& key) const
{
    return settings ? settings->values(section, key) : QString();
}

int QellSettingsDialog::number(const QString& section, const QString& key) const
{
    return value(section, key).toInt();
}

void QellSettingsDialog::store(const QString& section, const QString& key, const QString& text)
{
    if (settings)
        settings->setValue(section, key, text);
}

void QellSettingsDialog::loadSettings()
{
    disconnect(ui.audioFormatBox, nullptr, this, nullptr);
    ui.audioFormatBox->clear();
    audioFormat = number(kAudio, kConvertFormat);
    audioQuality = std::uint8_t(number(kAudio, kConvertQuality));
    videoFormat = number(kVideo, kConvertFormat);
    videoQuality = std::uint8_t(number(kVideo, kConvertQuality));

    checkButton(musicGroup, number(kAudio, kConvertType));
    checkButton(videoGroup, number(kVideo, kConvertType));
    checkButton(qualityGroup, videoQuality);
    ui.notifyCallCheckbox->setChecked(number(kNotificationSection, u"NotifyCall"_qs) == 1);
    ui.notifySMSCheckbox->setChecked(number(kNotificationSection, u"NotifySMS"_qs) == 1);
    ui.batteryLevelCheckbox->setChecked(number(kNotificationSection, u"NotifyBattery"_qs) == 1);

    ui.audioFormatBox->addItems(audioFormatNames());
    ui.audioFormatBox->view()->setMinimumHeight(30);
    ui.audioQualityBox->view()->setMinimumHeight(45);
    limitPopupHeight(ui.audioFormatBox);
    connect(ui.audioFormatBox, &QComboBox::currentIndexChanged, this,
            &QellSettingsDialog::audioFormatComboChanged);
    ui.audioFormatBox->setCurrentIndex(audioFormat);
    audioFormatComboChanged(audioFormat);
    loadParticipation();
}

void QellSettingsDialog::loadParticipation()
{
    // What an earlier opening left checked must not pass for the user's answer.
    clearBoth(ui.Pormica_Yes_Radio, ui.Pormica_No_Radio);
    if (number(QLatin1String(kPormica), QLatin1String(kEnablePormica)) == 1) {
        ui.Pormica_Yes_Radio->setChecked(true);
    } else {
        const QString selection = storedSelection();
        if (selection == u"No"_qs)
            ui.Pormica_No_Radio->setChecked(true);
        else if (selection == u"Yes"_qs)
            ui.Pormica_Yes_Radio->setChecked(true);
    }
    if (ui.Pormica_Yes_Radio->isChecked())
        setSelection(u"Yes"_qs);
    else if (ui.Pormica_No_Radio->isChecked())
        setSelection(u"No"_qs);
    else
        ui.Pormica_Yes_Radio->setChecked(true);
}

void QellSettingsDialog::audioFormatComboChanged(int idx)
{
    ui.audioQualityBox->clear();
    ui.audioQualityBox->addItems(audioBitRateNames(idx));
    limitPopupHeight(ui.audioQualityBox);
    ui.audioQualityBox->setCurrentIndex(idx == audioFormat ? audioQuality : 0);
}

QList<QellMobileSettingsPage*> QellSettingsDialog::phonePages() const
{
    QList<QellMobileSettingsPage*> pages;
    for (int index = kFirstPhoneTab; index < ui.tabWidget->count(); ++index) {
        auto* page = qobject_cast<QellMobileSettingsPage*>(ui.tabWidget->widget(index));
        if (page && page->device)
            pages.append(page);
    }
    return pages;
}

QellMobileSettingsPage* QellSettingsDialog::pageOf(const QString& serial) const
{
    for (QellMobileSettingsPage* page : phonePages()) {
        if (page->device->serialNumber() == serial)
            return page;
    }
    return nullptr;
}

void QellSettingsDialog::fillPage(QellMobileSettingsPage* page)
{
    const QString section = kPhoneSection + page->device->serialNumber();
    for (const Location& location : kLocations)
        (page->*location.write)(value(section, QLatin1String(location.key)));
    page->setShowMessages(isShown(value(section, QLatin1String(kShowMessages))));
    page->showCal->setChecked(isShown(value(section, QLatin1String(kShowCalendar))));
}

void QellSettingsDialog::applyViewChoices(const QString& serial) const
{
    QellMainWindow* window = QellUtil::mainWindow();
    if (!window)
        return;
    if (serial.isEmpty()) {
        window->showNoPhoneView();
        return;
    }
    const QString section = kPhoneSection + serial;
    window->showPhonePanes(isShown(value(section, QLatin1String(kShowMessages))),
                           isShown(value(section, QLatin1String(kShowCalendar))));
}

void QellSettingsDialog::updatePhoneLocations()
{
    QellMainWindow* window = QellUtil::mainWindow();
    if (!window || !window->phoneSelector())
        return;
    window->phoneSelector()->updatePhoneLocations([dialog = QPointer<QellSettingsDialog>(this)] {
        if (dialog)
            dialog->fillEmptyLocations();
    });
}

void QellSettingsDialog::fillEmptyLocations()
{
    for (QellMobileSettingsPage* page : phonePages()) {
        const QString section = kPhoneSection + page->device->serialNumber();
        for (const Location& location : kLocations) {
            if ((page->*location.read)().isEmpty())
                (page->*location.write)(value(section, QLatin1String(location.key)));
        }
    }
}

void QellSettingsDialog::reloadPhonePages()
{
    for (QellMobileSettingsPage* page : phonePages())
        fillPage(page);
}

void QellSettingsDialog::storePage(QellMobileSettingsPage* page)
{
    const QString section = kPhoneSection + page->device->serialNumber();
    for (const Location& location : kLocations)
        store(section, QLatin1String(location.key), (page->*location.read)());
    store(section, QLatin1String(kShowMessages), trueOrFalse(page->showMsg->isChecked()));
    store(section, QLatin1String(kShowCalendar), trueOrFalse(page->showCal->isChecked()));
}

int QellSettingsDialog::exec()
{
    loadSettings();
    updatePhoneLocations();
    reloadPhonePages();
    update();
    if (!selectedSerial.isEmpty()) {
        if (QellMobileSettingsPage* page = pageOf(selectedSerial))
            showPhoneControls(page->device);
        else
            hidePhoneControls();
    }
    return QellDialogBase::exec();
}

void QellSettingsDialog::showPhoneControls(QellDevice* device)
{
    const QPixmap icon = device->icon();
    ui.phoneButton->setIcon(icon.isNull() ? QPixmap(u":/device.png"_qs) : icon);
    ui.phoneButton->show();
    ui.checkNotificationLabel->setText(
        textCheckSupportedNotifications().arg(device->friendlyName().toHtmlEscaped()));
    ui.checkNotificationLabel->show();
    layout()->update();
}

void QellSettingsDialog::hidePhoneControls()
{
    ui.phoneButton->hide();
    ui.checkNotificationLabel->hide();
    layout()->update();
}

void QellSettingsDialog::clickedOK()
{
    store(kNotificationSection, u"NotifyCall"_qs, oneOrZero(ui.notifyCallCheckbox->isChecked()));
    store(kNotificationSection, u"NotifySMS"_qs, oneOrZero(ui.notifySMSCheckbox->isChecked()));
    store(kNotificationSection, u"NotifyBattery"_qs,
          oneOrZero(ui.batteryLevelCheckbox->isChecked()));
    store(QLatin1String(kPormica), QLatin1String(kEnablePormica),
          oneOrZero(ui.Pormica_Yes_Radio->isChecked()));
    if (ui.Pormica_Yes_Radio->isChecked())
        setSelection(u"Yes"_qs);
    else if (ui.Pormica_No_Radio->isChecked())
        setSelection(u"No"_qs);

    for (QellMobileSettingsPage* page : phonePages()) {
        storePage(page);
        if (page->device->serialNumber() == selectedSerial)
            applyViewChoices(selectedSerial);
        page->device->enableNotifications(ui.notifySMSCheckbox->isChecked(),
                                          ui.notifyCallCheckbox->isChecked(),
                                          ui.batteryLevelCheckbox->isChecked());
    }

    store(kVideo, kConvertType, QString::number(videoGroup->checkedId()));
    store(kVideo, kConvertFormat, QString::number(videoFormat));
    store(kVideo, kConvertQuality, QString::number(qualityGroup->checkedId()));
    store(kAudio, kConvertType, QString::number(musicGroup->checkedId()));
    store(kAudio, kConvertFormat, QString::number(ui.audioFormatBox->currentIndex()));
    store(kAudio, kConvertQuality, QString::number(ui.audioQualityBox->currentIndex()));
    if (settings)
        settings->saveSettings();
    accept();
}

void QellSettingsDialog::clickedCancel()
{
    reject();
    reloadPhonePages();
}

void QellSettingsDialog::clickedHelp()
{
    const QString language = QellTranslator::languageFromRegistry();
    const int topic =
        ui.tabWidget->currentIndex() == kGeneralTab ? kGeneralHelpTopic : kOtherHelpTopic;
    showHelpOrTell(this, u"Harvane_"_qs + language, topic);
}

void QellSettingsDialog::detailsClicked()
{
    QellMessageBox details(nullptr);
    details.setWindowModality(Qt::ApplicationModal);
    details.setAcceptToolTip(QCoreApplication::translate("QellMessageBoxButtonClass", "[OK]"));
    details.setText(textStatisticsDetails());
    details.exec();
}

void QellSettingsDialog::setTabTitle(int index, const QString& friendlyName)
{
    QString name = friendlyName;
    if (name.trimmed() == u"&"_qs)
        name = u"&&"_qs;
    const QString tip = u"  "_qs + name + u"  "_qs;
    QString title = tip;
    const QFontMetrics metrics(ui.tabWidget->font());
    for (int pass = 0;
         metrics.horizontalAdvance(title) + 1 > kTabTitleWidth && pass < kTitleElisions; ++pass)
        title = metrics.elidedText(title, Qt::ElideRight, kTabTitleWidth);
    ui.tabWidget->setTabText(index, title);
    ui.tabWidget->setTabText(index, u' ' + ui.tabWidget->tabText(index).trimmed() + u' ');
    ui.tabWidget->setTabToolTip(index, tip);
}

void QellSettingsDialog::mobileConnected(QPointer<QellDevice> device)
{
    if (!device)
        return;
    // A phone announced again keeps the page it has.
    if (device->serialNumber().isEmpty() || !device->isListed() || pageOf(device->serialNumber())) {
        layout()->update();
        return;
    }
    auto* page = new QellMobileSettingsPage(device, this);
    const int index = ui.tabWidget->insertTab(ui.tabWidget->count(), page, QString());
    setTabTitle(index, device->friendlyName());
    fillPage(page);
    updatePhoneLocations();
    if (device->serialNumber() == selectedSerial)
        showPhoneControls(device);
    layout()->update();
}

void QellSettingsDialog::mobileDisconnected(QPointer<QellDevice> device)
{
    if (!device)
        return;
    const QString serial = device->serialNumber();
    QellMobileSettingsPage* page = pageOf(serial);
    if (!page)
        return;
    const int index = ui.tabWidget->indexOf(page);
    if (ui.tabWidget->currentIndex() == index)
        ui.tabWidget->setCurrentIndex(kGeneralTab);
    ui.tabWidget->removeTab(index);
    delete page;
    if (notificationsDialog && notificationsDialog->serialNumber() == serial)
        notificationsDialog->close();
}

void QellSettingsDialog::mobileRenamed(QPointer<QellDevice> device)
{
    if (!device)
        return;
    QellMobileSettingsPage* page = pageOf(device->serialNumber());
    if (!page)
        return;
    setTabTitle(ui.tabWidget->indexOf(page), device->friendlyName());
    page->setPhoneName(device->friendlyName());
}

void QellSettingsDialog::mobileSelected(const QString& serial)
{
    selectedSerial = serial;
    applyViewChoices(serial);
    if (serial.isEmpty()) {
        hidePhoneControls();
        return;
    }
    if (isVisible()) {
        if (QellMobileSettingsPage* page = pageOf(serial))
            showPhoneControls(page->device);
    }
}

void QellSettingsDialog::addMobiles(const QList<QPointer<QellDevice>>& devices)
{
    for (qsizetype index = 0; index < devices.size(); ++index) {
        mobileConnected(devices[index]);
        if (index == 0 && devices[index] && !devices[index]->serialNumber().isEmpty()) {
            selectedSerial = devices[index]->serialNumber();
            applyViewChoices(selectedSerial);
        }
    }
}

void QellSettingsDialog::onShowPhoneNotificationsDialog()
{
    QellMobileSettingsPage* page = pageOf(selectedSerial);
    if (!page)
        return;
    const QPointer<QellDevice> device = page->device;
    notificationsDialog = new SupportedNotifications(this, device);
    connect(device, &QellDevice::Sig_SupportChecked, notificationsDialog,
            &SupportedNotifications::onCheckDone);
    notificationsDialog->exec();
    if (device && notificationsDialog)
        disconnect(device, &QellDevice::Sig_SupportChecked, notificationsDialog,
                   &SupportedNotifications::onCheckDone);
    delete notificationsDialog;
}

} // namespace harvane
