/*
 * Runs a modal prompt with a list of languages. Show() builds the window in a fixed order: the
 * base frame first, then the combo box, which is placed from the window's height, then the
 * buttons, the tab order and the accessible tree, which need the combo box to exist. While the
 * dialog runs, Command() copies a new choice into m_selectedText and m_selectedLanguage, and
 * GetSelection() reads only those two fields.
 */
#include "installer/controls/langdlg.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/listbox.h"
#include "installer/controls/look.h"
#include "installer/resources/installerresources.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>

namespace installer {
namespace {

constexpr int kTextLeft = 29;
constexpr int kComboLeft = 72;
constexpr int kComboWidth = 224;
constexpr int kComboHeight = 22;

} // namespace

CLangDlg::CLangDlg(CInstallerConfig* config, int currentLanguage, bool useDefaultGuiFont)
    : m_config(config)
    , m_currentLanguage(currentLanguage)
    , m_useDefaultGuiFont(useDefaultGuiFont)
{
    setObjectName(QStringLiteral("QuibLangDlgClass"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

// Defined here because the header only forward-declares CInstallerComboBox, and the unique_ptr
// needs the complete class to delete it.
CLangDlg::~CLangDlg() = default;

std::vector<DialogButton> CLangDlg::ButtonsOf(int style)
{
    const DialogButton ok{1, 20111, 722};
    const DialogButton cancel{2, 20104, 713};
    // Only the low four bits choose the set, so 0x31 gives the same buttons as 1. An unlisted
    // value gives no buttons, and Show() then links the combo box to the Close button in the tab
    // order.
    switch (style & 0xF) {
    case 0:
        return {ok};
    case 1:
        return {ok, cancel};
    case 3:
        return {{6, 20111, 722}, {7, 20110, 713}, cancel};
    case 4:
        return {{6, 20111, 722}, {7, 20110, 713}};
    case 6:
        return {cancel, {10, 20106, 726}, {11, 20106, 724}};
    default:
        return {};
    }
}

int CLangDlg::Show(QWidget* owner, const QString& text, const QString& caption, int style)
{
    const int bottom = BeginShow(text, kTextLeft, 160);
    CreateComboBox();
    LayOutButtons(ButtonsOf(style));
    const auto& buttons = Buttons();
    setTabOrder(m_comboBox.get(), buttons.empty() ? CloseButton() : buttons.front().get());
    BuildAccessible(4, m_comboBox.get());
    // The dialog sits as low as an alert with this prompt would, below the owner's centre line.
    return RunModal(owner, caption, bottom + 90);
}

void CLangDlg::CreateComboBox()
{
    const int top = height() - 126;
    m_comboBox = std::make_unique<CInstallerComboBox>(
        this, Visual(this, QRect(kComboLeft, top, kComboWidth, kComboHeight)), kComboId);
    const QString face = m_useDefaultGuiFont ? QGuiApplication::font().family() : GetUiFaceName();
    m_comboBox->SetFont(MakeFont(face, 15, QFont::Normal));
    CInstallerResources* resources = GetInstallerResources();
    int remembered = 0;
    std::uint32_t index = 0;
    int language = 0;
    int count = 0;
    while (m_config && m_config->GetNextLanguage(index, language)) {
        const QString name =
            resources ? resources->GetLanguageName(language) : QString::number(language);
        m_comboBox->AddItem(name.isEmpty() ? QString::number(language) : name, QImage(), language);
        if (language == m_currentLanguage)
            remembered = count;
        ++count;
    }
    // A current language that is not in the list leaves remembered at 0, the first entry. If a
    // language is listed twice, the later entry wins.
    m_comboBox->Select(remembered);
    int data = 0;
    // Read back at once, so that GetSelection() has an answer even if the user never touches the
    // combo box.
    m_comboBox->GetSelection(m_selectedText, data);
    m_selectedLanguage = data;
    // The room below is 126 - 38 = 88 pixels. Five languages need 15 * 5 + 6 = 81 and fit; six
    // would need 96 and are held to 88.
    m_comboBox->SetListHeight(std::min(height() - top - 38, CInstallerListBox::HeightFor(count)));
}

int CLangDlg::GetSelection(QString& text, int& language) const
{
    text = m_selectedText;
    language = m_selectedLanguage;
    return 0;
}

bool CLangDlg::Command(int id, int notification)
{
    if (id == kComboId) {
        if (notification == 1) {
            int data = 0;
            m_comboBox->GetSelection(m_selectedText, data);
            m_selectedLanguage = data;
        }
        return true;
    }
    // Command 1 depends on the focus: on the combo box it opens the list instead of leaving, and
    // on the Close button or button 2 it leaves as a cancel. With any other focus it is consumed
    // and the dialog stays open.
    if (id == 1) {
        CImageButton* focused = FocusedButton();
        if (m_comboBox->hasFocus()) {
            m_comboBox->ShowList(-1);
            return true;
        }
        if (focused && focused->ControlId() == 1) {
            Quit(1);
        } else if (focused && (focused == CloseButton() || focused->ControlId() == 2)) {
            Quit(2);
        }
        return true;
    }
    Quit(id);
    return true;
}

void CLangDlg::showEvent(QShowEvent* event)
{
    CDialogFrame::showEvent(event);
    for (const auto& button : Buttons()) {
        // The first button with id 1 or 6 takes the focus from the combo box; a set with neither,
        // such as style 6, leaves the focus alone.
        if (button->ControlId() == 1 || button->ControlId() == 6) {
            button->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

void CLangDlg::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from hiding the window itself; the dialog ends through Quit()
    // like every other way out.
    event->ignore();
    Quit();
}

void CLangDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFrame(painter);
    PaintMessage(painter);
    PaintCaption(painter);
}

} // namespace installer
