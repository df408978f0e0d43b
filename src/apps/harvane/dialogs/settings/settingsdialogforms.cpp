#include "harvane/dialogs/settings/settingsdialogforms.h"

#include "harvane/dialogs/frame/rolebutton.h"
#include "styleapi/qell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace harvane::Ui {

namespace {

const QString kGeneric = u"genericControl"_qs;

QGroupBox* group(QWidget* parent, const QString& name, int bottomMargin)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    box->setProperty(qell::kThemeRole, kGeneric);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(2);
    layout->setContentsMargins(5, 0, 5, bottomMargin);
    return box;
}

QBoxLayout* layoutOf(QWidget* widget)
{
    return static_cast<QBoxLayout*>(widget->layout());
}

QLabel* makeLabel(QWidget* parent, const QString& name, bool richText, bool wrap)
{
    auto* made = new QLabel(parent);
    made->setObjectName(name);
    if (richText)
        made->setTextFormat(Qt::RichText);
    made->setWordWrap(wrap);
    return made;
}

/// A check box or radio button on a row of its own, pushed left by a spacer.
template<typename Button>
Button* optionRow(QWidget* parent, QBoxLayout* column, const QString& name)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setProperty(qell::kThemeRole, kGeneric);
    row->addWidget(button);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(row);
    return button;
}

QRadioButton* fixedHeightRadio(QWidget* parent, QBoxLayout* column, const QString& name)
{
    QRadioButton* radio = optionRow<QRadioButton>(parent, column, name);
    radio->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return radio;
}

QSpacerItem* gap(int width, int height, QSizePolicy::Policy vertical)
{
    return new QSpacerItem(width, height, QSizePolicy::Minimum, vertical);
}

QComboBox* listBox(QWidget* parent, const QString& name, const QString& variant)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    box->setProperty(qell::kThemeRole, kGeneric);
    box->setProperty(qell::kSpecControl, variant);
    return box;
}

QWidget* page(QTabWidget* tabs, const QString& name)
{
    auto* made = new QWidget;
    made->setObjectName(name);
    tabs->addTab(made, QString());
    return made;
}

/// Object names of a conversion page's widgets; the format label's spacer width differs.
struct ConversionNames
{
    QString page;
    QString optionGroup;
    QString optionLabel;
    QString alwaysAsk;
    QString doNotConvert;
    QString convertAutomatically;
    QString formatGroup;
    QString formatLabel;
    int formatGapWidth;
};

/// What the audio and the video page share: the three automatic conversion options above a
/// format group whose first line is its explanation. The caller fills the rest of that group.
struct ConversionTab
{
    QWidget* page;
    QBoxLayout* layout;
    QGroupBox* optionGroup;
    QLabel* optionLabel;
    QRadioButton* alwaysAsk;
    QRadioButton* doNotConvert;
    QRadioButton* convertAutomatically;
    QGroupBox* formatGroup;
    QLabel* formatLabel;
};

ConversionTab conversionTab(QTabWidget* tabs, const ConversionNames& names)
{
    ConversionTab tab{};
    tab.page = page(tabs, names.page);
    tab.layout = new QVBoxLayout(tab.page);
    tab.layout->setSpacing(0);
    tab.layout->setContentsMargins(15, 15, 15, 15);

    tab.optionGroup = group(tab.page, names.optionGroup, 0);
    QBoxLayout* options = layoutOf(tab.optionGroup);
    tab.optionLabel = makeLabel(tab.optionGroup, names.optionLabel, true, true);
    options->addWidget(tab.optionLabel);
    options->addItem(gap(502, 16, QSizePolicy::Fixed));
    tab.alwaysAsk = fixedHeightRadio(tab.optionGroup, options, names.alwaysAsk);
    tab.doNotConvert = fixedHeightRadio(tab.optionGroup, options, names.doNotConvert);
    tab.convertAutomatically =
        fixedHeightRadio(tab.optionGroup, options, names.convertAutomatically);
    tab.layout->addWidget(tab.optionGroup);
    tab.layout->addItem(gap(20, 40, QSizePolicy::Fixed));

    tab.formatGroup = group(tab.page, names.formatGroup, 0);
    tab.formatLabel = makeLabel(tab.formatGroup, names.formatLabel, true, true);
    layoutOf(tab.formatGroup)->addWidget(tab.formatLabel);
    layoutOf(tab.formatGroup)->addItem(gap(names.formatGapWidth, 16, QSizePolicy::Fixed));
    tab.layout->addWidget(tab.formatGroup);
    return tab;
}

} // namespace

void QellSettingsDialogClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellSettingsDialogClass"_qs);
    form->resize(542, 520);
    form->setMinimumSize(542, 520);
    form->setStyleSheet(QString());

    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    tabWidget = new QTabWidget(form);
    tabWidget->setObjectName(u"tabWidget"_qs);
    tabWidget->setElideMode(Qt::ElideRight);
    tabWidget->setProperty(qell::kThemeRole, kGeneric);
    layout->addWidget(tabWidget);

    setupDummyTab();
    setupGeneralTab();
    setupAudioTab();
    setupVideoTab();

    retranslateUi(form);
    tabWidget->setCurrentIndex(2);
}

void QellSettingsDialogClass::setupDummyTab()
{
    dummyTab = page(tabWidget, u"dummyTab"_qs);
    auto* layout = new QVBoxLayout(dummyTab);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    dummyLabel = makeLabel(dummyTab, u"dummyLabel"_qs, false, true);
    layout->addWidget(dummyLabel);
}

void QellSettingsDialogClass::setupGeneralTab()
{
    GeneralTab = page(tabWidget, u"GeneralTab"_qs);
    auto* layout = new QVBoxLayout(GeneralTab);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 10, 0, 0);
    setupNotificationGroup();
    layout->addWidget(optionNotificationsGroup_1);
    layout->addItem(gap(20, 5, QSizePolicy::Fixed));
    setupParticipationGroup();
    layout->addWidget(Pormica_Group);
    layout->addItem(gap(20, 10, QSizePolicy::MinimumExpanding));
}

void QellSettingsDialogClass::setupNotificationGroup()
{
    optionNotificationsGroup_1 = group(GeneralTab, u"optionNotificationsGroup_1"_qs, 2);
    QWidget* box = optionNotificationsGroup_1;
    QBoxLayout* column = layoutOf(box);
    optionNotificationsGroupLabel_1 =
        makeLabel(box, u"optionNotificationsGroupLabel_1"_qs, true, true);
    optionNotificationsGroupLabel_1->setMinimumSize(506, 52);
    optionNotificationsGroupLabel_1->setProperty(qell::kThemeRole, kGeneric);
    column->addWidget(optionNotificationsGroupLabel_1);
    column->addItem(gap(502, 16, QSizePolicy::Fixed));
    notifyCallCheckbox = optionRow<QCheckBox>(box, column, u"notifyCallCheckbox"_qs);
    notifySMSCheckbox = optionRow<QCheckBox>(box, column, u"notifySMSCheckbox"_qs);
    batteryLevelCheckbox = optionRow<QCheckBox>(box, column, u"batteryLevelCheckbox"_qs);
    for (QCheckBox* check : {notifyCallCheckbox, notifySMSCheckbox, batteryLevelCheckbox})
        check->setChecked(true);
    label_3 = makeLabel(box, u"label_3"_qs, false, true);
    label_3->setMinimumSize(506, 42);
    label_3->setProperty(qell::kThemeRole, kGeneric);
    column->addWidget(label_3);
    column->addItem(gap(20, 5, QSizePolicy::Expanding));

    auto* phoneRow = new QHBoxLayout;
    phoneRow->setSpacing(6);
    phoneButton = new QPushButton(box);
    phoneButton->setObjectName(u"phoneButton"_qs);
    phoneButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    phoneButton->setMinimumSize(32, 32);
    phoneButton->setIconSize(QSize(32, 32));
    phoneButton->setProperty(qell::kThemeRole, kGeneric);
    phoneRow->addWidget(phoneButton);
    checkNotificationLabel = makeLabel(box, u"checkNotificationLabel"_qs, true, true);
    checkNotificationLabel->setProperty(qell::kThemeRole, kGeneric);
    phoneRow->addWidget(checkNotificationLabel);
    column->addLayout(phoneRow);
    column->addItem(gap(20, 5, QSizePolicy::MinimumExpanding));
}

