/*
 * Brings the calendar view to life: it builds the form, fills in texts and icons, creates the
 * model and attaches the month, week, day and list views to it, then loads the stored settings.
 * initialize drives these steps in a fixed order, since later ones use what earlier ones created:
 * the texts need the form, and the list and the settings need the model. saveSettings is the
 * counterpart of readSettings and writes the same keys in the same settings group.
 */
#include "almery/model/calendarmodel.h"
#include "almery/shell/almery.h"
#include "almery/shell/blankwidget.h"
#include "almery/shell/calendarlistview.h"
#include "almery/shell/calendarsearchlineedit.h"
#include "almery/texts/fixedtexts.h"
#include "almery/widgets/almeryclient.h"
#include "corbane/async/asyncmanager.h"
#include "platform/regional.h"
#include "platform/resolver.h"
#include "platform/settings.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPluginLoader>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The first two keys are also spelled out in the menu code, which reads the same values, so a
// change here has to be made there too.
constexpr char kFirstDayKey[] = "First Day of Week";
constexpr char kFirstWeekKey[] = "FirstWeekOfTheYear";
constexpr char kLastViewKey[] = "Last View Active";
// Stands for a value that is not stored. It lies outside the valid days, 1 to 7, and so cannot be
// mistaken for one.
constexpr int kMissing = -1;

constexpr char kNewImage[] = ":/{E22AFCEC-F907-493e-8A8A-737F32ECC07D}/Resources/"
                             "but_create_event_32_22.png";
constexpr char kNewImageDimmed[] = ":/{E22AFCEC-F907-493e-8A8A-737F32ECC07D}/Resources/"
                                   "but_create_event_32_22_dim.png";
constexpr char kEditImage[] = ":/{DA479C8F-72DA-407a-BF46-1FD318D8D29F}/Resources/"
                              "but_editcontact_32.png";
constexpr char kEditImageDimmed[] = ":/{DA479C8F-72DA-407a-BF46-1FD318D8D29F}/Resources/"
                                    "but_editcontact_32_dim.png";

// Context, text and comment together form the lookup key, so editing one of them can lose the
// translation. The English text is shown when none is found.
QString buttonText(const char* text, const char* comment = "Text for a push button or tooltip.")
{
    return QCoreApplication::translate("Button text", text, comment);
}

// Qt switches to the dimmed file by itself while the button is disabled. Without that file it
// would derive a greyed picture from the normal one.
QIcon dimmableIcon(const char* normal, const char* dimmed)
{
    QIcon icon;
    icon.addFile(normal, {}, QIcon::Normal, QIcon::Off);
    icon.addFile(dimmed, {}, QIcon::Disabled, QIcon::Off);
    return icon;
}

/// The user's first day of the week, 1 Monday to 7 Sunday, when the plug-in keeps none.
int systemFirstDay()
{
    return platform::regional::firstDayOfWeek();
}

} // namespace

void CAlmery::initialize(QCoreApplication* /*app*/, QWidget* /*container*/,
                         IFileAssociation* /*associations*/)
{
    loadImageLibrary();
    ui.setupUi(this);
    // Has to follow setupUi, whose retranslateUi would blank these texts again.
    applyFormTexts();
    connectFormButtons();
    // setMenu does not take ownership, so the menu is created as a child of the button and goes
    // with it. The null base data leaves only the entry type in each action.
    mp_newButtonMenu = createNewItemMenu(ui.buttonNew, QString(), QVariant(), true);
    ui.buttonNew->setMenu(mp_newButtonMenu);
    setButtonIcons();

    mp_clipboard = QApplication::clipboard();
    if (mp_clipboard)
        connect(mp_clipboard, &QClipboard::dataChanged, this, &CAlmery::onClipboardDataChanged);

    startConnectivity();
    // Comes before setListViewModel and readSettings, which both use mp_model.
    createModelAndViews();
    setListViewModel();
    mp_manager = new CAsyncManager;
    // The view's work with the phone is found among its children; the destructor still ends it
    // before anything else goes.
    mp_manager->setParent(this);
    readSettings();

    // The form starts on the blank placeholder. setupUi has already selected the list page, but
    // the stack that holds it stays hidden here.
    ui.stackedWidget->hide();
    ui.blankWidget->show();
    setFocusPolicy(Qt::NoFocus);
}

