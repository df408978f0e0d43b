// The main window's standing status text.

#include "harvane/base/util.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/phonepane/phoneselector.h"
#include "harvane/statuspane/statuspane.h"

namespace harvane {

// Chooses between the plain welcome, the text for a partly supported phone and the unsupported
// notice. It reads the phone state afresh each time, so it can be called whenever that state may
// have changed.
void QellMainWindow::setWelcomeMessage()
{
    if (!m_statusPane)
        return;
    const QString welcome = tr("[Welcome to Harvane.]");
    const bool partlySupported =
        m_phoneSelector && m_phoneSelector->phoneState().selectedPhoneIsTk83();
    if (partlySupported) {
        m_statusPane->setWelcomeText(
            welcome, tr("Unfortunately your device is not fully supported by Kavrel Harvane."));
    }
    // The notice stands while such a phone is connected, whichever phone is selected.
    if (QellUtil::unsupportedPhoneCount() != 0) {
        showUnsupportedNotice(welcome);
        return;
    }
    if (!partlySupported)
        m_statusPane->setStatusText(welcome, true);
}

void QellMainWindow::showUnsupportedNotice(const QString& welcome)
{
    // The status text is markup, so the phones' names are escaped: a name containing "<" would
    // otherwise be read as the start of a tag.
    const QString notice =
        tr("Unfortunately %1 is not supported by Kavrel Harvane. Use Kavrel Brolla Suite instead.",
           "Argument 1 names the connected phones.")
            .arg(QellUtil::unsupportedPhones().join(u", "_qs).toHtmlEscaped());
    // Uses the stored flag rather than the registry, so the flag must be up to date before the
    // call. With the suite installed, the notice has no download link.
    if (m_brollaInstalled) {
        m_statusPane->setUnsupportedText(welcome + u"<br/><br/>"_qs + notice);
        return;
    }
    m_statusPane->setUnsupportedText(welcome + u"<br/><br/>"_qs + notice + u' '
                                     + tr("<a href=\"update\">Click to download.</a>"));
    // The notice can be set many times. Without the disconnect each pass would add another
    // connection, and one click would call the slot several times.
    disconnect(m_statusPane, &QellStatusPane::linkClicked, this,
               &QellMainWindow::downloadBrollaClicked);
    connect(m_statusPane, &QellStatusPane::linkClicked, this,
            &QellMainWindow::downloadBrollaClicked);
}

void QellMainWindow::setStatusPermanentText(QString txt)
{
    if (!m_statusPane)
        return;
    // An empty text brings the standing welcome or notice back.
    if (txt.isEmpty())
        setWelcomeMessage();
    else
        m_statusPane->setStatusText(txt, true);
}

void QellMainWindow::setStatusTemporaryText(QString txt)
{
    if (m_statusPane)
        m_statusPane->showTemporaryText(txt);
}

} // namespace harvane
