/*
 * Runs a five-page settings wizard in one dialog, whose frame controls stay while each page loads
 * its own from a template. The settings are read into m_values once; BuildPage fills a page from
 * there and StorePage takes the choices back before the page changes. Confirming the last page
 * writes m_values to the settings handler, whereas the welcome choice is saved as soon as its page
 * is left. The step bar keeps its own position, so OnNext and OnBack must move it together with
 * the page.
 */
#include "glimmet/wizard/wizarddlg.h"

#include "glimmet/folderdialog/browsefolderdlg.h"
#include "glimmet/folderdialog/folderedit.h"
#include "glimmet/panels/commandbuttons.h"
#include "glimmet/record/wizardsettingshandler.h"
#include "glimmet/services/appservices.h"
#include "glimmet/services/skins.h"
#include "glimmet/viewers/viewer.h"
#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/controls/stepbarctrl.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/skin/placement.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace glimmet {

namespace {

constexpr std::uint32_t kWizardTemplate = 140;
// Indexed by page - 1, like the help topics below, so both need one entry for each page in page
// order.
constexpr std::uint32_t kPageTemplates[] = {138, 144, 145, 146, 147};
constexpr int kPagePlaceholder = 1002;

constexpr int kPicture = 1001;
constexpr int kSeparator = 1084;
constexpr int kBullets[] = {1095, 1096, 1097};
constexpr int kStepLabel = 1130;
constexpr int kStepBar = 1127;
constexpr int kFolderEdit = 1116;
constexpr int kBrowse = 1047;
constexpr int kViewerList = 1126;

constexpr int kHelp = 133;
constexpr int kBack = 1003;
constexpr int kNext = 1004;
constexpr int kCancel = 1005;

constexpr int kHideWelcome = 1000;
constexpr int kErase = 1021;
constexpr int kShowViewer = 1022;
constexpr int kViewerLabel = 1023;
constexpr int kStartNow = 1027;
constexpr int kImages = 1030;
constexpr int kVideos = 1031;
constexpr int kAutoLaunch = 1033;
constexpr int kTransferDay = 1103;
constexpr int kShootingDay = 1104;
constexpr int kShootingMonth = 110;
constexpr int kNoFolders = 1105;
constexpr int kRadios[] = {kTransferDay, kShootingDay, kShootingMonth, kNoFolders};

constexpr std::uint32_t kOkIcon = 8000;
constexpr std::uint32_t kNextIcon = 8005;
constexpr std::uint32_t kNextDisabledIcon = 8006;
constexpr std::uint32_t kTextNext = 8;
constexpr std::uint32_t kTextOk = 12;
constexpr std::uint32_t kTextCaption = 94;
constexpr std::uint32_t kTextStep = 1131;
constexpr std::uint32_t kTextFolderFailed = 68;
constexpr int kHelpTopics[] = {3910, 3920, 3930, 3940, 3950};
constexpr int kDefaultHelpTopic = 3900;

constexpr int kStepBarTop = 43;
constexpr int kStepLabelTop = 33;
constexpr int kRightMargin = 13;
constexpr int kIndent = 8;
constexpr int kBrowseInset = 24;
constexpr ostrel::COLORREF kStepLabelColour = 0x00FFFFFF;
// The caption and the dark band below it are each one caption height.
constexpr int kBandsHeight = 2 * ostrel::CZeltWindowBackgroundCtrl::kCaptionHeight;

} // namespace

