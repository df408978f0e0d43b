/*
 * Turns off editing while the list is open and polls every 100 ms until it has closed, then makes
 * the field editable again.
 */
#include "almery/widgets/customeditablecombo.h"

#include "almery/widgets/timevalidator.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace {

constexpr int kCheckMs = 100;

} // namespace

CCustomEditableCombo::CCustomEditableCombo(QWidget* parent)
    : QComboBox(parent)
{
    m_timer.setInterval(kCheckMs);
    connect(&m_timer, &QTimer::timeout, this, &CCustomEditableCombo::reEnable);
}

void CCustomEditableCombo::showPopup()
{
    setEditable(false);
    QComboBox::showPopup();
    m_timer.start();
}

void CCustomEditableCombo::reEnable()
{
    if (view()->isVisible())
        return;
    m_timer.stop();
    setEditable(true);
    // setEditable(false) deleted the former line edit along with its mask and validator, so the
    // new one needs both again. The line edit owns its validator, so none pile up over repeated
    // openings.
    lineEdit()->setInputMask(QStringLiteral("00:00"));
    lineEdit()->setValidator(new CTimeValidator(lineEdit()));
    if (parentWidget())
        parentWidget()->setFocus();
    lineEdit()->setFocus();
}
