#pragma once

#include "platform/export.h"

#include <QObject>

#include <functional>

class QDialog;
class QWidget;

namespace corbane {

/// Keeps the user's hands off a dialog while something runs that it must wait for. The window can
/// still be moved and closed, and Escape closes it; nothing else of it takes input, except the
/// widgets that `isUsable` names, such as a Cancel button. Other windows are not affected.
class KAVREL_EXPORT InputGate : public QObject
{
public:
    InputGate(QDialog& dialog, std::function<bool(const QWidget&)> isUsable);
    ~InputGate() override;

    void setClosed(bool closed);
    bool isClosed() const { return m_closed; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Releases pass, so that nothing that was pressed before stays pressed.
    bool isBlocked(const QWidget& widget, QEvent& event) const;

    QDialog& m_dialog;
    const std::function<bool(const QWidget&)> m_isUsable;
    bool m_closed = false;
};

} // namespace corbane
