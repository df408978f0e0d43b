/*
 * Runs one page of a property sheet: builds its window from a dialog template, moves values
 * between controls and members, and answers the sheet as the user enters, leaves, applies or
 * cancels the page. Create makes the window and OnInitDialog fills it; after that the sheet drives
 * the page through OnSetActive, OnKillActive and the wizard or OK calls, and the page reports back
 * through m_pSheet. Events of the window arrive in eventFilter, which hands commands to OnCommand
 * and passes Escape and Return up to the sheet. Modal children are remembered in one pointer per
 * kind, so that OnCancel can end them.
 */
#include "syncdialogs/sheets/kavrelpropertypage.h"

#include "syncdialogs/base/dialogenvironment.h"
#include "syncdialogs/base/kavreldialog.h"
#include "syncdialogs/sheets/kavrelpropertysheet.h"

#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/skinmessages.h"
#include "platform/messages/messageevent.h"
#include "platform/resources/resourcemodule.h"
#include "syncmodel/results.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>

namespace syncdialogs {

namespace {

/// The theme colour that fills a page's background.
constexpr int kPageBackgroundColour = 10;

} // namespace

CKavrelPropertyPage::CKavrelPropertyPage(std::uint32_t pageId)
    : m_nPageId(pageId)
{}

CKavrelPropertyPage::~CKavrelPropertyPage()
{
    // A sheet does not own its pages, and must not reach one that is gone.
    if (m_pSheet)
        RemovePageIfPresent(*m_pSheet, this);
    // Does nothing when the sheet has just removed the page, as RemovePage destroys the window
    // too; a page that no sheet holds still needs it.
    DestroyWindow();
}

void CKavrelPropertyPage::Construct(std::uint32_t pageId, std::uint32_t captionId)
{
    m_nPageId = pageId;
    m_nCaptionId = captionId;
}

QString CKavrelPropertyPage::GetCaption() const
{
    return LoadResourceString(GetCaptionId());
}

bool CKavrelPropertyPage::Create(QWidget* parent)
{
    // A window that exists is only moved to the new parent: OnInitDialog does not run again, so
    // the controls keep their contents. A null parent leaves it where it is.
    if (m_window) {
        if (parent && m_window->parentWidget() != parent)
            m_window->setParent(parent, Qt::Widget);
        return true;
    }
    const platform::ResourceModule* language = LanguageLibrary();
    const std::optional<platform::DialogTemplate> layout =
        language ? language->dialog(m_nPageId) : std::nullopt;
    if (!layout)
        return false;
    m_window = ostrel::buildDialog(*layout, parent);
    // A page is a child window of its sheet, never a window of its own.
    m_window->setWindowFlags(Qt::Widget);
    m_window->setParent(parent);
    CDynamicHotKeys::Init(m_window.get());
    // The filter goes in before OnInitDialog, so events sent to the window during initialisation
    // already reach OnMessage.
    m_window->installEventFilter(this);
    OnInitDialog();
    return true;
}

// The window has a Qt parent as well as the unique_ptr, so this must run while that parent still
// lives; otherwise both would delete it. The filter goes first, to keep events of the teardown
// away from the overrides, and the controls and registrations go before the widgets they were made
// for.
void CKavrelPropertyPage::DestroyWindow()
{
    if (!m_window)
        return;
    m_window->removeEventFilter(this);
    DestroyControls();
    ClearRegistrations();
    m_window.reset();
}

QWidget* CKavrelPropertyPage::window() const
{
    return m_window.get();
}

QWidget* CKavrelPropertyPage::GetDlgItem(std::uint32_t id) const
{
    return ostrel::dialogItem(m_window.get(), id);
}

int CKavrelPropertyPage::EnableDlgItem(std::uint32_t id, bool enable)
{
    QWidget* item = id ? GetDlgItem(id) : nullptr;
    if (!item)
        return 0;
    item->setEnabled(enable);
    return 1;
}

int CKavrelPropertyPage::ShowDlgItem(std::uint32_t id, bool show)
{
    QWidget* item = id ? GetDlgItem(id) : nullptr;
    if (!item)
        return 0;
    item->setVisible(show);
    return 1;
}

// Tries one widget class after another. A missing item is null, which every cast passes on as
// null, so it ends at the empty string.
QString CKavrelPropertyPage::GetDlgItemText(std::uint32_t id) const
{
    QWidget* item = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(item))
        return edit->text();
    if (auto* text = qobject_cast<QTextEdit*>(item))
        return text->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(item))
        return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(item))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(item))
        return button->text();
    return {};
}

void CKavrelPropertyPage::SetDlgItemText(std::uint32_t id, const QString& text)
{
    QWidget* item = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(item))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QTextEdit*>(item))
        plain->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(item); combo && combo->isEditable())
        combo->setEditText(text);
    else if (SetControlText(id, text) == 0) {
        if (auto* label = qobject_cast<QLabel*>(item))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(item))
            button->setText(text);
    }
}

