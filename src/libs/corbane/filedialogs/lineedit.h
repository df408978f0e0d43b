#pragma once

#include "platform/export.h"

#include <QLineEdit>

/// A text field whose context menu does not offer to insert control characters.
class KAVREL_EXPORT CLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CLineEdit(QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
