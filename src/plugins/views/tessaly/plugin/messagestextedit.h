#pragma once

#include <QTextEdit>

/// The rich-text edit under message bodies and slide texts: a text edit whose context menu has no
/// entry for Unicode control characters.
class CMessagesTextEdit : public QTextEdit
{
public:
    explicit CMessagesTextEdit(QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
