/*
 * Offers the four slide layouts as radio buttons in a two by two grid inside the shared popup
 * frame. Mouse and arrow keys take the same path: a button becomes checked, its toggled signal
 * reaches one of four slots, and changeToLayout writes the value to the caller's integer. Escape
 * and Enter only choose the result, which done() returns in place of Qt's own code.
 */
#include "tessaly/editor/popups/slidelayout.h"

#include "tessaly/editor/popups/popupframe.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

#include <array>

namespace {

constexpr QSize kInitialSize{185, 107};
constexpr QSize kIconSize{36, 36};
constexpr int kGridSpacing = 5;
constexpr int kGridMargin = 10;
constexpr int kLayoutCount = 4;

/// One button of the grid, by layout value 1 to 4 (index value − 1).
struct LayoutButton
{
    const char* objectName;
    int row;
    int column;
    const char* toolTip;
    const char* picture;
};

// The order fixes the layout value, the row and column fix the place: layouts 2 and 4 form the top
// row, 1 and 3 the bottom row. The picture numbers follow the places, column by column, and so
// differ from the layout values. The tool tips are only marked for translation here and translated
// in the constructor.
constexpr std::array<LayoutButton, kLayoutCount> kButtons{{
    {"mp_buttonLayout1", 1, 0, QT_TRANSLATE_NOOP("Tooltip", "Text above image"),
     "MEEIcon_Layout2.png"},
    {"mp_buttonLayout2", 0, 0, QT_TRANSLATE_NOOP("Tooltip", "Text below image"),
     "MEEIcon_Layout1.png"},
    {"mp_buttonLayout3", 1, 1, QT_TRANSLATE_NOOP("Tooltip", "Text left of image"),
     "MEEIcon_Layout4.png"},
    {"mp_buttonLayout4", 0, 1, QT_TRANSLATE_NOOP("Tooltip", "Text right of image"),
     "MEEIcon_Layout3.png"},
}};

constexpr char kResourceFolder[] = ":/{DCFE9F94-57A7-47a3-BF32-055264C02DBE}/Resource/";

bool isValidLayout(int layout)
{
    return layout >= 1 && layout <= kLayoutCount;
}

/// The layout at a place of the grid; 0 outside it.
int layoutAt(int row, int column)
{
    for (int index = 0; index < kLayoutCount; ++index) {
        if (kButtons[index].row == row && kButtons[index].column == column)
            return index + 1;
    }
    return 0;
}

} // namespace

struct CMEE_Popup_SlideLayout::Form
{
    CMEE_PopupFrame frame;
    std::array<QRadioButton*, kLayoutCount> buttons{};
};

CMEE_Popup_SlideLayout::CMEE_Popup_SlideLayout(QWidget* parent, int* ap_layout)
    : QDialog(parent, kPopupWindowFlags)
    , mp_form(new Form)
    , mp_layout(ap_layout)
{
    setObjectName("CMEE_Popup_SlideLayout");
    resize(kInitialSize);

    auto* grid = new QGridLayout;
    grid->setObjectName("gridLayout");
    grid->setSpacing(kGridSpacing);
    grid->setContentsMargins(kGridMargin, kGridMargin, kGridMargin, kGridMargin);
    mp_form->frame = buildPopupFrame(this, grid);

    for (int index = 0; index < kLayoutCount; ++index) {
        const LayoutButton& spec = kButtons[index];
        // The common parent makes the radio buttons exclusive: checking one unchecks the others.
        auto* radio = new QRadioButton(mp_form->frame.mp_frame);
        radio->setObjectName(spec.objectName);
        radio->setIconSize(kIconSize);
        // The popup itself takes the arrow keys, which move the check through the grid.
        radio->setFocusPolicy(Qt::NoFocus);
        radio->setIcon(QIcon(QString(kResourceFolder) + spec.picture));
        radio->setToolTip(QCoreApplication::translate(
            "Tooltip", spec.toolTip, qPrintable(QStringLiteral("Tooltip: ") + spec.toolTip)));
        grid->addWidget(radio, spec.row, spec.column);
        mp_form->buttons[index] = radio;
    }

    // Runs before the connections below, so the initial check writes nothing back. A value outside
    // 1 to 4 leaves all the buttons unchecked.
    if (mp_layout && isValidLayout(*mp_layout))
        button(*mp_layout)->setChecked(true);

    connect(button(1), &QRadioButton::toggled, this,
            &CMEE_Popup_SlideLayout::ActivateAction_ChangeToLayout1);
    connect(button(2), &QRadioButton::toggled, this,
            &CMEE_Popup_SlideLayout::ActivateAction_ChangeToLayout2);
    connect(button(3), &QRadioButton::toggled, this,
            &CMEE_Popup_SlideLayout::ActivateAction_ChangeToLayout3);
    connect(button(4), &QRadioButton::toggled, this,
            &CMEE_Popup_SlideLayout::ActivateAction_ChangeToLayout4);
    activateWindow();
}

