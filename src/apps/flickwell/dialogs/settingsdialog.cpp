/*
 * Builds the settings window from a table of pages and carries the user's choices to the store.
 * One page number serves the table, the stacked widget and the row of page buttons, so their
 * orders must agree. The constructor hands the stored values to the pages and keeps the phone and
 * folders it found. Save checks the folders, applies the file associations and writes the rest
 * only while that same phone is current; Cancel just rejects.
 */
#include "flickwell/dialogs/settingsdialog.h"

#include "flickwell/core/base/helptopics.h"
#include "flickwell/core/base/product.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/core/phone/phonemanagement.h"
#include "flickwell/dialogs/formparts.h"
#include "flickwell/dialogs/gfiledialog.h"
#include "flickwell/dialogs/settingspages.h"
#include "flickwell/dialogs/tooltip.h"

#include <QBoxLayout>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>

namespace flickwell {

namespace {

// The two names become object names of the page's button and its label. QT_TRANSLATE_NOOP only
// marks title and helpText, so each must still go through translate() with the same context when
// shown.
struct PageDescription
{
    const char* buttonName;
    const char* captionName;
    const char* title;
    int icon;
    int helpTopic;
    const char* helpText;
};

// The values index kPages, m_pageButtons and the stacked widget alike. A new page needs the same
// position here, in the table, in pageSlots and in the list at the end of createPages().
enum Page { kQualityPage, kFoldersPage, kMemoryPage, kAssociationsPage, kTransfersPage };
constexpr PageDescription kPages[] = {
    {"ctButton", "vqLabel", QT_TRANSLATE_NOOP("CSettingsDialog", "Video quality"),
     CTheme::ConversionTypeIcon, 7060,
     QT_TRANSLATE_NOOP(
         "CSettingsDialog",
         "Choosing a higher quality gives the video files better picture and sound. \nThe default "
         "setting is chosen by the phone. \n\nSave settings by pressing Save Configuration.")},
    {"fButton", "fLabel", QT_TRANSLATE_NOOP("CSettingsDialog", "Folders"), CTheme::FoldersIcon,
     7070,
     QT_TRANSLATE_NOOP(
         "CSettingsDialog",
         "Select folders for storing and scanning video files on the PC. You can use the default "
         "folders or select another folder by pressing the Browse icon. \n\nTo save the settings, "
         "press Save configuration.")},
    {"mButton", "mLabel", QT_TRANSLATE_NOOP("CSettingsDialog", "Memory"), CTheme::MemoryIcon, 7080,
     QT_TRANSLATE_NOOP(
         "CSettingsDialog",
         "Select the memory destination and source for the converted video files on the phone. "
         "This "
         "will be stored under \nC:\\Data\\Videos on the phone, or D:\\Videos on the memory card. "
         "\n\nThe window will only display a memory card if there is one available in the phone. "
         "\nTo save the settings, press Save configuration.")},
    {"aButton", "aLabel", QT_TRANSLATE_NOOP("CSettingsDialog", "Associations"),
     CTheme::AssociationsIcon, 7090,
     QT_TRANSLATE_NOOP(
         "CSettingsDialog",
         "If you wish to make Kavrel Flickwell your default media player for the file type, select "
         "it and press Save configuration.")},
    {"dButton", "dLabel", QT_TRANSLATE_NOOP("CSettingsDialog", "Transfers"), CTheme::DownloadsIcon,
     7040,
     QT_TRANSLATE_NOOP(
         "CSettingsDialog",
         "If you wish the downloaded or dragged video files to be copied directly to or from the "
         "connected Kavrel device, tick the appropriate checkbox.\nDownloaded and converted files "
         "are "
         "located in My video collection folder.\n\nTo save the settings, click Save "
         "configuration.")},
};

/// Without a phone, the key is that of the program's own value.
QString phoneKey(const QString& phoneId, const char* name)
{
    // Phone 123 gives Settings/123/Quality; an empty id gives Settings/Quality.
    return "Settings/" + (phoneId.isEmpty() ? QString() : phoneId + '/') + name;
}

QString lastPhoneId()
{
    return productSettings().value("Settings/LastPhoneID").toString();
}

bool isPhoneConnected()
{
    return !FileManager::instance()->currentDevice().isNull();
}

bool isBasicPhone(const QString& phoneId)
{
    Kavrel_API::PhoneManagement management;
    Kavrel_API::PhonesInfo phones;
    management.getDevices(phones);
    const Kavrel_API::PhoneInfo* info = phones.findBySerial(phoneId);
    return info && info->generalValue() == phone::kDeviceTypeBasic;
}

} // namespace

// The steps depend on each other: createPages() makes the memory page whose choice is then read,
// and createPageButtons() fills m_pageButtons, which must be complete before a button is disabled
// or a page shown.
CSettingsDialog::CSettingsDialog(QWidget* parent)
    : CDialog(QCoreApplication::translate("CSettingsDialog", "Settings"), parent)
    , m_phoneId(FileManager::instance()->currentPhoneId())
    , m_phoneHadProfile(FileManager::instance()->currentPhoneProfileIndex() >= 0)
    , m_foldersAtOpening(ProgramFolders::stored())
    , m_pages(new QStackedWidget)
    , m_background(backgroundOf(CTheme::SettingsDialog))
{
    setDialogIcon({});
    contentsFrame()->setFont(dialogFont(9));
    createPages();
    // Read back from the page, not from the store, so a stored index that has no button counts as
    // -1 from the start.
    m_memoryAtOpening = memoryChoice();

    auto* contents = new QVBoxLayout(contentsFrame());
    contents->setContentsMargins(0, 0, 0, 10);
    contents->setSpacing(0);
    contents->addLayout(createPageButtons());
    contents->addWidget(m_pages, 1);
    contents->addLayout(createButtons());
    setFixedSize(631, 470);

    // Without a phone the Memory page cannot be reached: its button is off and cyclePages() steps
    // over it.
    m_pageButtons[kMemoryPage]->setEnabled(isPhoneConnected());
    on_ctButton_clicked();
    addAction(u"help"_qs, QKeySequence(Qt::Key_F1), this, &CSettingsDialog::popupHelp);
}

void CSettingsDialog::createPages()
{
    const FileManager* files = FileManager::instance();
    const platform::Settings settings = productSettings();
    // The phone's own value wins over the program's, and one stored nowhere reads as 0. Only 1
    // counts as set, so a phone's 0 holds against a program-wide 1.
    const auto isSet = [&](const char* name) {
        return settings.value(phoneKey(m_phoneId, name), settings.value(phoneKey({}, name))).toInt()
               == 1;
    };

    // Without a profile for the current phone, the quality is the one stored for lastPhoneId(). If
    // that id is empty the key becomes Settings/Quality, and with nothing stored the choice is
    // medium.
    const int quality =
        settings
            .value(phoneKey(m_phoneHadProfile ? m_phoneId : lastPhoneId(), "Quality"),
                   int(QualityMedium))
            .toInt();
    const bool advanced = settings.value("Settings/AdvSettings").toBool();
    m_quality = new QualityPage(quality, advanced ? int(QualityHigh) : files->recommendedQuality());

    const QStringList& memories = files->memoryNames();
    // Without a phone the comparison itself is the index: 1 when there are several memories,
    // otherwise 0. With a phone, a missing entry reads as 0.
    const int memory = m_phoneId.isEmpty() ? int(memories.size() > 1)
                                           : settings.value(phoneKey(m_phoneId, "Memory")).toInt();
    // The tests run from left to right, so the device list is fetched only for a connected phone
    // with three memories.
    m_memory = new MemoryPage(
        memory, memories, memories.size() == 3 && isPhoneConnected() && isBasicPhone(m_phoneId));

    m_folders = new FoldersPage(m_foldersAtOpening, std::bind_front(&CSettingsDialog::browse, this),
                                {"scanLabel", "scaniLabel"});
    m_associations = new AssociationsPage;
    m_transfers = new TransfersPage(isSet("NewToPC"), isSet("MyCollectionToPhone"));

    m_quality->setObjectName("ctPage");
    m_folders->setObjectName("fPage");
    m_memory->setObjectName("mPage");
    m_associations->setObjectName("widget");
    m_transfers->setObjectName("dPage");
    m_pages->setObjectName("settingWidget");
    m_pages->setContentsMargins(40, 24, 30, 0);
    // The position in this list becomes the page number, so it has to follow Page.
    for (QWidget* page : std::initializer_list<QWidget*>{m_quality, m_folders, m_memory,
                                                         m_associations, m_transfers})
        m_pages->addWidget(page);
}

QLayout* CSettingsDialog::createPageButtons()
{
    // In the order of the pages.
    static constexpr void (CSettingsDialog::*pageSlots[])() = {
        &CSettingsDialog::on_ctButton_clicked, &CSettingsDialog::on_fButton_clicked,
        &CSettingsDialog::on_mButton_clicked, &CSettingsDialog::on_aButton_clicked,
        &CSettingsDialog::on_dButton_clicked};
    // Catches a missing slot, but not slots in the wrong order.
    static_assert(std::size(pageSlots) == std::size(kPages));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(30, 12, 30, 12);
    grid->setVerticalSpacing(4);
    for (int page = 0; page < std::ssize(kPages); ++page) {
        const QString title = QCoreApplication::translate("CSettingsDialog", kPages[page].title);
        CPanelButton* button = createIconButton(kPages[page].buttonName, title, kPages[page].icon);
        button->setButtonSize(CPanelButton::Large);
        button->setFixedSize(61, 61);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, pageSlots[page]);
        m_pageButtons.append(button);

        grid->addWidget(button, 0, page, Qt::AlignHCenter);
        grid->addWidget(named(kPages[page].captionName, new QLabel(title)), 1, page,
                        Qt::AlignHCenter);
        grid->setColumnStretch(page, 1);
    }
    return grid;
}

