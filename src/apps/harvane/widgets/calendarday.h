#pragma once

#include <QPushButton>

namespace harvane {

/// A day button of the small month calendar; its click names the button.
class CalendarDay : public QPushButton
{
    Q_OBJECT

public:
    explicit CalendarDay(QWidget* parent = nullptr);

signals:
    void Sig_wasClicked(QPushButton* b);

public slots:
    void do_Clicked();
};

} // namespace harvane
