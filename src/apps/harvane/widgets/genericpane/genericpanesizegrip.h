#pragma once

#include "harvane/phonepane/observer.h"

#include <QWidget>

class QTimer;

namespace harvane {

class Calendar;
class QellGenericPane;

/// The bar on top of the generic pane: a click collapses or expands the pane; the phone tool
/// bar's buttons swap its content (calendar or blank) with a shrink-and-grow animation.
class QellGenericPaneSizeGrip : public QWidget, public QellObserver
{
    Q_OBJECT

public:
    /// The height of an expanded pane.
    static constexpr int kExpandedHeight = 160;

    /// `parent` must lie inside a QellGenericPane.
    explicit QellGenericPaneSizeGrip(QWidget* parent = nullptr);
    ~QellGenericPaneSizeGrip() override;

    void minimisePane();
    void maximisePane();
    void startContentSwitch();
    /// The phone tool bar's state: 0 messages, 1 calendar, 2 the third button, 3 close.
    void update(int state, QWidget* source) override;

    QellGenericPane* pane() const { return m_pane; }
    Calendar* calendarContent() const { return m_calendarContent; }
    int targetHeight() const { return m_targetHeight; }

signals:
    void Sig_callRefresh();

public slots:
    void updateSize();
    void minMaxUpdate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showOnlyGenericPane();
    void swapContent(QWidget* incoming);
    QWidget* blankContent();

    bool m_switching = false;
    QellGenericPane* m_pane = nullptr;
    int m_targetHeight = -1;
    QTimer* m_sizeTimer = nullptr;
    QTimer* m_minMaxTimer = nullptr;
    Calendar* m_calendarContent = nullptr;
    QWidget* m_blankContent = nullptr;
    QWidget* m_outgoingContent = nullptr;
    QWidget* m_incomingContent = nullptr;
};

} // namespace harvane
