#include "installer/pages/startpage.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/accessibleobject.h"
#include "installer/controls/editbox.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/packagecontrol.h"
#include "installer/main/installerwnd.h"
#include "installer/pages/folderrules.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

namespace installer {
namespace {

enum StartId : int { kFolderEditId = 109, kBrowseId = 110 };
enum StartText : int { kHeading = 20207, kFirst = 20206, kSecond = 20205 };

/// Where the folder field starts, and the room between it and the Browse button on its right.
constexpr int kFolderLeft = 38;
constexpr int kFolderTop = 200;
constexpr int kGapToBrowse = 20;

/// Qt's folder browser cuts its places' names and the folders' dates at its first size: the
/// places get the width of their longest name, and the dates the width the other columns leave.
void ShowWhole(QFileDialog& browser)
{
    if (auto* view = browser.findChild<QTreeView*>())
        view->header()->setStretchLastSection(true);
    auto* places = browser.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = browser.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!places || !splitter || splitter->count() != 2)
        return;
    const int needed = places->sizeHintForColumn(0) + 2 * places->frameWidth()
                       + places->verticalScrollBar()->sizeHint().width();
    const QList<int> sizes = splitter->sizes();
    const int total = sizes[0] + sizes[1];
    if (sizes[0] < needed && needed < total / 2)
        splitter->setSizes({needed, total - needed});
}

} // namespace

CStartPage::CStartPage()
    : CInstallerPage(PageKind::Start, QStringLiteral("CStartPage"))
{}

CStartPage::~CStartPage() = default;

void CStartPage::CreateControls()
{
    const QString title = PackageTitle();
    m_spoken = QStringLiteral("%1. Step 3 of 6. ").arg(LanguageText(kHeading));
    m_spoken = QStringLiteral("%1. %2. ").arg(m_spoken, LanguageText(kFirst, title));
    m_spoken = QStringLiteral("%1. %2").arg(m_spoken, LanguageText(kSecond, title));
    m_folderEdit = std::make_unique<CEditBox>(this, kFolderEditId);
    m_browseButton = std::make_unique<CImageButton>(this, kBrowseId);
    m_browseButton->EnableAccessibleProxy(true, 10);
    SetHeading(LanguageText(kHeading));
    m_folder = Owner() ? Owner()->GetTargetFolder() : QString();
    m_folderEdit->SetText(m_folder);
    m_browseButton->SetButtonType(kFacesPush);
    m_folderEdit->resize(FolderEditWidth(), m_folderEdit->height());
    m_folderEdit->SetPosition(kFolderLeft, kFolderTop);
    m_browseButton->SetParentBackgroundById(729, false);
    m_browseButton->SetIcon(712);
    m_browseButton->SetTextById(20103);
    m_browseButton->MoveCentreTo(kFolderLeft + m_folderEdit->width() + kGapToBrowse
                                     + m_browseButton->width() / 2,
                                 kFolderTop + m_folderEdit->height() / 2);
}

int CStartPage::FolderEditWidth() const
{
    // The folders of this system are long, its programs folder alone about fifty characters: the
    // field reaches across the page, up to the Browse button, whose centre lines up with the
    // buttons of the maintenance page's rows. It is never narrower than the box's own width.
    constexpr int kButtonCentreFromRight = 76;
    const int browseLeft =
        width() - kButtonCentreFromRight - m_browseButton->width() / 2 - kGapToBrowse;
    return std::max(m_folderEdit->width(), browseLeft - kFolderLeft);
}

void CStartPage::CreateAccessibility()
{
    AddAccessibleText(m_spoken);
    GetAccessibleObject()->AddChildWindow(m_browseButton.get());
    GetAccessibleObject()->AddChildWindow(m_folderEdit.get());
}

void CStartPage::CreatePage(CInstallerWnd* owner, int mode)
{
    CInstallerPage::CreatePage(owner, mode);
    if (owner->IsModifyMode())
        BackButton()->SetState(kButtonDisabled);
    else
        BackButton()->SetTextById(20102);
    NextButton()->SetTextById(20214);
    CancelButton()->SetTextById(20213);
}

void CStartPage::SetDefaultFocus()
{
    if (m_returnFocusToBrowse) {
        m_returnFocusToBrowse = false;
        m_browseButton->setFocus(Qt::OtherFocusReason);
        return;
    }
    NextButton()->setEnabled(true);
    NextButton()->setFocus(Qt::OtherFocusReason);
}

