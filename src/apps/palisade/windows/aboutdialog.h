#pragma once

#include "platform/widgets/captiondrag.h"

#include <QDialog>

/// Shows the program's name, the suite's build number and the copyright. Its top band moves it.
class CAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* createBottomBand();

    QString m_versionLine;
    platform::CaptionDrag m_drag;
};
