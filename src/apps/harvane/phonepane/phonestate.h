#pragma once

#include <QObject>
#include <QStringList>

namespace harvane {

/// What the phone pane knows of the connected phones and the selected one, for the main window's
/// status texts, its message pane and the grid. The pane owns it and alone writes it; everything
/// runs on the GUI thread.
class QellPhoneState : public QObject
{
    Q_OBJECT

public:
    /// The connected phones that the suite does not support, as last counted for the tray.
    int unsupportedPhoneCount() const { return int(m_unsupportedPhones.size()); }
    /// Their names as the tray shows them, in the order of the connected phones.
    QStringList unsupportedPhones() const { return m_unsupportedPhones; }
    /// The selected phone is a tk-83, which the launcher supports only in part.
    bool selectedPhoneIsTk83() const { return m_selectedPhoneIsTk83; }
    /// The selected phone is in a USB mode that the launcher can switch; the message pane takes
    /// it over when it is shown.
    bool messagePaneNotice() const { return m_messagePaneNotice; }

    // Each of the first two sends `updated`.
    void setUnsupportedPhones(const QStringList& names);
    void setSelectedPhoneIsTk83(bool isTk83);
    void setMessagePaneNotice(bool notice) { m_messagePaneNotice = notice; }

signals:
    /// The pane has counted the phones again, or taken the kind of the selected phone. It comes
    /// each time, also when no value changed, since what is shown with them depends on which
    /// phone is selected too.
    void updated();

private:
    QStringList m_unsupportedPhones;
    bool m_selectedPhoneIsTk83 = false;
    bool m_messagePaneNotice = false;
};

} // namespace harvane
