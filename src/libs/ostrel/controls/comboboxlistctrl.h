#pragma once

#include "platform/export.h"

#include <QAbstractItemView>
#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace ostrel {

/// The drop list of a skinned combo box: shows the whole text of a row that does not fit, in a
/// tooltip of its own 3 pixels right of the row's corner, and hides it within 80 ms of the
/// cursor leaving the list or the list closing.
class KAVREL_EXPORT CZeltComboBoxListCtrl : public QObject
{
public:
    CZeltComboBoxListCtrl();
    ~CZeltComboBoxListCtrl() override;
    CZeltComboBoxListCtrl(const CZeltComboBoxListCtrl&) = delete;
    CZeltComboBoxListCtrl& operator=(const CZeltComboBoxListCtrl&) = delete;

    /// False when already attached to a live list, or for no list.
    bool SubclassWindow(QAbstractItemView* list);
    /// Null when not attached.
    QAbstractItemView* UnsubclassWindow(bool force);
    QAbstractItemView* GetHWND() const;

    QFont GetFont() const;
    void SetFont(const QFont& font, bool redraw);
    /// The tooltip, or null while detached.
    QLabel* tooltip() const { return qobject_cast<QLabel*>(m_tooltip.data()); }
    /// Called as the list closes: the press that opened it ends with it.
    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }
    /// A row's text as the tooltip shows it: every run of "&" becomes one.
    static QString ReplaceAmpersand(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnMouseMove(QPoint point);
    void OnTimer();
    void hideTooltip();
    void listClosed();

    /// The list as a widget: while it is being destroyed it is no list any more.
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_tooltip;
    QTimer m_timer;
    QString m_text;
    std::function<void()> m_closed;
};

} // namespace ostrel
