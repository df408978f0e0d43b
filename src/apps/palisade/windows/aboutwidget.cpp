#include "palisade/windows/aboutwidget.h"

#include "palisade/windows/branding.h"
#include "palisade/windows/textbrowser.h"
#include "styleapi/corvix.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScrollBar>

namespace {

constexpr QMargins kTextMargins(31, 38, 20, 0);
constexpr int kTextPointSize = 9;

QString warningText()
{
    return QCoreApplication::translate("About dialog", "This program is protected by copyright.")
           + u' '
           + QCoreApplication::translate("About dialog",
                                         "It may be copied and passed on, whole or in part, only "
                                         "as its licence allows.");
}

} // namespace

CAboutWidget::CAboutWidget(QWidget* parent)
    : QWidget(parent)
    , m_browser(new CTextBrowser(this))
{
    setProperty(corvix::kThemeRole, QString());
    m_browser->setProperty(corvix::kThemeRole, "m_AboutText");
    m_browser->setAcceptDrops(false);
    m_browser->setFrameStyle(QFrame::NoFrame | int(QFrame::Plain));
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(m_browser);

    QTextBlockFormat block;
    // These margins belong to the text block and not to the widget, so the top one scrolls away
    // with the text.
    block.setTopMargin(kTextMargins.top());
    block.setLeftMargin(kTextMargins.left());
    block.setRightMargin(kTextMargins.right());
    QTextCharFormat characters;
    characters.setFont(palisade::baseFont(*this, kTextPointSize));
    QTextCursor cursor(m_browser->document());
    // A new document already has one empty block. insertBlock() starts a second one, so the empty
    // line stays above the text.
    cursor.insertBlock(block);
    cursor.insertText(warningText(), characters);
}

void CAboutWidget::showEvent(QShowEvent* /*event*/)
{
    // Drops the scroll position that an earlier showing may have left.
    m_browser->verticalScrollBar()->setValue(0);
}
