#pragma once

#include <QLineEdit>

/// The search field above the message list: a line edit whose context menu has no entry for
/// Unicode control characters.
class CMessagesSearchLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CMessagesSearchLineEdit(QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
