#include "harvane/dialogs/settings/mobilesettingspage.h"

#include "harvane/devices/device.h"
#include "harvane/dialogs/folders/orrickdialog.h"
#include "harvane/dialogs/frame/rolebutton.h"
#include "harvane/widgets/customqlineedit.h"
#include "phone/api/devices.h"
#include "platform/abandonedthread.h"
#include "styleapi/qell.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace harvane {

namespace Ui {

namespace {

QLabel* pageLabel(QWidget* page, const QString& name)
{
    auto* label = new QLabel(page);
    label->setObjectName(name);
    label->setProperty(qell::kThemeRole, u"mobileSettingsPage.label"_qs);
    return label;
}

/// A location's label above its line and browse button.
void locationGroup(QWidget* page, QBoxLayout* column, QLabel*& label, CustomQLineEdit*& edit,
                   QPushButton*& button, const QString& name)
{
    label = pageLabel(page, name + u"Label"_qs);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    edit = new CustomQLineEdit(page);
    edit->setObjectName(name + u"Edit"_qs);
    row->addWidget(edit);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    button = roleButton(page, u"button"_qs + name.front().toUpper() + name.mid(1), u"open"_qs);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(button->sizePolicy().hasHeightForWidth());
    button->setSizePolicy(policy);
    row->addWidget(button);
    column->addLayout(row);
}

QHBoxLayout* indented(QBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addLayout(column);
    return row;
}

} // namespace

void QellMobileSettingsPage::setupUi(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(u"QellMobileSettingsPage"_qs);
    page->resize(406, 345);

    auto* layout = new QVBoxLayout(page);
    label_2 = pageLabel(page, u"label_2"_qs);
    layout->addWidget(label_2);

    auto* locations = new QVBoxLayout;
    locations->setSpacing(0);
    locationGroup(page, locations, fileLocationLabel, fileLocationEdit, buttonFileLocation,
                  u"fileLocation"_qs);
    locationGroup(page, locations, musicLocationLabel, musicLocationEdit, buttonMusicLocation,
                  u"musicLocation"_qs);
    locationGroup(page, locations, videoLocationLabel, videoLocationEdit, buttonVideoLocation,
                  u"videoLocation"_qs);
    locationGroup(page, locations, appLocationLabel, appLocationEdit, buttonAppLocation,
                  u"appLocation"_qs);
    layout->addLayout(indented(locations));

    label = pageLabel(page, u"label"_qs);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* choices = new QVBoxLayout;
    choices->setSpacing(0);
    showMsg = new QCheckBox(page);
    showMsg->setObjectName(u"showMsg"_qs);
    showMsg->setProperty(qell::kThemeRole, u"genericControl"_qs);
    showCal = new QCheckBox(page);
    showCal->setObjectName(u"showCal"_qs);
    showCal->setProperty(qell::kThemeRole, u"genericControl"_qs);
    choices->addWidget(showMsg);
    choices->addWidget(showCal);
    layout->addLayout(indented(choices));
    layout->addItem(new QSpacerItem(337, 21, QSizePolicy::Minimum, QSizePolicy::Expanding));

    retranslateUi(page);
}

void QellMobileSettingsPage::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QCoreApplication::translate("QellMobileSettingsPage",
                                                     "QellMobileSettingsPage", "Do not translate"));
    label_2->setText(QCoreApplication::translate(
        "QellMobileSettingsPage", "Select phone folders for dragging-and-dropping files"));
    fileLocationLabel->setText(
        QCoreApplication::translate("QellMobileSettingsPage", "[Location of files on the phone:]"));
    musicLocationLabel->setText(
        QCoreApplication::translate("QellMobileSettingsPage", "[Location of music on the phone:]"));
    videoLocationLabel->setText(QCoreApplication::translate("QellMobileSettingsPage",
                                                            "[Location of videos on the phone:]"));
    appLocationLabel->setText(QCoreApplication::translate(
        "QellMobileSettingsPage", "[Location of applications on the phone:]"));
    label->setText(QCoreApplication::translate(
        "QellMobileSettingsPage",
        "Select if text messages and calendar are shown in the main window"));
    showMsg->setText(QCoreApplication::translate("QellMobileSettingsPage", "Show messages"));
    showCal->setText(QCoreApplication::translate("QellMobileSettingsPage", "Show calendar"));
}

} // namespace Ui

/// What the phone's general information says of the folders it takes.
struct BrowsingLimits
{
    bool read = false;
    bool takesApplications = true;
};

namespace {

/// Asks the phone, so it is called off the GUI thread.
BrowsingLimits readBrowsingLimits(const QString& serial)
{
    BrowsingLimits limits;
    phone::DMHandle handle = nullptr;
    if (phone::SARVOpenDM(&handle) != phone::SARV_OK)
        return limits;
    void* information = nullptr;
    const std::u16string serialText = serial.toStdU16String();
    if (phone::SARVGetDeviceInfo(handle, serialText.c_str(), phone::kInfoGeneral, &information)
            == phone::SARV_OK
        && information) {
        const auto* general = static_cast<const phone::DeviceGeneralRecord*>(information);
        limits.read = true;
        limits.takesApplications = general->deviceType != phone::kDeviceTypeBasic;
        phone::SARVFreeDeviceInfoStructure(phone::kInfoGeneral, information);
    }
    phone::SARVCloseDM(handle);
    return limits;
}

} // namespace

