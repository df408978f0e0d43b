#pragma once

#include <QLabel>
#include <QTimer>

namespace harvane {

/// A picture that turns in steps of 30 degrees while `timer` runs, as a sign of work going on.
/// Start `timer` with an interval of 1000 / `frameRate` ms; stop it and set `angle` to 0 to end.
class CRollLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CRollLabel(QWidget* parent);
    ~CRollLabel() override;

    int frameRate = 30;
    int angle = 0;
    QTimer timer;

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void timeout();
};

} // namespace harvane