void QellSettingsDialogClass::setupParticipationGroup()
{
    Pormica_Group = group(GeneralTab, u"Pormica_Group"_qs, 2);
    QWidget* box = Pormica_Group;
    auto* inner = new QVBoxLayout;
    inner->setSpacing(0);
    Pormica_DescriptionLabel0 = makeLabel(box, u"Pormica_DescriptionLabel0"_qs, false, true);
    inner->addWidget(Pormica_DescriptionLabel0);
    auto* detailsRow = new QHBoxLayout;
    detailsRow->setSpacing(0);
    detailsButtons = new QPushButton(box);
    detailsButtons->setObjectName(u"detailsButtons"_qs);
    detailsButtons->setProperty(qell::kThemeRole, QString());
    detailsRow->addWidget(detailsButtons);
    detailsRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    inner->addLayout(detailsRow);
    inner->addItem(gap(20, 10, QSizePolicy::Fixed));
    Pormica_DescriptionLabel = makeLabel(box, u"Pormica_DescriptionLabel"_qs, false, true);
    inner->addWidget(Pormica_DescriptionLabel);
    inner->addItem(gap(20, 10, QSizePolicy::Fixed));
    Pormica_Yes_Radio = new QRadioButton(box);
    Pormica_Yes_Radio->setObjectName(u"Pormica_Yes_Radio"_qs);
    Pormica_Yes_Radio->setProperty(qell::kThemeRole, kGeneric);
    inner->addWidget(Pormica_Yes_Radio);
    Pormica_No_Radio = new QRadioButton(box);
    Pormica_No_Radio->setObjectName(u"Pormica_No_Radio"_qs);
    Pormica_No_Radio->setProperty(qell::kThemeRole, kGeneric);
    inner->addWidget(Pormica_No_Radio);
    layoutOf(box)->addLayout(inner);
    layoutOf(box)->addItem(gap(20, 5, QSizePolicy::MinimumExpanding));
}

