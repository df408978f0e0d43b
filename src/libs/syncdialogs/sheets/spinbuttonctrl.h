#pragma once

#include "platform/export.h"

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

namespace syncdialogs {

/// The up and down arrows beside a number edit (its buddy), drawn into the template's
/// placeholder: each step moves the number within the range and keeps it there.
class KAVREL_EXPORT CSpinButtonCtrl : public QObject
{
public:
    /// False when either widget is missing.
    bool Attach(QWidget* placeholder, QLineEdit* buddy);
    void SetRange(int lowest, int highest);
    int GetLowest() const { return m_lowest; }
    int GetHighest() const { return m_highest; }
    /// Shows the number in the buddy, held to the range.
    void SetPos(int position);
    /// The buddy's number, or the lowest when it holds none.
    int GetPos() const;
    void Step(int steps);

private:
    QPointer<QWidget> m_placeholder;
    QPointer<QLineEdit> m_buddy;
    int m_lowest = 0;
    int m_highest = 100;
};

} // namespace syncdialogs