CWizardDlg::CWizardDlg(CWizardSettingsHandler& settings, int startPage, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_startPage(startPage)
{
    OnInitDialog();
}

CWizardDlg::~CWizardDlg() = default;

// The page's controls are searched before the frame's, so on equal ids the page's control wins.
// Callers can thus name controls of both in one layout, but must expect null for an id that is in
// neither.
QWidget* CWizardDlg::Item(int id) const
{
    if (QWidget* control = m_pageControls.Control(id))
        return control;
    return m_frame.Control(id);
}

bool CWizardDlg::Checked(int id) const
{
    const auto* button = qobject_cast<const QAbstractButton*>(Item(id));
    // A control that is missing or is not a button counts as unchecked.
    return button && button->isChecked();
}

void CWizardDlg::SetChecked(int id, bool on)
{
    auto* button = qobject_cast<QAbstractButton*>(Item(id));
    if (!button)
        return;
    // A skinned box draws the state it was given, so it is told.
    for (const auto& skinned : m_pageButtons) {
        if (skinned->GetHWND() == button) {
            skinned->SetCheck(on ? 1 : 0);
            return;
        }
    }
    button->setChecked(on);
}

void CWizardDlg::OnInitDialog()
{
    IAppServices* services = appServices();
    if (services->IsRightToLeft())
        setLayoutDirection(Qt::RightToLeft);
    // The size is fixed before anything is placed, because the placements below work from width()
    // and height().
    if (const auto form = services->Language()->dialog(kWizardTemplate))
        setFixedSize(platform::dialogUnitsToPixels(form->size));
    m_frame.ShowPanel(this, services->Language(), kWizardTemplate, CPanelLoader::kNoPlaceholder,
                      false);
    setWindowTitle(text(kTextCaption));
    // The step bar and its label lie on the frame's dark band under the caption.
    m_frameSkin.SetMenuBarVisible(1);
    m_frameSkin.Load();
    m_frameCtrl.SetSkin(&m_frameSkin);
    m_frameCtrl.SubclassWindow(this, this, nullptr,
                               ostrel::CZeltWindowBackgroundCtrl::CAPTION_CLOSE
                                   | ostrel::CZeltWindowBackgroundCtrl::CAPTION_ISDIALOG);
    const auto picture = [&](std::uint32_t id) {
        return QPixmap(services->Theme()->path(platform::ResourceType::Png, id));
    };
    CSkins& skins = services->Skins();
    // The side picture fills the left column under the caption and its band.
    if (SkinStatic(kPicture, &skins.m_sidePicture, m_statics))
        ostrel::placeChild(Item(kPicture), QRect(0, kBandsHeight, Item(kPicture)->width(),
                                                 height() - kBandsHeight));
    SkinStatic(kSeparator, &skins.m_separator, m_statics);
    for (int bullet : kBullets)
        SkinStatic(bullet, &skins.m_bullet, m_statics);
    setWindowIcon(QIcon(picture(128)));

    SkinButton(kHelp, 8002, 8002, 4);
    SkinButton(kBack, 8007, 8008, 9);
    SkinButton(kNext, kNextIcon, kNextDisabledIcon, kTextNext);
    SkinButton(kCancel, 8001, 8001, 10);
    SkinButton(kBrowse, 8014, 8014, 11);
    PlaceButtonRow();

    if (QWidget* list = Item(kViewerList); list && m_viewerList.SubclassWindow(list))
        m_viewerList.SetFont(services->GetFont(kFontNormal), true);
    if (auto* edit = qobject_cast<QLineEdit*>(Item(kFolderEdit)))
        CFolderEdit::ApplyLooks(edit);
    // The bar keeps its size and moves so that its right edge ends kRightMargin pixels before the
    // dialog's.
    if (QWidget* bar = Item(kStepBar)) {
        m_stepBar = std::make_unique<ostrel::CZeltStepBarCtrl>();
        m_stepBar->SubclassWindow(bar);
        ostrel::placeChild(
            bar, QRect(QPoint(width() - kRightMargin - bar->width(), kStepBarTop), bar->size()));
        bar->show();
    }
    if (auto* label = qobject_cast<QLabel*>(Item(kStepLabel))) {
        if (ostrel::CZeltStaticCtrl* step = SkinStatic(kStepLabel, nullptr, m_statics)) {
            step->SetTextColor(kStepLabelColour);
            step->SetTextAlignment(ostrel::CZeltStaticCtrl::SS_CENTER);
        }
        label->setFont(services->GetFont(kFontSmall));
        // The label grows upwards by half its height while its lower edge stays at kStepLabelTop
        // plus its height. A label 16 high goes to 33 - 8 = 25 with height 24 and ends at 49. It
        // takes the bar's left edge and width, so the bar must have been placed before.
        if (QWidget* bar = Item(kStepBar))
            ostrel::placeChild(label, QRect(ostrel::childGeometry(bar).x(),
                                            kStepLabelTop - label->height() / 2, bar->width(),
                                            label->height() + label->height() / 2));
        label->show();
    }

    // Both calls must come before ShowPage: a page is filled from m_values, and the viewer page
    // selects by the list index that FillViewerList gives each viewer.
    ReadSettings();
    FillViewerList();
    m_showWelcome = m_settings.InitShowWelcome();
    if (m_stepBar)
        m_stepBar->SetNumberOfSteps(m_showWelcome ? kPages : kPages - 1);
    // A start page of 0 means no wish: the wizard then begins with the welcome page, or with page
    // 2 when that is hidden.
    ShowPage(m_startPage != 0 ? m_startPage : (m_showWelcome ? 1 : 2));
    UpdateButtons();
}

void CWizardDlg::PlaceButtonRow()
{
    // Each keeps its horizontal place and sits in the frame's bottom band, clear of the rounded
    // lower edge that would cut its corners.
    for (int id : {kHelp, kBack, kNext, kCancel}) {
        if (QWidget* button = Item(id)) {
            const int top =
                ostrel::CZeltWindowBackgroundCtrl::BottomRowTop(button->height(), height());
            ostrel::placeChild(
                button, QRect(QPoint(ostrel::childGeometry(button).x(), top), button->size()));
        }
    }
}

void CWizardDlg::SkinButton(int id, std::uint32_t icon, std::uint32_t disabledIcon,
                            std::uint32_t caption)
{
    auto skinned = skinCommonButton(Item(id), icon, disabledIcon, text(caption));
    if (!skinned)
        return;
    // m_next only points at the button; m_buttons owns it. Moving the unique_ptr into the vector
    // leaves the object where it is, so the pointer stays valid.
    if (id == kNext)
        m_next = skinned.get();
    m_buttons.push_back(std::move(skinned));
}

// The returned pointer belongs to the given vector and ends when that is cleared. Null means that
// the id is no label or could not be taken over; a null skin leaves the label without one.
ostrel::CZeltStaticCtrl*
CWizardDlg::SkinStatic(int id, ostrel::CZeltBaseSkin* skin,
                       std::vector<std::unique_ptr<ostrel::CZeltStaticCtrl>>& into)
{
    auto* label = qobject_cast<QLabel*>(Item(id));
    if (!label)
        return nullptr;
    auto control = std::make_unique<ostrel::CZeltStaticCtrl>();
    if (!control->SubclassWindow(label))
        return nullptr;
    if (skin)
        control->SetSkin(skin);
    into.push_back(std::move(control));
    return into.back().get();
}

void CWizardDlg::SkinPageControls()
{
    // The search finds the frame's labels and buttons too. Comparing each with the page's control
    // of the same id keeps only those of the page, whose wrappers are dropped at the next page
    // change.
    for (QLabel* label : findChildren<QLabel*>()) {
        const int id = int(ostrel::controlId(label));
        if (m_pageControls.Control(id) == label)
            SkinStatic(id, nullptr, m_pageStatics);
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const int id = int(ostrel::controlId(button));
        if (m_pageControls.Control(id) != button)
            continue;
        auto control = std::make_unique<ostrel::CZeltCheckButtonCtrl>();
        if (control->SubclassWindow(button))
            m_pageButtons.push_back(std::move(control));
    }
}

int CWizardDlg::skinnedComboHeight()
{
    // The list is sized to its content first, so that the height read below is the one its skin
    // needs.
    m_viewerList.SizeToContent();
    return m_viewerList.GetHWND()->height();
}

void CWizardDlg::SetButtonText(int id, std::uint32_t caption)
{
    setButtonCaption(Item(id), text(caption));
}

bool CWizardDlg::event(QEvent* event)
{
    // A command carried by the event comes first; after that the return key is taken as the next
    // button. Both go through OnCommand, so a disabled button ignores them.
    if (const std::optional<int> command = commandOf(event)) {
        OnCommand(*command);
        return true;
    }
    if (const std::optional<int> command = returnCommandOf(event, kNext)) {
        OnCommand(*command);
        return true;
    }
    // Paint events are reported as handled, so QDialog's own handling does not run for them.
    if (event->type() == QEvent::Paint)
        return true;
    return QDialog::event(event);
}

bool CWizardDlg::IsCommandEnabled(int id) const
{
    const QWidget* control = Item(id);
    return control && control->isEnabled();
}

void CWizardDlg::OnCommand(int id)
{
    // The caption's close button.
    if (id == ostrel::IDCANCEL) {
        // This comes before the enabled check, which would need a control with this id.
        done(ostrel::IDCANCEL);
        return;
    }
    if (!IsCommandEnabled(id))
        return;
    switch (id) {
    case kNext:
        OnNext();
        break;
    case kBack:
        OnBack();
        break;
    case kCancel:
        done(ostrel::IDCANCEL);
        break;
    case kHelp:
        appServices()->ShowHelp(appServices()->HelpTopic());
        break;
    case kBrowse:
        OnBrowse();
        break;
    default:
        break;
    }
}

void CWizardDlg::ReadSettings()
{
    m_values.images = m_settings.GetImages();
    m_values.videos = m_settings.GetVideos();
    m_values.target = m_settings.GetTarget();
    m_values.erase = m_settings.GetErase();
    m_values.targetStructure = m_settings.GetTargetStructure();
    m_values.viewer = m_settings.GetViewer();
    // No page stores a program of the user's own, so WriteSettings passes this on empty.
    m_values.userViewerProgram.clear();
    m_values.autoLaunch = m_settings.GetAutoLaunch();
}

// OnNext calls this on the last page only, so closing or cancelling the wizard leaves these
// settings as they were.
void CWizardDlg::WriteSettings()
{
    m_settings.SetImages(m_values.images);
    m_settings.SetVideos(m_values.videos);
    m_settings.SetTarget(m_values.target);
    m_settings.SetTargetStructure(m_values.targetStructure);
    m_settings.SetViewer(m_values.viewer, m_values.userViewerProgram);
    m_settings.SetAutoLaunch(m_values.autoLaunch);
    m_settings.SetErase(m_values.erase);
}

void CWizardDlg::FillViewerList()
{
    auto* list = qobject_cast<QComboBox*>(Item(kViewerList));
    // The list belongs to the frame and outlives the pages, so it is filled once.
    if (!list || m_viewerListFilled)
        return;
    m_viewerListFilled = true;
    list->clear();
    for (int number : {kViewerMakersPlayer, kViewerFolder, kViewerMediaPlayer, kViewerSlideShow})
        AddViewerToList(*list, number);
}

void CWizardDlg::AddViewerToList(QComboBox& list, int number)
{
    CViewer* viewer = m_settings.GetViewerObject(number);
    // A viewer without an object gets no entry, so positions differ from viewer numbers. If only
    // the folder and the slide show exist, they get the indexes 0 and 1.
    if (!viewer)
        return;
    list.addItem(viewer->DisplayName());
    list.setCurrentIndex(list.count() - 1);
    // The index is kept in the viewer, so that UpdateViewerChoice can find its entry; StorePage
    // goes the other way, from the entry to the viewer.
    viewer->SetListIndex(list.count() - 1);
}

void CWizardDlg::ShowPage(int page)
{
    // Showing the current page again only sets its help topic; rebuilding it would lose choices
    // that are not stored yet.
    if (page == m_page) {
        appServices()->SetHelpTopic(page >= 1 && page <= kPages ? kHelpTopics[page - 1]
                                                                : kDefaultHelpTopic);
        return;
    }
    // The new number must be set before BuildPage, because UpdateNextButton reads it while the
    // page is being filled.
    m_page = page;
    // These controls, the bullets and the viewer list are not loaded with a page, so they are
    // shown and hidden by page number.
    for (int id : {kBrowse, kFolderEdit})
        if (QWidget* control = Item(id))
            control->setVisible(page == 3);
    for (int bullet : kBullets)
        if (QWidget* control = Item(bullet))
            control->setVisible(page == 1);
    if (QWidget* list = Item(kViewerList))
        list->setVisible(page == 4);
    BuildPage(page);

    // Without the welcome page the numbers shift by one: page 3 is shown as step 2 of 4 instead of
    // step 3 of 5.
    const int shown = page >= 1 && page <= kPages ? page : 1;
    if (auto* label = qobject_cast<QLabel*>(Item(kStepLabel))) {
        label->setText(text(kTextStep)
                           .arg(m_showWelcome ? shown : shown - 1)
                           .arg(m_showWelcome ? kPages : kPages - 1));
        label->update();
    }
    appServices()->SetHelpTopic(page >= 1 && page <= kPages ? kHelpTopics[page - 1]
                                                            : kDefaultHelpTopic);
}

void CWizardDlg::BuildPage(int page)
{
    if (page < 1 || page > kPages)
        return;
    // The wrappers of the previous page's controls go before the next page is loaded.
    m_pageStatics.clear();
    m_pageButtons.clear();
    m_pageControls.ShowPanel(this, appServices()->Language(), kPageTemplates[page - 1],
                             kPagePlaceholder, true);
    // The wrappers must exist before the boxes are set below, because SetChecked looks for them in
    // m_pageButtons.
    SkinPageControls();
    // id, text, under, gap, indent; a negative gap puts the item's bottom level with the other's.
    switch (page) {
    case 1:
        // Items 1073, 1074 and 1075 have a gap of -1, which lines up the lower edge of each text
        // with its bullet, while the larger indent puts it to the bullet's right.
        LayOut({{1068, 57, 0, 0, 8},
                {130, 50, 1068, 24, 8},
                {1095, 0, 130, 7, 24},
                {1073, 85, 1095, -1, 32},
                {1096, 0, 1095, 15, 24},
                {1074, 86, 1096, -1, 32},
                {1097, 0, 1096, 15, 24},
                {1075, 87, 1097, -1, 32},
                {1076, 88, 1097, 24, 8},
                {1077, 89, 1076, 8, 8},
                {kHideWelcome, 15, 1077, 24, 8}});
        SetChecked(kHideWelcome, false);
        UpdateNextButton();
        break;
    case 2:
        LayOut({{1080, 35, 0, 0, 8},
                {1079, 92, 1080, 24, 8},
                {1029, 80, 1079, 8, 8},
                {kImages, 24, 1029, 8, 8},
                {kVideos, 25, kImages, 8, 8}});
        SetChecked(kImages, m_values.images);
        SetChecked(kVideos, m_values.videos);
        UpdateNextButton();
        break;
    case 3:
        // The page is laid out in two parts, because item 1082 hangs below the folder edit, which
        // PlaceFolderRow has to place first.
        LayOut({{1083, 81, 0, 0, 8}, {1056, 90, 1083, 24, 8}});
        PlaceFolderRow(1056);
        LayOut({{1082, 93, kFolderEdit, 24, 8},
                {kTransferDay, 98, 1082, 8, 8},
                {kShootingDay, 97, kTransferDay, 8, 8},
                {kShootingMonth, 111, kShootingDay, 8, 8},
                {kNoFolders, 39, kShootingMonth, 8, 8}});
        if (auto* edit = qobject_cast<QLineEdit*>(Item(kFolderEdit)))
            edit->setText(m_values.target);
        // The stored numbers are 1 for the transfer day, 2 for the shooting day and 3 for the
        // shooting month; any other selects no folders. StorePage maps the buttons back to the
        // same numbers, with 0 for no folders.
        SetChecked(m_values.targetStructure == 1   ? kTransferDay
                   : m_values.targetStructure == 2 ? kShootingDay
                   : m_values.targetStructure == 3 ? kShootingMonth
                                                   : kNoFolders,
                   true);
        break;
    case 4:
        LayOut({{1085, 91, 0, 0, 8},
                {1020, 42, 1085, 24, 8},
                {kErase, 45, 1020, 24, 8},
                {kShowViewer, 46, kErase, 8, 8},
                {kViewerLabel, 47, kShowViewer, 8, 32},
                {kViewerList, 0, kViewerLabel, 6, 32},
                {1032, 43, kViewerList, 24, 8},
                {kAutoLaunch, 44, 1032, 7, 8}});
        SetChecked(kAutoLaunch, m_values.autoLaunch);
        SetChecked(kErase, m_values.erase);
        // The viewer number 0 stands for showing none. The box must be set before
        // UpdateViewerChoice, which reads it.
        SetChecked(kShowViewer, m_values.viewer != 0);
        UpdateViewerChoice();
        break;
    case 5:
        LayOut({{1086, 58, 0, 0, 8},
                {1026, 34, 1086, 24, 8},
                {kStartNow, 33, 1026, 8, 8},
                {1089, 99, kStartNow, 24, 8}});
        SetChecked(kStartNow, m_startAtOnce);
        break;
    default:
        break;
    }
    // The boxes are connected after the page has been filled, so setting them above does not call
    // the handlers. That is why the pages above call the update methods themselves.
    for (int id : {kImages, kVideos}) {
        if (auto* box = qobject_cast<QAbstractButton*>(Item(id)))
            connect(box, &QAbstractButton::toggled, this, &CWizardDlg::UpdateNextButton);
    }
    if (auto* box = qobject_cast<QAbstractButton*>(Item(kShowViewer)))
        connect(box, &QAbstractButton::toggled, this, &CWizardDlg::UpdateViewerChoice);
}

// Places the items from top to bottom. Each takes its top from the item it names as below, so that
// one must already be in place; an id without a control is skipped. An item below 0 is the page's
// title: it starts at the panel's top, has its own font, does not wrap and gets the separator
// under it.
void CWizardDlg::LayOut(const std::vector<Placement>& placements)
{
    const QRect panel = m_pageControls.Area();
    QWidget* title = nullptr;
    for (const Placement& placement : placements) {
        QWidget* item = Item(placement.id);
        if (!item)
            continue;
        const bool isTitle = placement.below == 0;
        item->setFont(appServices()->GetFont(isTitle ? kFontTitle : kFontNormal));
        if (placement.textId != 0) {
            if (auto* label = qobject_cast<QLabel*>(item)) {
                label->setTextFormat(Qt::PlainText);
                label->setWordWrap(!isTitle);
                label->setText(text(placement.textId));
            } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
                button->setText(text(placement.textId));
            }
        }
        const int left = panel.left() + placement.indent;
        // The bullets keep their picture's width.
        const int width = item->inherits("QLabel") && placement.textId == 0
                              ? item->width()
                              : panel.right() - kIndent - left;
        int height = item->height();
        // A wrapped label's height depends on its width, so the width is settled first. The font's
        // height is the least, which keeps an empty label one line high.
        if (auto* label = qobject_cast<QLabel*>(item); label && label->wordWrap())
            height = std::max(label->heightForWidth(width), label->fontMetrics().height());
        else if (item == m_viewerList.GetHWND())
            height = skinnedComboHeight();
        else if (item->inherits("QComboBox"))
            height = item->sizeHint().height();
        else
            height = std::max(height, item->sizeHint().height());
        int top = panel.top();
        // QRect's bottom() is the last row inside, so adding 1 gives the first free one. With the
        // upper item's bottom at 119, a gap of 8 puts the top at 128; a negative gap with height
        // 16 gives 120 - 16 = 104, and both items end at row 119.
        if (QWidget* above = placement.below ? Item(placement.below) : nullptr)
            top = placement.gap < 0 ? above->geometry().bottom() + 1 - height
                                    : above->geometry().bottom() + 1 + placement.gap;
        ostrel::placeChild(item, QRect(left, top, width, height));
        item->show();
        if (isTitle)
            title = item;
    }
    if (QWidget* separator = title ? Item(kSeparator) : nullptr) {
        // Two rows stay free between the title and the line: a title ending at row 39 puts it at
        // 42.
        ostrel::placeChild(separator,
                           QRect(ostrel::childGeometry(title).x(), title->geometry().bottom() + 3,
                                 panel.width() - kIndent, 2));
        separator->show();
    }
}

