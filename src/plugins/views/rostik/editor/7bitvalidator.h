#pragma once

#include <QValidator>

/// Lets through text made of 7-bit characters only, as e-mail addresses must be.
class C7BitValidator : public QValidator
{
    Q_OBJECT

public:
    explicit C7BitValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
};
