#pragma once

#include "platform/export.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <vector>

class QLineEdit;
class QWidget;

namespace syncdialogs {

/// The up and down arrows beside a number edit (its buddy), drawn into the template's
/// placeholder: each step moves the number within the range and keeps it there.
class KAVREL_EXPORT CSpinButtonCtrl : public QObject
{
public:
    /// From `seconds` after an arrow was pressed, each repeat moves the number by `step`.
    struct Acceleration
    {
        int seconds;
        int step;
    };

    /// False when either widget is missing.
    bool Attach(QWidget* placeholder, QLineEdit* buddy);
    void SetRange(int lowest, int highest);
    /// Shows the number in the buddy, held to the range.
    void SetPos(int position);
    /// The buddy's number, or the lowest when it holds none.
    int GetPos() const;
    void Step(int steps);

    /// Steps that grow while an arrow is held, by rising seconds; empty steps one at a time.
    void SetAccel(std::vector<Acceleration> accelerations);
    /// The step of a repeat `heldMs` after the arrow was pressed: the step of the last
    /// acceleration reached, the first one's before that, 1 without any.
    int StepAfter(qint64 heldMs) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_placeholder;
    QPointer<QLineEdit> m_buddy;
    int m_lowest = 0;
    int m_highest = 100;
    std::vector<Acceleration> m_accelerations;
    /// Runs while an arrow is held down.
    QElapsedTimer m_held;
};

} // namespace syncdialogs