void CWizardDlg::PlaceFolderRow(int below)
{
    const QRect panel = m_pageControls.Area();
    QWidget* above = Item(below);
    QWidget* edit = Item(kFolderEdit);
    QWidget* browse = Item(kBrowse);
    if (!above || !edit || !browse)
        return;
    const int top = above->geometry().bottom() + 1 + 10;
    // Square, but never narrower than the skin that the button draws, which would be cut.
    const int side = std::max(edit->height(), browse->height());
    const int browseWidth = std::max(side, browse->width());
    // The row is worked out from the right: the button goes kBrowseInset before the panel's edge
    // and the edit fills the rest up to a gap of 4. For a panel from 200 to 599 and a button 30
    // wide, the button starts at 545 and the edit runs from 208 with width 333, up to 541.
    const int browseLeft = panel.right() - kBrowseInset - browseWidth;
    ostrel::placeChild(edit, QRect(panel.left() + kIndent, top,
                                   browseLeft - 4 - panel.left() - kIndent, edit->height()));
    // The button is centred on the edit's height, since it may be taller than the edit.
    ostrel::placeChild(browse,
                       QRect(browseLeft, top + edit->height() / 2 - side / 2, browseWidth, side));
    edit->setFont(appServices()->GetFont(kFontNormal));
    // Both are the frame's, so they are raised above the page's controls, which could otherwise
    // cover them.
    edit->raise();
    browse->raise();
}