QellMobileSettingsPage::QellMobileSettingsPage(const QPointer<QellDevice>& phone, QWidget* parent)
    : QWidget(parent)
    , device(phone)
{
    setupUi(this);
    for (CustomQLineEdit* edit :
         {fileLocationEdit, musicLocationEdit, videoLocationEdit, appLocationEdit})
        edit->setReadOnly(true);
    setPhoneName(phone ? phone->friendlyName() : QString());

    connect(buttonAppLocation, &QPushButton::clicked, this, &QellMobileSettingsPage::browseApp);
    connect(buttonMusicLocation, &QPushButton::clicked, this, &QellMobileSettingsPage::browseMusic);
    connect(buttonVideoLocation, &QPushButton::clicked, this, &QellMobileSettingsPage::browseVideo);
    connect(buttonFileLocation, &QPushButton::clicked, this, &QellMobileSettingsPage::browseFile);

    buttonAppLocation->setToolTip(
        tr("[Click to select the target directory for applications on the phone.]",
           "This is a tooltip."));
    buttonMusicLocation->setToolTip(
        tr("[Click to select the target directory for music on the phone.]", "This is a tooltip."));
    buttonFileLocation->setToolTip(
        tr("[Click to select the target directory for files on the phone.]", "This is a tooltip."));
    buttonVideoLocation->setToolTip(tr(
        "[Click to select the target directory for videos on the phone.]", "This is a tooltip."));
    if (device)
        limitBrowsing();
}

QellMobileSettingsPage::~QellMobileSettingsPage()
{
    if (browseDialog) {
        browseDialog->close();
        delete browseDialog;
    }
    if (deviceQuery) {
        // It no longer has a page to tell; it ends by itself once the phone has answered.
        deviceQuery->disconnect();
        platform::abandonThread(deviceQuery);
    }
}

void QellMobileSettingsPage::limitBrowsing()
{
    auto limits = std::make_shared<BrowsingLimits>();
    deviceQuery = QThread::create(
        [limits, serial = device->serialNumber()] { *limits = readBrowsingLimits(serial); });
    connect(deviceQuery, &QThread::finished, this,
            [this, limits] { applyBrowsingLimits(*limits); });
    connect(deviceQuery, &QThread::finished, deviceQuery, &QObject::deleteLater);
    deviceQuery->start();
}

void QellMobileSettingsPage::applyBrowsingLimits(const BrowsingLimits& limits)
{
    if (!limits.read)
        return;
    if (!limits.takesApplications)
        buttonAppLocation->setEnabled(false);
    if (device && device->isTk83Model()) {
        for (QPushButton* button :
             {buttonFileLocation, buttonMusicLocation, buttonVideoLocation, buttonAppLocation})
            button->setEnabled(false);
    }
}

QString QellMobileSettingsPage::fileLocation() const
{
    return fileLocationEdit->text();
}

QString QellMobileSettingsPage::musicLocation() const
{
    return musicLocationEdit->text();
}

QString QellMobileSettingsPage::videoLocation() const
{
    return videoLocationEdit->text();
}

QString QellMobileSettingsPage::appLocation() const
{
    return appLocationEdit->text();
}

void QellMobileSettingsPage::setFileLocation(const QString& text)
{
    fileLocationEdit->setText(text);
}

void QellMobileSettingsPage::setMusicLocation(const QString& text)
{
    musicLocationEdit->setText(text);
}

void QellMobileSettingsPage::setVideoLocation(const QString& text)
{
    videoLocationEdit->setText(text);
}

void QellMobileSettingsPage::setAppLocation(const QString& text)
{
    appLocationEdit->setText(text);
}

void QellMobileSettingsPage::setPhoneName(const QString& name)
{
    fileLocationLabel->setText(
        tr("[File location on %1]", "Argument 1 is the friendly name of the phone.").arg(name));
    musicLocationLabel->setText(
        tr("[Music location on %1]", "Argument 1 is the friendly name of the phone.").arg(name));
    videoLocationLabel->setText(
        tr("[Video location on %1]", "Argument 1 is the friendly name of the phone.").arg(name));
    appLocationLabel->setText(
        tr("[Application location on %1]", "Argument 1 is the friendly name of the phone.")
            .arg(name));
}

void QellMobileSettingsPage::setShowMessages(bool checked)
{
    showMsg->setChecked(checked);
    showMsg->setEnabled(device && device->areMessagesSupported());
}

void QellMobileSettingsPage::browse(QLineEdit* edit)
{
    edit->setFocus(Qt::OtherFocusReason);
    const QPointer<QellMobileSettingsPage> page = this;
    browseDialog = new QellOrrickDialog(this);
    browseDialog->setStartPath(edit->text());
    browseDialog->setDevice(device);
    const int result = browseDialog->exec();
    if (!page)
        return;
    if (browseDialog && result == QDialog::Accepted)
        edit->setText(browseDialog->selectedPath());
    delete browseDialog;
}

void QellMobileSettingsPage::browseApp()
{
    browse(appLocationEdit);
}

void QellMobileSettingsPage::browseMusic()
{
    browse(musicLocationEdit);
}

void QellMobileSettingsPage::browseVideo()
{
    browse(videoLocationEdit);
}

void QellMobileSettingsPage::browseFile()
{
    browse(fileLocationEdit);
}

} // namespace harvane