// Does its work once: as soon as the loader exists, further calls return at once, even if the load
// failed. A missing resource folder leaves the loader null, so a later call tries again.
void CAlmery::loadImageLibrary()
{
    if (mp_resourceLoader)
        return;
    if (!QDir(platform::resourceFolder()).exists())
        return;
    // The organization name is part of the file name: with the name Abc the file is
    // Almery_Abc.dll. It has to be set on the application before this runs.
    const QString name = "/Almery_" + QCoreApplication::organizationName() + ".dll";
    mp_resourceLoader =
        new QPluginLoader(platform::findLibrary(platform::resourceFolder() + name), this);
    mp_resourceLoader->load();
}

void CAlmery::applyFormTexts()
{
    ui.frame->setProperty("com_kavrel_themeRole", "pluginview.frame.top");
    ui.frame_2->setProperty("com_kavrel_themeRole", "pluginview.frame.bottom");
    ui.labelTitle->setProperty("com_kavrel_themeRole", "pluginview.label.title");

    const auto setBoth = [](QPushButton* button, const QString& text) {
        button->setText(text);
        button->setToolTip(text);
    };
    setBoth(ui.buttonHelp, buttonText("Help"));
    setBoth(ui.buttonRefresh, buttonText("Refresh"));
    setBoth(ui.buttonDelete, buttonText("Delete"));
    // Edit and New get a tooltip but no caption, so they show just the icons from setButtonIcons.
    ui.buttonEdit->setToolTip(buttonText("Edit"));
    ui.buttonNew->setToolTip(buttonText("New"));
    ui.labelTitle->setText(almery::texts::calendarTitle());

    setBoth(ui.buttonListView, buttonText("List view", "Button text: List View"));
    setBoth(ui.buttonMonthView, buttonText("Month view", "Button text: Month View"));
    setBoth(ui.buttonWeekView, buttonText("Week view", "Button text: Week View"));
    setBoth(ui.buttonDayView, buttonText("Day view", "Button text: Day View"));
    for (QPushButton* toggle :
         {ui.buttonListView, ui.buttonMonthView, ui.buttonWeekView, ui.buttonDayView})
        toggle->setProperty("com_kavrel_themeRole", "search.toolbar.toggle.button");

    ui.labelSearch->setText(
        QCoreApplication::translate("Label text", "Search:", "Label text: Search") + ' ');
    setBoth(ui.buttonClearSearch, buttonText("Clear"));
    // The search field is empty at the start, so there is nothing to clear yet.
    ui.buttonClearSearch->setEnabled(false);
    ui.buttonClearSearch->setProperty("com_kavrel_themeRole", "search.clearButton");
}

void CAlmery::connectFormButtons()
{
    connect(ui.buttonDelete, &QPushButton::clicked, this, &CAlmery::onButtonDelete);
    connect(ui.buttonRefresh, &QPushButton::clicked, this, &CAlmery::onButtonRefresh);
    connect(ui.buttonEdit, &QPushButton::clicked, this, &CAlmery::onButtonEdit);
    connect(ui.buttonNew, &QPushButton::clicked, this, &CAlmery::onButtonNew);
    connect(ui.buttonHelp, &QPushButton::clicked, this, &CAlmery::onButtonHelp);
    connect(ui.buttonListView, &QPushButton::clicked, this, &CAlmery::onListView);
    connect(ui.buttonMonthView, &QPushButton::clicked, this, &CAlmery::onMonthView);
    connect(ui.buttonWeekView, &QPushButton::clicked, this, &CAlmery::onWeekView);
    connect(ui.buttonDayView, &QPushButton::clicked, this, &CAlmery::onDayView);
    connect(ui.buttonClearSearch, &QPushButton::clicked, this, &CAlmery::onSearchClear);
    // textEdited reports typing by the user but not a setText from code, so filling the field from
    // code does not start a search.
    connect(ui.editSearch, &QLineEdit::textEdited, this, &CAlmery::onSearch);
}

void CAlmery::setButtonIcons()
{
    ui.buttonNew->setIcon(dimmableIcon(kNewImage, kNewImageDimmed));
    ui.buttonEdit->setIcon(dimmableIcon(kEditImage, kEditImageDimmed));
}

// Appends one entry per phone interface to m_connectivity, built in place from its Api value. The
// list is not cleared first, so a second call would add four more.
void CAlmery::startConnectivity()
{
    for (const phone::Api api :
         {phone::Api::Devices, phone::Api::Content, phone::Api::Versit, phone::Api::Common})
        m_connectivity.emplace_back(api);
    watchEditorsPhones();
}