int CKavrelPropertyPage::IsDlgButtonChecked(std::uint32_t id) const
{
    QWidget* item = GetDlgItem(id);
    // Check boxes are tested before the general button class, which they derive from, because only
    // they have the partial state that gives 2.
    if (auto* box = qobject_cast<QCheckBox*>(item))
        return box->checkState() == Qt::PartiallyChecked ? 2 : box->isChecked() ? 1 : 0;
    if (auto* button = qobject_cast<QAbstractButton*>(item))
        return button->isChecked() ? 1 : 0;
    return 0;
}

void CKavrelPropertyPage::CheckDlgButton(std::uint32_t id, int check)
{
    QWidget* item = GetDlgItem(id);
    // A skinned button keeps its own state, which this message sets; a stock one ignores it.
    ostrel::sendSkinMessage(item, ostrel::BM_SETCHECK, std::uint64_t(check));
    if (auto* box = qobject_cast<QCheckBox*>(item)) {
        box->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
    } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        button->setChecked(check != 0);
    }
}

// Reaches descendants at every depth, not just direct children. Without a window the flag is only
// stored, and OnSetActive applies it later.
void CKavrelPropertyPage::ApplyToChildren(bool enable)
{
    if (m_window) {
        for (QWidget* child : m_window->findChildren<QWidget*>())
            child->setEnabled(enable);
    }
    m_bChildrenEnabled = enable;
}

void CKavrelPropertyPage::NotifySheet(std::uint32_t flags)
{
    if (!m_pSheet)
        return;
    // Queued, so the sheet changes its buttons only after the current handler has returned. The
    // lambda holds a QPointer because the sheet may be deleted before the call is delivered.
    QMetaObject::invokeMethod(
        m_pSheet,
        [sheet = QPointer<CKavrelPropertySheet>(m_pSheet), flags] {
            if (sheet)
                sheet->SetWizardButtons(flags);
        },
        Qt::QueuedConnection);
}

void CKavrelPropertyPage::UpdateSheetCaption()
{
    if (m_pSheet)
        m_pSheet->UpdateStepCaption();
}

int CKavrelPropertyPage::RunChildSheet(CKavrelPropertySheet* sheet)
{
    if (!sheet || m_pRunningSheet)
        return -1;
    // DoModal returns only when the child has ended, and the page goes on receiving events
    // meanwhile. The pointer tells OnCancel what to close and turns away a second child sheet; a
    // child dialog has its own pointer and may run beside it.
    m_pRunningSheet = sheet;
    const int result = sheet->DoModal();
    m_pRunningSheet = nullptr;
    return result;
}

int CKavrelPropertyPage::RunChildDialog(CKavrelDialog* dialog)
{
    if (!dialog || m_pRunningDialog)
        return -1;
    m_pRunningDialog = dialog;
    const int result = dialog->DoModal();
    m_pRunningDialog = nullptr;
    return result;
}

int CKavrelPropertyPage::RunChildFileDialog(QFileDialog& dialog)
{
    if (m_pRunningFileDialog)
        return -1;
    m_pRunningFileDialog = &dialog;
    const int result = dialog.exec();
    m_pRunningFileDialog = nullptr;
    return result;
}

bool CKavrelPropertyPage::UpdateData(bool save)
{
    // Without a window there are no controls to read, so this counts as success and leaving the
    // page is not refused.
    if (!m_window)
        return true;
    return DoDataExchange(save);
}

std::int32_t CKavrelPropertyPage::PrepareSetup(int, int)
{
    return syncmodel::E_FAIL;
}

std::int32_t CKavrelPropertyPage::AddPropertyRules(int)
{
    return syncmodel::E_FAIL;
}

std::int32_t CKavrelPropertyPage::GetDataTypeMask()
{
    return 0;
}

bool CKavrelPropertyPage::OnInitDialog()
{
    QWidget* page = m_window.get();
    m_rcClient = page->rect();
    page->setWindowTitle(LoadResourceString(m_nPageId));
    // Both registrations and controls are emptied before RegisterControls, since the window may be
    // made again and old entries would otherwise pile up.
    ClearRegistrations();
    DestroyControls();
    RegisterControls();
    ConvertControls(page);
    paintBackground();
    // The values go in after the conversion, so that they reach the skinned controls as well.
    DoDataExchange(false);
    // Greys the wizard's buttons until the page asks for its own. Being queued in order, flags
    // that an override posts later, say from OnSetActive, are delivered after this 0 and win.
    NotifySheet(0);
    return true;
}

void CKavrelPropertyPage::paintBackground()
{
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window,
                     ostrel::colorFromColorRef(GetThemeColour(kPageBackgroundColour)));
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
}

bool CKavrelPropertyPage::OnSetActive()
{
    // This sets every descendant to the remembered state, undoing what EnableDlgItem did to single
    // items. An override that greys some of them has to do so after calling this.
    ApplyToChildren(m_bChildrenEnabled);
    if (m_pSheet && m_pSheet->IsWizardMode() && m_window && m_window->parentWidget()
        && m_pSheet->window()) {
        // In the sheet's client coordinates, below the header band.
        const QPoint top = m_window->parentWidget()->mapFrom(
            m_pSheet->window(), QPoint(0, CKavrelPropertySheet::kWizardPageTop));
        m_window->move(m_window->x(), top.y());
    }
    UpdateSheetCaption();
    return true;
}