// Reads the controls of the current page, so it must run before ShowPage replaces them.
void CWizardDlg::StorePage()
{
    switch (m_page) {
    case 1:
        m_showWelcome = !Checked(kHideWelcome);
        // This is saved at once and holds even if the wizard is cancelled later.
        m_settings.SetShowWelcome(m_showWelcome);
        break;
    case 2:
        m_values.images = Checked(kImages);
        m_values.videos = Checked(kVideos);
        break;
    case 3:
        m_values.targetStructure = Checked(kShootingMonth) ? 3
                                   : Checked(kTransferDay) ? 1
                                   : Checked(kShootingDay) ? 2
                                                           : 0;
        if (auto* edit = qobject_cast<QLineEdit*>(Item(kFolderEdit)))
            m_values.target = edit->text();
        break;
    case 4: {
        m_values.autoLaunch = Checked(kAutoLaunch);
        m_values.erase = Checked(kErase);
        const auto* list = qobject_cast<QComboBox*>(Item(kViewerList));
        // A viewer is stored only when the box is checked and an entry is selected; otherwise the
        // number becomes 0.
        CViewer* viewer = list && Checked(kShowViewer) && list->currentIndex() >= 0
                              ? m_settings.GetViewerByListIndex(list->currentIndex())
                              : nullptr;
        m_values.viewer = viewer ? viewer->Number() : 0;
        break;
    }
    case 5:
        m_startAtOnce = Checked(kStartNow);
        break;
    default:
        break;
    }
}

