#include "harvane/widgets/customeditablecombo.h"

#include "harvane/widgets/timevalidator.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTimer>

namespace harvane {
namespace {

constexpr int kListCheckMs = 100;

} // namespace

CustomEditableCombo::CustomEditableCombo(QWidget* parent)
    : QComboBox(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &CustomEditableCombo::reEnable);
}

void CustomEditableCombo::showPopup()
{
    setEditable(false);
    QComboBox::showPopup();
    m_timer->start(kListCheckMs);
}

void CustomEditableCombo::prepareLineEdit()
{
    QLineEdit* edit = lineEdit();
    if (!edit)
        return;
    edit->setInputMask(QStringLiteral("00:00"));
    edit->setValidator(new TimeValidator(edit));
}

void CustomEditableCombo::reEnable()
{
    if (view() && view()->isVisible())
        return;
    m_timer->stop();
    setEditable(true);
    prepareLineEdit();
    if (parentWidget())
        parentWidget()->setFocus();
    lineEdit()->setFocus();
    emit lineEditReplaced(lineEdit());
}

} // namespace harvane