// Hands the one model to the three graphic views, then wires the signals of the model and the
// views to this object. It reads the widgets from ui, so the form has to be set up.
void CAlmery::createModelAndViews()
{
    mp_model = new CCalendarModel(this);
    mp_monthView = ui.monthView;
    mp_weekView = ui.weekView;
    mp_dayView = ui.dayView;
    // The chain stops at the first failure: if the month view fails, the week and day views are
    // not set up at all. One failure hides all three buttons, and the list button stays.
    m_graphicViewsBuilt = mp_monthView->setupView(MonthView, mp_model)
                          && mp_weekView->setupView(WeekView, mp_model)
                          && mp_dayView->setupView(DayView, mp_model);
    for (QPushButton* toggle : {ui.buttonMonthView, ui.buttonWeekView, ui.buttonDayView})
        toggle->setVisible(m_graphicViewsBuilt);

    connect(mp_model, &CCalendarModel::TemporaryFileCreated, this,
            &CAlmery::onTemporaryFileCreated);
    connect(mp_model, &CCalendarModel::ClearTempFile, this, &CAlmery::onClearTempFile);
    connect(mp_model, &CCalendarModel::Sig_graphicItemActivated, this,
            &CAlmery::onGraphicItemActivated);
    connect(mp_model, &CCalendarModel::Sig_newEvent, this, &CAlmery::onNewEvent);
    connect(mp_model, &CCalendarModel::Sig_EventUpdatedInView, this,
            &CAlmery::onEventUpdatedFromView);
    // Makes the type known by name, which Qt needs to carry such an argument through a queued
    // connection. setListViewModel registers it as well, which does no harm.
    qRegisterMetaType<QList<QString>>("QList<QString>");

    mp_contextMenu = new QMenu(this);
    for (CAlmeryClient* client : {mp_monthView, mp_weekView, mp_dayView}) {
        connect(client, &CAlmeryClient::Sig_graphicSelectionChanged, this,
                &CAlmery::onGraficSelectionChanged);
        connect(client, &CAlmeryClient::ImportEvents, this, &CAlmery::onImportFiles);
        // onContextMenu is overloaded, so the signature has to be picked by hand. The list uses
        // the other one, with a point and a model index.
        connect(client, &CAlmeryClient::Sig_requestContextMenu, this,
                qOverload<QPoint, bool, QDateTime, QDateTime>(&CAlmery::onContextMenu));
        connect(client, &CAlmeryClient::Sig_newEventTriggered, this, &CAlmery::onNewEventRequested);
        connect(client, &CAlmeryClient::Sig_setTitleText, this, &CAlmery::handleViewText);
    }
    connect(mp_monthView, &CAlmeryClient::Sig_ShowView, this, &CAlmery::doActivateView);
}

void CAlmery::readSettings()
{
    platform::Settings settings;
    settings.beginGroup(almery::kPluginId);

    // A missing day comes from the system and is passed to the model without being stored here.
    // With nothing stored and Sunday as the system's first day, the model gets 7.
    int firstDay = settings.value(kFirstDayKey, kMissing).toInt();
    if (firstDay == kMissing)
        firstDay = systemFirstDay();
    // A stored 0, which is also what a text that is no number converts to, or a value such as 9
    // becomes 1, Monday, and replaces the stored one.
    if (firstDay == 0 || firstDay > 7) {
        firstDay = 1;
        settings.setValue(kFirstDayKey, firstDay);
    }
    mp_model->setFirstDayOfTheWeek(firstDay);

    int firstWeek = settings.value(kFirstWeekKey, kMissing).toInt();
    if (firstWeek == kMissing)
        firstWeek = platform::regional::firstWeekOfYear();
    // Stored even when it has just come from the system, so later starts use this value and no
    // longer follow the system's setting.
    settings.setValue(kFirstWeekKey, firstWeek);
    mp_model->setFirstWeekOfTheYear(firstWeek);

    m_lastActiveView = settings.value(kLastViewKey, 0).toInt();
    // Here 0 means that no view is stored. It and numbers above LastDay turn into the month view,
    // which is written back at once.
    if (m_lastActiveView == 0 || m_lastActiveView > LastDay) {
        m_lastActiveView = LastMonth;
        settings.setValue(kLastViewKey, m_lastActiveView);
    }
}

void CAlmery::saveSettings()
{
    platform::Settings settings;
    settings.beginGroup(almery::kPluginId);
    // Without a model the two week settings keep their stored values, while the last view is saved
    // either way.
    if (mp_model) {
        settings.setValue(kFirstDayKey, mp_model->firstDayOfTheWeek());
        settings.setValue(kFirstWeekKey, mp_model->firstWeekOfTheYear());
    }
    settings.setValue(kLastViewKey, m_lastActiveView);
}
