#pragma once

#include "installer/controls/windowbase.h"

#include <functional>

class QTextBrowser;

namespace installer {

/// A read-only view of a document, rich text or plain, whose web addresses are links. Tab leaves
/// it; screen readers get the whole text as its name.
class CInstallerRichEdit : public CWindowBase
{
    Q_OBJECT

public:
    CInstallerRichEdit(CWindowBase* parent, const QRect& rect, int controlId);

    /// False, with an empty view, when the file cannot be read.
    bool LoadFile(const QString& path, bool isRtf);
    /// Called with the text of a link that the user clicked.
    void SetLinkHandler(std::function<void(const QString&)> handler);
    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

} // namespace installer
