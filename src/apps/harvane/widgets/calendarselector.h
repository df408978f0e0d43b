#pragma once

#include "harvane/widgets/calendarselectorui.h"

#include <QDate>
#include <QWidget>

namespace harvane {

/// The date field's month pop-up, a tool-tip window. It closes itself, with `Sig_out`, as soon
/// as the pointer leaves it, or, before the pointer has entered it, when its activation changes.
class CalendarSelector : public QWidget, public Ui::CalendarSelectorUI
{
    Q_OBJECT

public:
    explicit CalendarSelector(QWidget* parent = nullptr);

    bool event(QEvent* event) override;

signals:
    void Sig_dateSelected(QDate d);
    void Sig_out();

public slots:
    void dateSelected(QDate d);
    void todayClicked();

protected:
    /// Each showing starts before the pointer has entered.
    void showEvent(QShowEvent* event) override;

private:
    void closeByItself();
    static bool closesOnActivationChange();

    bool m_entered = false;
};

} // namespace harvane
