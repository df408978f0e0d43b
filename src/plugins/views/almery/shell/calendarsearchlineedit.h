#pragma once

#include "corbane/filedialogs/lineedit.h"

/// The search field of the calendar's title bar: a plain text field whose context menu does not
/// offer to insert control characters.
class CCalendarSearchLineEdit : public CLineEdit
{
    Q_OBJECT

public:
    explicit CCalendarSearchLineEdit(QWidget* parent = nullptr);
};