void CStartPage::OnButtonFocus(CImageButton& button, bool focused)
{
    if (&button == m_browseButton.get()) {
        button.SetState(focused ? kButtonFocused : kButtonNormal);
        return;
    }
    CInstallerPage::OnButtonFocus(button, focused);
}

void CStartPage::RunHiddenAction()
{
    // A hidden page has nobody to ask for another folder: a folder that cannot be used ends the
    // run as failed, and the main window says why where the run shows its messages.
    const QString path = m_folderEdit->GetText();
    if (ValidateFolder(this, path, false)) {
        GoOn();
        return;
    }
    Owner()->ShowMessage(RefusalOf(path).text, kMessageOk);
    Owner()->FailRun();
}

bool CStartPage::OnCommand(int id)
{
    if (id == kCommandEnter && m_browseButton->hasFocus())
        id = kBrowseId;
    switch (id) {
    case kCommandNext:
        if (ValidateFolder(this, m_folderEdit->GetText(), true))
            GoOn();
        return true;
    case kCommandBack:
        Owner()->PreviousPage();
        return true;
    case kCommandCancel:
        Owner()->ShowInterruptionPage();
        return true;
    case kBrowseId:
        Browse();
        return true;
    default:
        return CInstallerPage::OnCommand(id);
    }
}

void CStartPage::GoOn()
{
    if (CPackageControl* control = GetPackageControl())
        control->Refresh();
    Owner()->NextPage();
}

CStartPage::Refusal CStartPage::RefusalOf(const QString& path)
{
    if (path.isEmpty())
        return {true, LanguageText(kFolderNotUsable), true};
    if (!HasValidFolderCharacters(path))
        return {true, LanguageText(kFolderBadCharacters, path), false};
    if (const FolderProblem problem = DriveProblemOf(path); problem != kFolderUsable)
        return {true, LanguageText(problem), false};
    if (!m_requiredKnown && GetInstallerConfig()) {
        m_requiredSpace = GetInstallerConfig()->GetTotalRequiredDiskSpace(
            GetInstallerMsi(), Owner() ? Owner()->GetLanguage() : 0);
        m_requiredKnown = true;
    }
    if (m_requiredSpace != 0 && FreeMegabytesAt(path) < m_requiredSpace)
        return {true,
                LanguageText(kFolderNoSpace, PackageTitle(), path,
                             QStringLiteral("%1 MB").arg(m_requiredSpace)),
                true};
    return {};
}

bool CStartPage::ValidateFolder(QWidget* owner, const QString& path, bool showMessages, bool keep)
{
    if (const Refusal refusal = RefusalOf(path); refusal.refused) {
        if (showMessages || refusal.alwaysShown)
            ShowMessage(owner, refusal.text, kMessageOk);
        return false;
    }
    if (!keep)
        return true;
    m_folder = path;
    if (Owner())
        Owner()->SetTargetFolder(path);
    return true;
}

void CStartPage::Browse()
{
    // The browser opens where the typed folder is, or would be made.
    QFileDialog browser(this, LanguageText(20103), NearestExistingFolder(m_folderEdit->GetText()));
    browser.setFileMode(QFileDialog::Directory);
    browser.setOption(QFileDialog::ShowDirsOnly);
    browser.setOption(QFileDialog::DontUseNativeDialog);
    // Once it is laid out, the browser's widths are known.
    QTimer::singleShot(0, &browser, [&browser] { ShowWhole(browser); });
    auto* buttons = browser.findChild<QDialogButtonBox*>();
    QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    // OK follows the check; only too little space is said, over the browser.
    QObject::connect(&browser, &QFileDialog::currentChanged, &browser,
                     [this, ok, &browser](const QString& path) {
                         if (ok)
                             ok->setEnabled(ValidateFolder(&browser, path, false, false));
                     });
    m_returnFocusToBrowse = true;
    m_helpAllowed = false;
    const bool picked = browser.exec() == QDialog::Accepted && !browser.selectedFiles().isEmpty();
    m_helpAllowed = true;
    if (picked)
        m_folderEdit->SetText(browser.selectedFiles().front());
    SetDefaultFocus();
}

void CStartPage::Paint(QPainter& painter)
{
    const QString title = PackageTitle();
    const int right = width() - 76;
    const QRect first =
        DrawParagraph(painter, this, 38, 90, right, LanguageText(kFirst, title), GetHeadingFont());
    DrawParagraph(painter, this, 38, first.bottom() + 1 + 17, right, LanguageText(kSecond, title),
                  GetTextFont(), first.bottom() + 1 + 67);
}

} // namespace installer