CMEE_Popup_SlideLayout::~CMEE_Popup_SlideLayout()
{
    // The buttons are children of the popup and are not deleted with the struct.
    delete mp_form;
}

QRadioButton* CMEE_Popup_SlideLayout::button(int layout) const
{
    // Requires a layout from 1 to 4, as there is no check here.
    return mp_form->buttons[layout - 1];
}

void CMEE_Popup_SlideLayout::done(int)
{
    // Every way of closing ends here; m_result starts as 1, so only Escape yields 0.
    QDialog::done(m_result);
}

void CMEE_Popup_SlideLayout::changeToLayout(int layout, bool checked)
{
    // A change toggles two buttons, the old one off and the new one on. Only the one switched on
    // may write its value.
    if (checked && mp_layout)
        *mp_layout = layout;
}

void CMEE_Popup_SlideLayout::ActivateAction_ChangeToLayout1(bool a_bChecked)
{
    changeToLayout(1, a_bChecked);
}

void CMEE_Popup_SlideLayout::ActivateAction_ChangeToLayout2(bool a_bChecked)
{
    changeToLayout(2, a_bChecked);
}

void CMEE_Popup_SlideLayout::ActivateAction_ChangeToLayout3(bool a_bChecked)
{
    changeToLayout(3, a_bChecked);
}

void CMEE_Popup_SlideLayout::ActivateAction_ChangeToLayout4(bool a_bChecked)
{
    changeToLayout(4, a_bChecked);
}

// Returns whether the key is used up. From layout 1, at row 1 and column 0, Up leads to row 0 and
// so to layout 2, and Right leads to column 1 and so to layout 3.
bool CMEE_Popup_SlideLayout::moveCheck(int key)
{
    int checked = 0;
    for (int layout = 1; layout <= kLayoutCount; ++layout) {
        if (button(layout)->isChecked())
            checked = layout;
    }
    // Without a checked button there is no place to start from, and the key counts as used.
    if (checked == 0)
        return true;

    int row = kButtons[checked - 1].row;
    int column = kButtons[checked - 1].column;
    switch (key) {
    case Qt::Key_Left:
        --column;
        break;
    case Qt::Key_Right:
        ++column;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    default:
        return false;
    }
    // At the edge there is no target: Down from layout 1 gives row 2, layoutAt returns 0, and the
    // check stays. The arrow key is still used up. Otherwise setChecked triggers the slot that
    // stores the new value.
    if (const int target = layoutAt(row, column))
        button(target)->setChecked(true);
    return true;
}

void CMEE_Popup_SlideLayout::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        m_result = 0;
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_result = 1;
        close();
        return;
    default:
        break;
    }
    // Without a caller's value the arrow keys are not used for moving and go to QDialog like other
    // keys.
    if (mp_layout && moveCheck(event->key()))
        return;
    QDialog::keyPressEvent(event);
}
