#pragma once

#include <QLabel>

class QAction;
class QMenu;

/// A label that offers, when clicked, the twelve months or ten years around the one it shows.
class CSelectorLabel : public QLabel
{
    Q_OBJECT

public:
    enum SelectorType { MonthSelector = 0, YearSelector = 1 };
    Q_ENUM(SelectorType)

    explicit CSelectorLabel(QWidget* parent = nullptr);

    void setSelectorType(SelectorType type);

signals:
    void Sig_doSelected(CSelectorLabel::SelectorType type, int value);
    void Sig_selectionStarted();
    /// Comes whenever the menu closes, with a choice or without.
    void Sig_selectionAborted();

public slots:
    void doSelected(QAction* action);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QAction* fillYears();
    QAction* fillMonths();

    SelectorType m_type = MonthSelector;
    QMenu* m_menu = nullptr;
};