QLayout* CSettingsDialog::createButtons()
{
    CPanelButton* help =
        createIconButton("helpButton", tr("Help"), CTheme::HelpIcon, CTheme::Small);
    CPanelButton* ok = createIconButton("okButton", tr("Save"), CTheme::OkIcon, CTheme::Small);
    CPanelButton* cancel =
        createIconButton("cancelButton", tr("Cancel"), CTheme::CancelIcon, CTheme::Small);
    ok->setToolTip(tr("Save configuration"));
    cancel->setToolTip(tr("Cancel configuration"));

    connect(help, &QToolButton::clicked, this, &CSettingsDialog::on_helpButton_clicked);
    connect(ok, &QToolButton::clicked, this, &CSettingsDialog::on_okButton_clicked);
    connect(cancel, &QToolButton::clicked, this, &CSettingsDialog::on_cancelButton_clicked);
    return createButtonRow({help}, {ok, cancel});
}

// The panel keeps its text between showings, so an existing one first gets the help of the page
// now shown. If it has been destroyed, the QPointer is null and a new one is made.
void CSettingsDialog::on_helpButton_clicked()
{
    if (m_helpPanel)
        m_helpPanel->setText(helpText());
    else
        createHelpPanel();
    m_helpPanel->show();
}

void CSettingsDialog::popupHelp()
{
    showHelp(kPages[m_pages->currentIndex()].helpTopic);
}

