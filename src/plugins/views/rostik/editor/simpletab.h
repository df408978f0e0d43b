#pragma once

#include <QTabWidget>

/// A tab widget without a tab bar, whose pages its owner switches.
class CSimpleTab : public QTabWidget
{
    Q_OBJECT

public:
    explicit CSimpleTab(QWidget* parent = nullptr);
};
