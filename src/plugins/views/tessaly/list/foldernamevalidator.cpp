/*
 * Answers Invalid, never Intermediate, for a name over the limit, so a line edit refuses the
 * keystroke; an empty name passes.
 */
#include "tessaly/list/foldernamevalidator.h"

CFolderNameValidator::CFolderNameValidator(QObject* parent)
    : QValidator(parent)
{}

QValidator::State CFolderNameValidator::validate(QString& input, int&) const
{
    return input.size() <= kMaxLength ? Acceptable : Invalid;
}
