/*
 * Passes the parent on to CLineEdit and changes nothing else.
 */
#include "almery/shell/calendarsearchlineedit.h"

CCalendarSearchLineEdit::CCalendarSearchLineEdit(QWidget* parent)
    : CLineEdit(parent)
{}
