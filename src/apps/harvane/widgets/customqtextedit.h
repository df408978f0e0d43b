#pragma once

#include <QTextEdit>

namespace harvane {

/// A text edit that keeps at most `maxLength` characters (-1: no limit) once its owner connects
/// `textChanged()` to `doTextChanged()`, and whose context menu is the standard one without its
/// last entry.
class CustomQTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit CustomQTextEdit(QWidget* parent = nullptr);

    int maxLength = -1;

public slots:
    void doTextChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace harvane
