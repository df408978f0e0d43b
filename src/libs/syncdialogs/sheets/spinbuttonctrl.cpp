#include "syncdialogs/sheets/spinbuttonctrl.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace syncdialogs {

bool CSpinButtonCtrl::Attach(QWidget* placeholder, QLineEdit* buddy)
{
    if (!placeholder || !buddy)
        return false;
    m_placeholder = placeholder;
    m_buddy = buddy;
    auto* layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto& [arrow, steps] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* button = new QToolButton(placeholder);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QObject::connect(button, &QToolButton::clicked, this,
                         [this, steps = steps] { Step(steps); });
        layout->addWidget(button);
    }
    return true;
}

void CSpinButtonCtrl::SetRange(int lowest, int highest)
{
    m_lowest = lowest;
    m_highest = highest;
}

void CSpinButtonCtrl::SetPos(int position)
{
    if (m_buddy)
        m_buddy->setText(QString::number(std::clamp(position, m_lowest, m_highest)));
}

int CSpinButtonCtrl::GetPos() const
{
    bool number = false;
    const int position = m_buddy ? m_buddy->text().trimmed().toInt(&number) : 0;
    return number ? position : m_lowest;
}

void CSpinButtonCtrl::Step(int steps)
{
    SetPos(GetPos() + steps);
    // As typing would: the page hears of the change.
    if (m_buddy)
        emit m_buddy->textEdited(m_buddy->text());
}

} // namespace syncdialogs