void CSettingsDialog::createHelpPanel()
{
    // Not the dialog's real size of 631 by 470: the panel becomes 620 wide and comes to rest 280
    // below the dialog's top, so at its full height of 112 it ends at 392.
    m_helpPanel = new CToolTip(this, {620, 280}, helpText());
}

QString CSettingsDialog::helpText() const
{
    return QCoreApplication::translate("CSettingsDialog", kPages[m_pages->currentIndex()].helpText);
}

void CSettingsDialog::on_ctButton_clicked()
{
    showPage(kQualityPage);
}

void CSettingsDialog::on_fButton_clicked()
{
    showPage(kFoldersPage);
}

void CSettingsDialog::on_mButton_clicked()
{
    showPage(kMemoryPage);
}

void CSettingsDialog::on_aButton_clicked()
{
    showPage(kAssociationsPage);
}

void CSettingsDialog::on_dButton_clicked()
{
    showPage(kTransfersPage);
}

void CSettingsDialog::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    for (CPanelButton* button : std::as_const(m_pageButtons))
        button->setHighlighted(button == m_pageButtons[page]);
}

// Takes 1 or -1 and wraps round at both ends. Adding count keeps the sum from going negative: one
// back from page 0 is (0 - 1 + 5) % 5 = 4. With the Memory button off, one forward from page 1
// passes 2 and lands on 3. The loop ends because Memory is the only button this class disables.
void CSettingsDialog::cyclePages(int step)
{
    const int count = m_pages->count();
    int page = m_pages->currentIndex();
    do {
        page = (page + step + count) % count;
    } while (!m_pageButtons[page]->isEnabled());
    showPage(page);
}

