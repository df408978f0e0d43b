#include "quenlo2/dialogs/querydlg.h"

#include "quenlo2/dialogs/shiftchildcontrols.h"

#include "ostrel/skin/skinmessages.h"
#include "syncdialogs/base/dialogenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace quenlo2 {

namespace {

constexpr std::uint32_t kHelpImage = 34015;
constexpr std::uint16_t kDefaultButtonBits = 0x300;
constexpr std::uint16_t kSecondDefault = 0x100;
constexpr std::uint16_t kThirdDefault = 0x200;
/// What a widened dialog leaves free of the screen's width.
constexpr int kScreenMargin = 40;

/// One button set: the buttons shown from the last one back, their texts, results and images.
struct ButtonSet
{
    int shown;
    std::array<std::uint32_t, 3> texts;
    std::array<int, 3> results;
    /// None: the set only sets texts and results.
    std::optional<std::array<std::uint32_t, 3>> images;
    /// The OK, Cancel and Help ids handed to the button arrangement.
    std::array<int, 3> arrangement;
};

constexpr int kDefaultId = syncdialogs::CKavrelControlConverter::kDefaultButtonId;

/// By the style word's button set 0 to 5; 0 also stands for every unknown set.
const std::array<ButtonSet, 6> kButtonSets = {{
    {1, {2109}, {1}, std::array<std::uint32_t, 3>{35006}, {2545, kDefaultId, kDefaultId}},
    {2, {2109, 2110}, {1, 2}, std::array<std::uint32_t, 3>{35006, 34005}, {2544, 2545, kDefaultId}},
    {3, {2111, 2112, 2113}, {3, 4, 5}, std::nullopt, {}},
    {3,
     {2114, 2115, 2110},
     {6, 7, 2},
     std::array<std::uint32_t, 3>{34007, 34009, 34005},
     {2544, 2545, 2543}},
    {2, {2114, 2115}, {6, 7}, std::array<std::uint32_t, 3>{34007, 34009}, {2544, 2545, kDefaultId}},
    {2, {2112, 2110}, {4, 2}, std::nullopt, {}},
}};

void setText(QWidget* widget, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
}

/// The width that shows a radio button's whole text, never less than its place in the template.
int textWidth(const QWidget& radio)
{
    return std::max(radio.width(), radio.sizeHint().width());
}

} // namespace

CQueryDlg::CQueryDlg(QWidget* parent)
    : CKavrelDialog(kTemplate, parent)
{}

void CQueryDlg::SetQuery(const QString& line1, const QString& line2, const QString& title,
                         const std::array<QString, kOptionCount>& options, std::uint16_t style,
                         bool beep)
{
    m_strLine1 = line1;
    m_strLine2 = line2;
    m_strTitle = title;
    m_strOption = options;
    m_wStyle = style;
    m_bBeep = beep;
    for (int place = 0; place < kOptionCount - 1; ++place) {
        if (!m_strOption[std::size_t(place)].isEmpty())
            continue;
        for (int later = place; later < kOptionCount - 1; ++later) {
            m_strOption[std::size_t(later)] = m_strOption[std::size_t(later + 1)];
            m_nOptionValue[std::size_t(later)] = m_nOptionValue[std::size_t(later + 1)];
        }
        m_strOption[kOptionCount - 1].clear();
        m_nOptionValue[kOptionCount - 1] = -1;
    }
}

void CQueryDlg::RegisterControls()
{
    AddButton(kFirstButton, kNoImage);
    AddButton(kSecondButton, kNoImage);
    AddButton(kThirdButton, kNoImage);
    AddButton(kHelp, kHelpImage);
    SetHelpId(kHelpId);
    AddStaticText(kLine1, 0);
    AddStaticText(kLine2, 0);
    for (int option = 0; option < kOptionCount; ++option)
        AddRadioButton(kFirstOption + std::uint32_t(option));
}

void CQueryDlg::widenToFitOptions()
{
    QDialog* dialog = window();
    QWidget* line = GetDlgItem(kLine1);
    if (!dialog || !line)
        return;
    const int margin = dialog->width() - line->geometry().right();
    std::vector<QWidget*> options;
    int needed = dialog->width();
    for (int option = 0; option < kOptionCount; ++option) {
        QWidget* radio = GetDlgItem(kFirstOption + std::uint32_t(option));
        if (!radio || radio->isHidden())
            continue;
        options.push_back(radio);
        needed = std::max(needed, radio->x() + textWidth(*radio) + margin);
    }
    int extra = needed - dialog->width();
    if (const QScreen* screen = dialog->screen())
        extra =
            std::min(extra, screen->availableGeometry().width() - kScreenMargin - dialog->width());
    if (extra > 0) {
        // The lines grow with the dialog; the answer buttons keep to its right edge.
        std::vector<std::uint32_t> staying{kHelp};
        for (std::uint32_t id = kLine1; id < kFirstButton; ++id)
            staying.push_back(id);
        for (std::uint32_t id : {kLine1, kLine2}) {
            if (QWidget* text = GetDlgItem(id); text && !text->isHidden())
                text->resize(text->width() + extra, text->height());
        }
        ShiftChildControls(dialog, {.horizontal = extra, .vertical = 0, .excluded = staying});
        dialog->resize(dialog->width() + extra, dialog->height());
    }
    for (QWidget* radio : options) {
        const int room = dialog->width() - margin - radio->x();
        radio->resize(std::min(textWidth(*radio), room), radio->height());
    }
}

