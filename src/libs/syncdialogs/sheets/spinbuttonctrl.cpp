/*
 * Fills a placeholder widget with an up and a down arrow that change the number in a line edit.
 * The edit's text is the only store of that number: each click derives a step from how long the
 * arrow has been held, reads the text, adds the step and writes the clamped sum back.
 */
#include "syncdialogs/sheets/spinbuttonctrl.h"

#include <QEvent>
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
        // Keeps the keyboard focus in the edit while an arrow is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->installEventFilter(this);
        QObject::connect(button, &QToolButton::clicked, this, [this, steps = steps] {
            Step(steps * StepAfter(m_held.isValid() ? m_held.elapsed() : 0));
        });
        layout->addWidget(button);
    }
    return true;
}

// Sees the release before the button does, so the click that a release causes counts as held for 0
// ms.
bool CSpinButtonCtrl::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        m_held.start();
    else if (event->type() == QEvent::MouseButtonRelease)
        m_held.invalidate();
    return false;
}

void CSpinButtonCtrl::SetAccel(std::vector<Acceleration> accelerations)
{
    std::sort(accelerations.begin(), accelerations.end(),
              [](const Acceleration& left, const Acceleration& right) {
                  return left.seconds < right.seconds;
              });
    m_accelerations = std::move(accelerations);
}

// Relies on SetAccel's rising order, as the last match wins: with {0 s, 1}, {2 s, 5}, {5 s, 20},
// 3000 ms gives 5.
int CSpinButtonCtrl::StepAfter(qint64 heldMs) const
{
    if (m_accelerations.empty())
        return 1;
    int step = m_accelerations.front().step;
    for (const Acceleration& acceleration : m_accelerations) {
        if (heldMs >= qint64(acceleration.seconds) * 1000)
            step = acceleration.step;
    }
    return step;
}

// Leaves the shown number alone until the next SetPos; std::clamp there needs lowest <= highest.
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
    // GetPos doesn't clamp: with range 0 to 100, a typed 500 stepped by -1 becomes 499, then 100.
    SetPos(GetPos() + steps);
    // As typing would: the page hears of the change.
    if (m_buddy)
        emit m_buddy->textEdited(m_buddy->text());
}

} // namespace syncdialogs