// Gives the cleaned path, or an empty string when the dialog was not accepted. showModal() does
// not return until the folder dialog is closed, so rejecting the settings has to reject that
// dialog too.
QString CSettingsDialog::browse(const QString& caption, const QString& start)
{
    CGFileDialog dialog(this, caption);
    // The main window closes the settings when the phone goes.
    connect(this, &QDialog::rejected, &dialog, &QDialog::reject);
    dialog.setStartFolder(start, true);
    return dialog.showModal() == QDialog::Accepted ? QDir::cleanPath(dialog.selectedFolder())
                                                   : QString();
}

int CSettingsDialog::memoryChoice() const
{
    return m_memory->memory();
}

bool CSettingsDialog::memoryChoiceChanged() const
{
    return memoryChoice() != m_memoryAtOpening;
}

// Folders that fail validation stop everything before the first write and leave the dialog open.
void CSettingsDialog::on_okButton_clicked()
{
    if (!m_folders->validate(m_foldersAtOpening))
        return;
    m_associations->applyAssociations();
    // The values belong to the phone that was current at opening. If that has changed since, they
    // are not stored, but the dialog still closes as accepted.
    if (m_phoneId == FileManager::instance()->currentPhoneId())
        saveSettings();
    accept();
}

void CSettingsDialog::on_cancelButton_clicked()
{
    reject();
}

void CSettingsDialog::saveSettings() const
{
    FileManager* files = FileManager::instance();
    platform::Settings settings = productSettings();
    m_folders->folders().store();

    if (!m_phoneId.isEmpty()) {
        settings.setValue(phoneKey(m_phoneId, "NewToPC"), int(m_transfers->newToPc()));
        settings.setValue(phoneKey(m_phoneId, "MyCollectionToPhone"),
                          int(m_transfers->collectionToPhone()));
        settings.setValue(phoneKey(m_phoneId, "Quality"), m_quality->quality());
        // With no memory chosen the page gives -1, and 0 is stored, the index of the phone memory.
        settings.setValue(phoneKey(m_phoneId, "Memory"), std::max(memoryChoice(), 0));
    }

    // Mirrors the lookup in createPages(): a dialog opened without a profile showed the quality of
    // lastPhoneId(), so the choice goes back there, provided the selected phone has a profile by
    // now and the last phone is known.
    if (m_phoneHadProfile)
        settings.setValue(phoneKey(m_phoneId, "Connection"), files->connectionType());
    else if (files->phoneProfileIndex(files->selectedPhoneId()) >= 0 && !lastPhoneId().isEmpty())
        settings.setValue(phoneKey(lastPhoneId(), "Quality"), m_quality->quality());
    files->loadPhoneProfiles();
}

// The platform's keys for next and previous child, usually Ctrl+Tab and Ctrl+Shift+Tab, turn the
// pages; other keys keep their meaning in CDialog.
void CSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::NextChild))
        cyclePages(1);
    else if (event->matches(QKeySequence::PreviousChild))
        cyclePages(-1);
    else
        CDialog::keyPressEvent(event);
}

void CSettingsDialog::paintEvent(QPaintEvent*)
{
    QPainter(this).drawPixmap(0, 0, m_background);
}

// The panel is a window of its own and does not move along by itself. Move events also arrive
// before the help is first asked for, when there is no panel.
void CSettingsDialog::moveEvent(QMoveEvent*)
{
    if (m_helpPanel)
        m_helpPanel->followOwner(x(), y());
}

} // namespace flickwell
