#pragma once

#include "platform/export.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace ostrel {

/// A control's tooltip. All controls under one top-level window share one tooltip widget, made
/// on first use and deleted when its last control is removed; it paints a light gradient with
/// the text centred in the suite font, and stays above the bottom of the screen's work area.
class KAVREL_EXPORT CZeltTooltip : public QObject
{
public:
    CZeltTooltip();
    /// Removes the control too, so that its next event does not reach a deleted object.
    ~CZeltTooltip() override;
    CZeltTooltip(const CZeltTooltip&) = delete;
    CZeltTooltip& operator=(const CZeltTooltip&) = delete;

    /// Sets or replaces the control's text; an empty text removes its tooltip.
    void SetTooltip(QWidget* control, const QString& text);
    void UnregisterToolWindow(QWidget* control);

    const QString& text() const { return m_text; }
    const QFont& font() const { return m_font; }
    /// The shared tooltip widget of a top-level window, or null.
    static QWidget* tooltipWindow(const QWidget* root);
    /// The number of controls that share it.
    static int toolCount(const QWidget* root);

    /// Sizes and places the tooltip about to appear at the cursor; TRUE as the position is set.
    bool OnTTNShow(QWidget* tooltip, QPoint cursor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InitializeTooltipManager(QWidget* control);
    void DestroyTooltipManager();
    void RegisterToolWindow(QWidget* control);
    void show(QWidget* control);

    QPointer<QWidget> m_root;
    QPointer<QWidget> m_control;
    QFont m_font;
    QString m_text;
};

} // namespace ostrel
