#pragma once

#include <QAction>

namespace harvane {

/// A menu entry that stands for the meeting with order number `index`.
class CustomAction : public QAction
{
    Q_OBJECT

public:
    CustomAction(const QString& text, QObject* parent);

    int index = 0;

signals:
    void Sig_itemActivated(int index);

public slots:
    void doTriggered();
};

} // namespace harvane
