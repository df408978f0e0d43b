/*
 * Wraps a text browser that shows a file as a formatted or plain document. LoadFile picks one of
 * two readers, which fill the browser's own document, and then gives the resulting text to the
 * accessible object created in the constructor.
 */
#include "installer/controls/richedit.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/rtfreader.h"

#include <QFile>
#include <QTextBrowser>
#include <QTextCursor>

namespace installer {

CInstallerRichEdit::CInstallerRichEdit(CWindowBase* parent, const QRect& rect, int controlId)
    : CWindowBase(parent)
    , m_browser(new QTextBrowser(this))
{
    SetControlId(controlId);
    setGeometry(rect);
    m_browser->setGeometry(0, 0, rect.width(), rect.height());
    m_browser->setReadOnly(true);
    // The browser would otherwise try to load a clicked link as its own next document; now a click
    // is only reported through anchorClicked.
    m_browser->setOpenLinks(false);
    m_browser->setTabChangesFocus(true);
    m_browser->setFrameShape(QFrame::StyledPanel);
    // Focus given to this control goes on to the browser, which handles the keys.
    setFocusProxy(m_browser);
    setFocusPolicy(Qt::StrongFocus);
    CAccessibleObject* accessible = CreateAccessible(1, QAccessible::EditableText);
    accessible->SetStateBits(kStateFocusable | kStateReadOnly | kStateFocused);
    accessible->AddChildWindow(m_browser);
}

bool CInstallerRichEdit::LoadFile(const QString& path, bool isRtf)
{
    QTextDocument* document = m_browser->document();
    QFile file(path);
    // A page without a licence names none: there is nothing to open, and nothing to warn of.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        document->clear();
        GetAccessibleObject()->SetName(QString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (isRtf)
        ReadRtf(bytes, *document);
    else
        ReadPlainText(bytes, *document);
    // The reading leaves the cursor, and with it the view, at the text's end.
    m_browser->moveCursor(QTextCursor::Start);
    GetAccessibleObject()->SetValue(QString());
    GetAccessibleObject()->SetName(document->toPlainText());
    return true;
}

// The handler is moved into the connection, which lasts until this control or the browser is
// destroyed.
void CInstallerRichEdit::SetLinkHandler(std::function<void(const QString&)> handler)
{
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [handler = std::move(handler)](const QUrl& link) { handler(link.toString()); });
}

} // namespace installer
