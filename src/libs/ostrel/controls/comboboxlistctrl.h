#pragma once

#include "platform/export.h"

#include <QAbstractItemView>
#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>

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
    QAbstractItemView* GetHWND() const { return m_list; }

    QFont GetFont() const;
    void SetFont(const QFont& font, bool redraw);
    /// The tooltip, or null while detached.
    QLabel* tooltip() const { return m_tooltip; }
    /// A row's text as the tooltip shows it: every run of "&" becomes one.
    static QString ReplaceAmpersand(QString text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnMouseMove(QPoint point);
    void OnTimer();
    void hideTooltip();

    QPointer<QAbstractItemView> m_list;
    QPointer<QLabel> m_tooltip;
    QTimer m_timer;
    QString m_text;
};

} // namespace ostrel