void CQueryDlg::collapse(std::uint32_t id)
{
    QWidget* element = GetDlgItem(id);
    QDialog* dialog = window();
    if (!element || !dialog)
        return;
    const int height = element->height();
    // The controls under the element close the gap; the element and those above it stay.
    std::vector<std::uint32_t> staying{id};
    for (const QWidget* control : TemplateControls(dialog)) {
        if (control->y() < element->y() + height)
            staying.push_back(ostrel::controlId(control));
    }
    ShiftChildControls(dialog, {.horizontal = 0, .vertical = -height, .excluded = staying});
    dialog->resize(dialog->width(), dialog->height() - height);
    element->hide();
    element->setGeometry(0, 0, 0, 0);
}

bool CQueryDlg::OnInitDialog()
{
    CKavrelDialog::OnInitDialog();
    setText(GetDlgItem(kLine1), m_strLine1);
    setText(GetDlgItem(kLine2), m_strLine2);
    window()->setWindowTitle(m_strTitle);

    if (m_strLine1.isEmpty())
        collapse(kLine1);
    if (m_strLine2.isEmpty())
        collapse(kLine2);
    for (int option = kOptionCount - 1; option >= 0; --option) {
        const QString& text = m_strOption[std::size_t(option)];
        const std::uint32_t id = kFirstOption + std::uint32_t(option);
        if (text.isEmpty() && option >= 2)
            collapse(id);
        else if (!text.isEmpty())
            SetSkinnedRadioText(id, text);
    }
    setUpButtons();
    widenToFitOptions();
    if (m_bBeep)
        QApplication::beep();
    window()->raise();
    window()->activateWindow();
    m_nSelected = 1;
    if (auto* second = qobject_cast<QAbstractButton*>(GetDlgItem(kFirstOption + 1))) {
        ostrel::sendSkinMessage(second, ostrel::BM_SETCHECK, 1);
        second->setChecked(true);
    }
    return true;
}

void CQueryDlg::setUpButtons()
{
    m_nButtonResult = {2, 2, 2};
    const int set = m_wStyle & ~kDefaultButtonBits;
    const ButtonSet& buttons = kButtonSets[std::size_t(set >= 1 && set <= 5 ? set : 0)];
    const int hidden = 3 - buttons.shown;
    const std::array<std::uint32_t, 3> ids = {kFirstButton, kSecondButton, kThirdButton};
    for (int place = 0; place < hidden; ++place)
        ShowDlgItem(ids[std::size_t(place)], false);
    for (int i = 0; i < buttons.shown; ++i) {
        const std::uint32_t id = ids[std::size_t(hidden + i)];
        const int result = buttons.results[std::size_t(i)];
        m_nButtonResult[std::size_t(hidden + i)] = result;
        setText(GetDlgItem(id), syncdialogs::LoadResourceString(buttons.texts[std::size_t(i)]));
        if (buttons.images) {
            SetButtonBitmaps(id, (*buttons.images)[std::size_t(i)], 0);
            SetButtonText(id, std::uint32_t(result));
        }
    }
    if (buttons.images)
        ArrangeDialogButtons(window(), buttons.arrangement[0], buttons.arrangement[1],
                             buttons.arrangement[2]);

    const int defaultPlace = hidden
                             + ((m_wStyle & kThirdDefault)    ? 3
                                : (m_wStyle & kSecondDefault) ? 2
                                                              : 1);
    const std::uint32_t defaultId = defaultPlace == 1   ? kFirstButton
                                    : defaultPlace == 2 ? kSecondButton
                                                        : kThirdButton;
    if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(defaultId))) {
        button->setDefault(true);
        button->setFocus();
    }
}

void CQueryDlg::readSelection()
{
    for (int option = 0; option < kOptionCount; ++option) {
        auto* radio =
            qobject_cast<QAbstractButton*>(GetDlgItem(kFirstOption + std::uint32_t(option)));
        if (radio && radio->isChecked())
            m_nSelected = option;
    }
}

bool CQueryDlg::OnCommand(std::uint32_t id, std::uint16_t code)
{
    switch (id) {
    case kFirstButton:
        OnFirstButton();
        return true;
    case kSecondButton:
        OnSecondButton();
        return true;
    case kThirdButton:
        OnThirdButton();
        return true;
    default:
        return CKavrelDialog::OnCommand(id, code);
    }
}

void CQueryDlg::OnFirstButton()
{
    endWithButton(0);
}

void CQueryDlg::OnSecondButton()
{
    endWithButton(1);
}

void CQueryDlg::OnThirdButton()
{
    endWithButton(2);
}

void CQueryDlg::endWithButton(std::size_t place)
{
    readSelection();
    EndDialog(m_nButtonResult[place]);
}

} // namespace quenlo2