void CWizardDlg::UpdateButtons()
{
    QWidget* back = Item(kBack);
    QWidget* next = Item(kNext);
    if (!back || !next)
        return;
    SetButtonText(kNext, m_page == kPages ? kTextOk : kTextNext);
    // Going back is possible from page 3 on, and from page 2 only while the welcome page is
    // counted. When the button is disabled, the focus moves to the next button.
    back->setEnabled(m_page >= 3 || (m_page == 2 && m_showWelcome));
    if (m_page <= 2 && !back->isEnabled())
        next->setFocus();
    back->update();
}

void CWizardDlg::UpdateNextButton()
{
    QWidget* next = Item(kNext);
    if (!next)
        return;
    // Page 2 can only be left forwards with pictures or videos chosen; both boxes call this on
    // each change.
    const bool enabled = m_page != 2 || Checked(kImages) || Checked(kVideos);
    next->setEnabled(enabled);
    if (enabled)
        next->setFocus();
    next->update();
}

void CWizardDlg::UpdateViewerChoice()
{
    auto* list = qobject_cast<QComboBox*>(Item(kViewerList));
    const bool on = Checked(kShowViewer);
    if (QWidget* label = Item(kViewerLabel))
        label->setEnabled(on);
    if (!list)
        return;
    list->setEnabled(on);
    // The stored viewer is selected, or the first entry if its object is gone. With none stored
    // the list keeps its current entry, which after filling is the last one added.
    if (on && m_values.viewer != 0) {
        const CViewer* viewer = m_settings.GetViewerObject(m_values.viewer);
        list->setCurrentIndex(viewer ? viewer->ListIndex() : 0);
    } else if (!on && list->currentIndex() < 0) {
        list->setCurrentIndex(0);
    }
    list->raise();
}