bool CKavrelPropertyPage::OnKillActive()
{
    return UpdateData(true);
}

// Moves only the step bar; the sheet changes the page after this returns. If OnKillActive then
// refuses, the sheet takes the step back, but it does not do so for kWizardStay, so an override
// that stays should not step first.
int CKavrelPropertyPage::OnWizardNext()
{
    if (m_pSheet)
        m_pSheet->StepForward();
    return kWizardDefault;
}

int CKavrelPropertyPage::OnWizardBack()
{
    if (m_pSheet)
        m_pSheet->StepBack();
    return kWizardDefault;
}

bool CKavrelPropertyPage::OnWizardFinish()
{
    return true;
}

bool CKavrelPropertyPage::OnApply()
{
    OnOK();
    return true;
}

void CKavrelPropertyPage::OnOK()
{
    SetModified(false);
}

bool CKavrelPropertyPage::OnQueryCancel()
{
    return true;
}

// The closing calls are queued, as each child sits in its own event loop further up the stack and
// ends once that loop gets to them. The pointers are cleared at once, so a second call does not
// post again.
void CKavrelPropertyPage::OnCancel()
{
    if (CKavrelDialog* dialog = m_pRunningDialog) {
        if (QDialog* window = dialog->window())
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    }
    m_pRunningDialog = nullptr;
    if (QFileDialog* files = m_pRunningFileDialog)
        QMetaObject::invokeMethod(files, &QDialog::reject, Qt::QueuedConnection);
    m_pRunningFileDialog = nullptr;
    if (CKavrelPropertySheet* sheet = m_pRunningSheet) {
        QMetaObject::invokeMethod(
            sheet,
            [running = QPointer<CKavrelPropertySheet>(sheet)] {
                // Pressing Cancel, rather than closing the window, lets the child's own pages be
                // asked and cancel their children in turn.
                if (running)
                    running->PressButton(IDCANCEL);
            },
            Qt::QueuedConnection);
    }
    m_pRunningSheet = nullptr;
}

bool CKavrelPropertyPage::DoDataExchange(bool)
{
    return true;
}

void CKavrelPropertyPage::ExchangeCheck(bool save, std::uint32_t id, int& value)
{
    if (save)
        value = IsDlgButtonChecked(id);
    else
        CheckDlgButton(id, value);
}

void CKavrelPropertyPage::ExchangeRadio(bool save, std::initializer_list<std::uint32_t> group,
                                        int& value)
{
    int index = 0;
    if (save) {
        // Stays −1 unless a button is found checked. With the second of three checked, the loop
        // stops at index 1 and the value is 1.
        value = -1;
        for (const std::uint32_t id : group) {
            if (IsDlgButtonChecked(id)) {
                value = index;
                break;
            }
            ++index;
        }
        return;
    }
    // Only turns a button on and never turns one off. A value of −1 matches no index, so nothing
    // changes.
    for (const std::uint32_t id : group) {
        if (index++ == value)
            CheckDlgButton(id, 1);
    }
}

bool CKavrelPropertyPage::OnCommand(std::uint32_t, std::uint16_t)
{
    return false;
}

bool CKavrelPropertyPage::OnMessage(platform::MessageEvent* message)
{
    // The low 16 bits hold the control's id and the next 16 the code: 0x000103E9 gives id 1001
    // with code 1.
    if (message->message() == ostrel::WM_COMMAND) {
        return OnCommand(std::uint32_t(message->wParam() & 0xFFFF),
                         std::uint16_t(message->wParam() >> 16));
    }
    return false;
}

// Only the page's own window is watched, so a key press arrives here once the control with the
// focus has left it unhandled. True ends the event's way; false lets Qt go on with it.
bool CKavrelPropertyPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.get())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape cancels the sheet, never just hides the page's own window.
        if (key->key() == Qt::Key_Escape) {
            if (m_pSheet)
                m_pSheet->PressButton(IDCANCEL);
            return true;
        }
        // Return that no control of the page took presses the sheet's default button.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_pSheet)
            return m_pSheet->PressDefaultButton();
        if (key->modifiers() & Qt::AltModifier && !key->text().isEmpty())
            return HandleSysChar(key->text().front()) != 0;
        return false;
    }
    if (event->type() == platform::MessageEvent::eventType())
        return OnMessage(static_cast<platform::MessageEvent*>(event));
    return false;
}

void AddPageToSheet(CKavrelPropertySheet& sheet, CKavrelPropertyPage* page)
{
    if (!page)
        return;
    // The sheet is set first, so the page already knows its owner when AddPage asks it for
    // anything.
    page->SetSheet(&sheet);
    sheet.AddPage(page);
}

void RemovePageIfPresent(CKavrelPropertySheet& sheet, CKavrelPropertyPage* page)
{
    if (sheet.GetPageIndex(page) != -1)
        sheet.RemovePage(page);
}

} // namespace syncdialogs
