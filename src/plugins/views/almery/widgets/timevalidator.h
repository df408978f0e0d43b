#pragma once

#include <QValidator>

/// Checks a time typed into the mask "00:00" as it is typed: an hour digit above 2 is taken as the
/// hour's second digit, a minute digit above 5 likewise, and hours above 23 or minutes above 59 are
/// refused.
class CTimeValidator : public QValidator
{
    Q_OBJECT

public:
    explicit CTimeValidator(QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;
};