void QellSettingsDialogClass::setupAudioTab()
{
    const ConversionTab tab = conversionTab(
        tabWidget, {u"audioTab"_qs, u"optionMusicGroup"_qs, u"optionMusicGroupLabel"_qs,
                    u"radioMusicAlwaysAsk"_qs, u"radioMusicDoNotConvert"_qs,
                    u"radioMusicConvertAutomatically"_qs, u"formatGroup"_qs, u"label_4"_qs, 504});
    audioTab = tab.page;
    optionMusicGroup = tab.optionGroup;
    optionMusicGroupLabel = tab.optionLabel;
    radioMusicAlwaysAsk = tab.alwaysAsk;
    radioMusicDoNotConvert = tab.doNotConvert;
    radioMusicConvertAutomatically = tab.convertAutomatically;
    formatGroup = tab.formatGroup;
    label_4 = tab.formatLabel;

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    this->label = makeLabel(formatGroup, u"label"_qs, false, false);
    audioFormatBox = listBox(formatGroup, u"audioFormatBox"_qs, u"format.combo"_qs);
    QFont small = audioFormatBox->font();
    small.setPointSize(8);
    audioFormatBox->setFont(small);
    audioFormatBox->setInsertPolicy(QComboBox::InsertAtTop);
    audioFormatBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label_2 = makeLabel(formatGroup, u"label_2"_qs, false, false);
    audioQualityBox = listBox(formatGroup, u"audioQualityBox"_qs, u"bit.rate.combo"_qs);
    audioQualityBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    grid->addWidget(this->label, 0, 0);
    grid->addWidget(audioFormatBox, 0, 1);
    grid->addItem(new QSpacerItem(100, 30, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(label_2, 1, 0);
    grid->addWidget(audioQualityBox, 1, 1);
    grid->addItem(new QSpacerItem(100, 30, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    layoutOf(formatGroup)->addLayout(grid);
    tab.layout->addItem(gap(506, 101, QSizePolicy::Expanding));
}

void QellSettingsDialogClass::setupVideoTab()
{
    const ConversionTab tab = conversionTab(
        tabWidget, {u"videoTab"_qs, u"optionVideoGroup"_qs, u"optionVideoGroupLabel"_qs,
                    u"radioVideoAlwaysAsk"_qs, u"radioVideoDoNotConvert"_qs,
                    u"radioVideoConvertAutomatically"_qs, u"groupBox"_qs, u"label_5"_qs, 502});
    videoTab = tab.page;
    optionVideoGroup = tab.optionGroup;
    optionVideoGroupLabel = tab.optionLabel;
    radioVideoAlwaysAsk = tab.alwaysAsk;
    radioVideoDoNotConvert = tab.doNotConvert;
    radioVideoConvertAutomatically = tab.convertAutomatically;
    groupBox = tab.formatGroup;
    label_5 = tab.formatLabel;

    QBoxLayout* quality = layoutOf(groupBox);
    radioHighQuality = fixedHeightRadio(groupBox, quality, u"radioHighQuality"_qs);
    radioMediumQuality = fixedHeightRadio(groupBox, quality, u"radioMediumQuality"_qs);
    radioLowQuality = fixedHeightRadio(groupBox, quality, u"radioLowQuality"_qs);
    tab.layout->addItem(gap(504, 121, QSizePolicy::Expanding));
}

void QellSettingsDialogClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("QellSettingsDialogClass",
                                                     "QellSettingsDialog", "Do not translate"));
    dummyLabel->setText(QCoreApplication::translate(
        "QellSettingsDialogClass",
        "This dummy page is never shown, but must be present, and MUST be the first tab of the tab "
        "widget. Otherwise a bug in Qt causes the other tabs to display incorrectly.",
        "Do not translate"));
    tabWidget->setTabText(0, QCoreApplication::translate("QellSettingsDialogClass", "DummyPage"));

    optionNotificationsGroup_1->setTitle(
        QCoreApplication::translate("QellSettingsDialogClass", "Notification options"));
    optionNotificationsGroupLabel_1->setText(QCoreApplication::translate(
        "QellSettingsDialogClass", "From the list below, select the types of notifications to be "
                                   "displayed. Not all notification types can be displayed for "
                                   "all device models."));
    notifyCallCheckbox->setText(QCoreApplication::translate(
        "QellSettingsDialogClass",
        "Notifications for incoming calls in the Windows notification area"));
    notifySMSCheckbox->setText(QCoreApplication::translate(
        "QellSettingsDialogClass",
        "Notifications for incoming messages in the Windows notification area"));
    batteryLevelCheckbox->setText(QCoreApplication::translate(
        "QellSettingsDialogClass", "Battery level notification in the Harvane main window"));
    label_3->setText(QCoreApplication::translate(
        "QellSettingsDialogClass",
        "Note: Displaying the notifications increases the energy consumption of your device "
        "battery. Deselect all the notification types if you want to save device battery."));
    Pormica_Group->setTitle(QCoreApplication::translate("QellSettingsDialogClass", "Pormica_Group",
                                                        "Do not translate"));
    Pormica_DescriptionLabel0->setText(QCoreApplication::translate(
        "QellSettingsDialogClass", "Pormica_DescriptionLabel0", "Do not translate"));
    Pormica_DescriptionLabel->setText(QCoreApplication::translate(
        "QellSettingsDialogClass", "Pormica_Description_Label", "Do not translate"));
    Pormica_Yes_Radio->setText(QCoreApplication::translate(
        "QellSettingsDialogClass", "Pormica_Yes_Radio", "Do not translate"));
    Pormica_No_Radio->setText(QCoreApplication::translate("QellSettingsDialogClass",
                                                          "Pormica_No_Radio", "Do not translate"));
    tabWidget->setTabText(1, QCoreApplication::translate("QellSettingsDialogClass", "General"));

    optionMusicGroup->setTitle(
        QCoreApplication::translate("QellSettingsDialogClass", "[Automatic conversion options]"));
    optionMusicGroupLabel->setText(QCoreApplication::translate(
        "QellSettingsDialogClass", "[Select the automatic conversion option to be used when "
                                   "copying music files on your mobile phone.]"));
    radioMusicAlwaysAsk->setText(
        QCoreApplication::translate("QellSettingsDialogClass", "[Always ask]"));
    radioMusicDoNotConvert->setText(
        QCoreApplication::translate("QellSettingsDialogClass", "[Do not convert]"));
    radioMusicConvertAutomatically->setText(
        QCoreApplication::translate("QellSettingsDialogClass", "[Convert automatically]"));
    formatGroup->setTitle(
        QCoreApplication::translate("QellSettingsDialogClass", "[Conversion format]"));
    label_4->setText(QCoreApplication::translate(
        "QellSettingsDialogClass", "[Use the following format and bit rate when converting "
                                   "tracks to mobile optimised format.]"));
    label->setText(QCoreApplication::translate("QellSettingsDialogClass", "[Format]"));
    label_2->setText(QCoreApplication::translate("QellSettingsDialogClass", "[Bit rate]"));
    tabWidget->setTabText(
        2, QCoreApplication::translate("QellSettingsDialogClass", "[Audio Conversion]"));

    optionVideoGroup->setTitle(
        QCoreApplication::translate("QellSettingsDialogClass", "[Automatic conversion options]"));
    optionVideoGroupLabel->setText(QCoreApplication::translate(
        "QellSettingsDialogClass", "[Select the automatic conversion option to be used when "
                                   "copying video files on your mobile phone.]"));
    radioVideoAlwaysAsk->setText(
        QCoreApplication::translate("QellSettingsDialogClass", "[Always ask]"));
    radioVideoDoNotConvert->setText(
        QCoreApplication::translate("QellSettingsDialogClass", "[Do not convert]"));
    radioVideoConvertAutomatically->setText(
        QCoreApplication::translate("QellSettingsDialogClass", "[Convert automatically]"));
    groupBox->setTitle(
        QCoreApplication::translate("QellSettingsDialogClass", "[Conversion format]"));
    label_5->setText(QCoreApplication::translate(
        "QellSettingsDialogClass", "[Select the quality and usage for converted video files. "
                                   "Lowest quality means also smallest file sizes.]"));
    radioHighQuality->setText(
        QCoreApplication::translate("QellSettingsDialogClass", "[High quality (.mp4)]"));
    radioMediumQuality->setText(
        QCoreApplication::translate("QellSettingsDialogClass", "[Medium quality (.mp4)]"));
    radioLowQuality->setText(
        QCoreApplication::translate("QellSettingsDialogClass", "[Low quality (.mp4)]"));
    tabWidget->setTabText(
        3, QCoreApplication::translate("QellSettingsDialogClass", "[Video Conversion]"));
}

void QellSettingsDialogButtonClass::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(u"QellSettingsDialogButtonClass"_qs);
    form->resize(162, 30);

    auto* layout = new QHBoxLayout(form);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    addButtonRow(layout, form,
                 {.leftGap = {16, 30},
                  .left = {{&buttonHelp, u"buttonHelp"_qs, u"help"_qs}},
                  .stretch = {16, 30},
                  .right = {{&buttonAccept, u"buttonAccept"_qs, u"ok"_qs},
                            {&buttonCancel, u"buttonCancel"_qs, u"cancel"_qs}},
                  .rightGap = {20, 30}});

    retranslateUi(form);
}

void QellSettingsDialogButtonClass::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate(
        "QellSettingsDialogButtonClass", "QellSettingsDialogButtons", "Do not translate"));
}

} // namespace harvane::Ui
