#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;

namespace harvane {

class CustomQLineEdit;
class QellDevice;
class QellOrrickDialog;
struct BrowsingLimits;

namespace Ui {

/// The four target folders on a phone and the main window's display choices.
class QellMobileSettingsPage
{
public:
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QLabel* label_2 = nullptr;
    QLabel* fileLocationLabel = nullptr;
    CustomQLineEdit* fileLocationEdit = nullptr;
    QPushButton* buttonFileLocation = nullptr;
    QLabel* musicLocationLabel = nullptr;
    CustomQLineEdit* musicLocationEdit = nullptr;
    QPushButton* buttonMusicLocation = nullptr;
    QLabel* videoLocationLabel = nullptr;
    CustomQLineEdit* videoLocationEdit = nullptr;
    QPushButton* buttonVideoLocation = nullptr;
    QLabel* appLocationLabel = nullptr;
    CustomQLineEdit* appLocationEdit = nullptr;
    QPushButton* buttonAppLocation = nullptr;
    QLabel* label = nullptr;
    QCheckBox* showMsg = nullptr;
    QCheckBox* showCal = nullptr;
};

} // namespace Ui

/// One phone's page of the settings: where dropped files, music, videos and applications go on
/// the phone, each chosen in the phone's folder dialog, and whether the main window shows its
/// messages and calendar. The settings dialog fills and reads it.
class QellMobileSettingsPage : public QWidget, public Ui::QellMobileSettingsPage
{
    Q_OBJECT

public:
    QellMobileSettingsPage(const QPointer<QellDevice>& phone, QWidget* parent);
    ~QellMobileSettingsPage() override;

    QPointer<QellDevice> device;

    QString fileLocation() const;
    QString musicLocation() const;
    QString videoLocation() const;
    QString appLocation() const;
    void setFileLocation(const QString& text);
    void setMusicLocation(const QString& text);
    void setVideoLocation(const QString& text);
    void setAppLocation(const QString& text);
    void setPhoneName(const QString& name);
    /// Enabled only for a phone that supports text messages.
    void setShowMessages(bool checked);

private slots:
    void browseApp();
    void browseMusic();
    void browseVideo();
    void browseFile();

private:
    void browse(QLineEdit* edit);
    /// Asks the phone on a thread of its own which folders it takes; the buttons of those it
    /// does not take are disabled once it has answered.
    void limitBrowsing();
    void applyBrowsingLimits(const BrowsingLimits& limits);

    QPointer<QellOrrickDialog> browseDialog;
    QPointer<QThread> deviceQuery;
};

} // namespace harvane
