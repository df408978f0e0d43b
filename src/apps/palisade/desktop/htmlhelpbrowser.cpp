#include "palisade/desktop/htmlhelpbrowser.h"

#include "corbane/services/corbane.h"
#include "platform/help.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString helpLanguage()
{
    const platform::Settings machine(uR"(HKEY_LOCAL_MACHINE\Software\%1\%2)"_qs.arg(
        QCoreApplication::organizationName(), QCoreApplication::applicationName()));
    const QString language = machine.value(u"currentLanguage"_qs).toString();
    return language.isEmpty() ? machine.value(u"Current Language"_qs).toString() : language;
}

} // namespace

CHTMLHelpBrowser::CHTMLHelpBrowser()
    : m_book(u"Harvane_%1.chm"_qs.arg(helpLanguage()))
{
    if (platform::findHelpBook(m_book).isEmpty())
        m_book = u"Harvane_eng.chm"_qs;
}

void CHTMLHelpBrowser::showHelp(QString topic, int command, int data)
{
    corbane::showHelpBook(nullptr, m_book,
                          command == kShowContext ? data : QFileInfo(topic).baseName().toInt());
}
