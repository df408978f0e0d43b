#pragma once

#include "harvane/calendar/dayactionsui.h"
#include "harvane/calendar/tipline.h"

#include <QWidget>

#include <memory>

class QTimer;

namespace harvane {

/// The tool-tip window that lists a day's entries beside the cursor. It asks its owner for the
/// lines, hides after six seconds, and as soon as the user clicks, types, scrolls or moves off
/// the day.
class DayActionsTip : public QWidget, public Ui::DayActionsUI
{
    Q_OBJECT

public:
    static constexpr int kMostLines = 11;
    static constexpr int kShownMs = 6000;

    DayActionsTip(QWidget* parent, DayActionsTipParent* tipParent);
    ~DayActionsTip() override;

    void setLines(const QRect& rect, const QList<TipLine>& lines);
    static QList<TipLine> limitLines(const QList<TipLine>& lines);
    void placeAt(const QPoint& globalPos);

    bool eventFilter(QObject* watched, QEvent* event) override;

    bool isShown() const { return m_shown; }
    const QRect* hotRect() const { return m_hotRect.get(); }
    QTimer* hideTimer() const { return m_hideTimer; }

    bool alignToWindow = false;
    int windowX = 0;

public slots:
    void show();

protected:
    /// However the tip goes, its timer stops and its lines are gone.
    void hideEvent(QHideEvent* event) override;

private:
    bool parentHasFocus() const;
    void alignHorizontally();

    QTimer* m_hideTimer = nullptr;
    DayActionsTipParent* m_tipParent = nullptr;
    std::unique_ptr<QRect> m_hotRect;
    bool m_shown = false;
};

} // namespace harvane
