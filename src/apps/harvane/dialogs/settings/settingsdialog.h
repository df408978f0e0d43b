#pragma once

#include "harvane/dialogs/frame/dialogbase.h"
#include "harvane/dialogs/settings/settingsdialogforms.h"

#include <QList>
#include <QPointer>

#include <cstdint>

class QButtonGroup;
class QShortcut;

namespace harvane {

class QellDevice;
class QellMobileSettingsPage;
class QellSettings;
class SupportedNotifications;

/// The launcher's settings: notifications and the usage statistics, the conversion of music and
/// videos, and a page for each connected phone. Each opening loads them from the settings file;
/// OK stores them all and applies them. The main window keeps one for its whole life and feeds
/// it the phones as they come and go.
class QellSettingsDialog : public QellDialogBase
{
    Q_OBJECT

public:
    explicit QellSettingsDialog(QWidget* parent);
    ~QellSettingsDialog() override;

    /// The phones there are when the main window starts; the first becomes the chosen one.
    void addMobiles(const QList<QPointer<QellDevice>>& devices);

    Ui::QellSettingsDialogClass ui;
    Ui::QellSettingsDialogButtonClass uiButtons;

public slots:
    int exec() override;
    void mobileConnected(QPointer<harvane::QellDevice> device);
    /// Connected directly: it runs before the device object goes.
    void mobileDisconnected(QPointer<harvane::QellDevice> device);
    void mobileRenamed(QPointer<harvane::QellDevice> device);
    void mobileSelected(const QString& serial);

private slots:
    void clickedOK();
    void clickedCancel();
    void clickedHelp();
    void loadSettings();
    void onShowPhoneNotificationsDialog();
    void audioFormatComboChanged(int idx);
    void detailsClicked();

private:
    static constexpr int kFirstPhoneTab = 3;

    void buildGroups();
    void setUpTabs();
    void setTexts();
    void setUpLists();
    void loadParticipation();
    QList<QellMobileSettingsPage*> phonePages() const;
    QellMobileSettingsPage* pageOf(const QString& serial) const;
    void reloadPhonePages();
    /// Has the phone layer fill in the folders of every phone; those that it writes after the
    /// pages were filled reach the fields that are still empty, and what the user typed stays.
    void updatePhoneLocations();
    void fillEmptyLocations();
    /// The main window shows the panes that the phone's display choices ask for; an empty serial
    /// gives it its no-phone view.
    void applyViewChoices(const QString& serial) const;
    void fillPage(QellMobileSettingsPage* page);
    void storePage(QellMobileSettingsPage* page);
    void showPhoneControls(QellDevice* device);
    void hidePhoneControls();
    void setTabTitle(int index, const QString& friendlyName);
    QString value(const QString& section, const QString& key) const;
    int number(const QString& section, const QString& key) const;
    void store(const QString& section, const QString& key, const QString& text);

    QellSettings* settings = nullptr;
    QString selectedSerial;
    QButtonGroup* musicGroup = nullptr;
    QButtonGroup* videoGroup = nullptr;
    QButtonGroup* qualityGroup = nullptr;
    QPointer<SupportedNotifications> notificationsDialog;
    int audioFormat = 0;
    std::uint8_t audioQuality = 0;
    int videoFormat = 0;
    std::uint8_t videoQuality = 0;
    QShortcut* helpShortcut = nullptr;
};

} // namespace harvane