void CWizardDlg::OnNext()
{
    if (m_stepBar)
        m_stepBar->NextStep();
    if (m_page == kPages) {
        // The last page must be stored before the settings are written, or its choice would be
        // missing from m_values.
        StorePage();
        WriteSettings();
        done(ostrel::IDOK);
        return;
    }
    // StorePage may change the flag, so its old value is kept to tell whether the welcome page was
    // hidden just now.
    const bool welcomeWasCounted = m_showWelcome;
    StorePage();
    if (welcomeWasCounted && !m_showWelcome)
        StopCountingWelcome();
    ShowPage(m_page + 1);
    // This tests the page after the change, so the icon switches on arriving at the last page;
    // OnBack tests before its change, to restore it on leaving.
    if (m_page == kPages && m_next)
        m_next->SetButtonIcon(kOkIcon, kOkIcon, ostrel::CZeltCommonButtonCtrl::kKeepUnmirrored);
    UpdateButtons();
    if (QWidget* bar = Item(kStepBar))
        bar->update();
}

void CWizardDlg::StopCountingWelcome()
{
    // The welcome page, once hidden, is out of reach behind the disabled back button, so the bar
    // drops its step as the label drops it from the count.
    if (!m_stepBar)
        return;
    // The bar has already moved on when this runs: from step 2 of 5 it goes to step 1 of 4, which
    // matches the label that page 2 then shows.
    m_stepBar->SetNumberOfSteps(kPages - 1);
    m_stepBar->PreviousStep();
}

