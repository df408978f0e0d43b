#pragma once

#include <QValidator>

/// Lets through web addresses, and the unfinished ones that typing passes on the way to them.
class CUrlValidator : public QValidator
{
    Q_OBJECT

public:
    explicit CUrlValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
};
