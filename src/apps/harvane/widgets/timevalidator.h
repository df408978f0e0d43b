#pragma once

#include <QValidator>

namespace harvane {

/// Checks the "hh:mm" text of a time field behind the input mask "00:00", filling blank places
/// with "0" as the user types.
class TimeValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& text, int& position) const override;
};

} // namespace harvane
