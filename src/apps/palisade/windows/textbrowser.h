#pragma once

#include <QTextBrowser>

/// A text browser whose context menu has no entry for links.
class CTextBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    using QTextBrowser::QTextBrowser;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
