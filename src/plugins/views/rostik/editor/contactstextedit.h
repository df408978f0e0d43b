#pragma once

#include <QTextEdit>

/// The multi-line field of a street or the notes. Its context menu offers no Unicode control
/// characters.
class CContactsTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit CContactsTextEdit(QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
