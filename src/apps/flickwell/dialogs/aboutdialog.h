#pragma once

#include "flickwell/dialogs/dialog.h"

namespace flickwell {

/// The program's name, the suite's build number and the legal notices.
class CAboutDialog : public CDialog
{
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLayout* createHeading();
    QLabel* createLegalWarning();
    QLayout* createBottomRow();

    QPixmap m_background;
};

} // namespace flickwell