void CWizardDlg::OnBack()
{
    if (m_page <= 1)
        return;
    if (m_stepBar)
        m_stepBar->PreviousStep();
    if (m_page == kPages && m_next)
        m_next->SetButtonIcon(kNextIcon, kNextDisabledIcon, 0);
    // The page is stored on the way back too, so its choices are there when the user returns.
    StorePage();
    ShowPage(m_page - 1);
    UpdateButtons();
    if (QWidget* bar = Item(kStepBar))
        bar->update();
}

void CWizardDlg::OnBrowse()
{
    // A target that is no existing folder is reported and replaced with the default, so the dialog
    // below starts from that.
    if (!QFileInfo(m_values.target).isDir()) {
        appServices()->ShowMessage(this, text(kTextFolderFailed).arg(m_values.target),
                                   ostrel::MB_OK | ostrel::MB_ICONERROR);
        m_values.target = CWizardSettingsHandler::GetDefaultFolder();
    }
    CBrowseFolderDlg browse(m_values.target, this);
    if (browse.exec() == ostrel::IDOK) {
        m_values.target = browse.Folder();
        // The edit must follow the new target, because StorePage takes the target from its text.
        if (auto* edit = qobject_cast<QLineEdit*>(Item(kFolderEdit)))
            edit->setText(m_values.target);
    }
    ShowPage(m_page);
}

} // namespace glimmet
