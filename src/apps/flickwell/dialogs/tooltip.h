#pragma once

#include <QDialog>
#include <QTimer>

class QTextEdit;

namespace flickwell {

/// The help panel that slides into place over the lower part of its owner, each time it is shown.
class CToolTip : public QDialog
{
    Q_OBJECT

public:
    /// The panel is as wide as `ownerSize`, and comes to rest below that much of the owner.
    CToolTip(QWidget* owner, const QSize& ownerSize, const QString& text = {});

    void setText(const QString& text);
    void followOwner(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void slide();

    QSize m_ownerSize;
    int m_restingY = 0;
    QTimer m_timer;
    QTextEdit* m_textEdit;
};

} // namespace flickwell
