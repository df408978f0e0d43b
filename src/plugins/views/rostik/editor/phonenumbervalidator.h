#pragma once

#include <QRegularExpressionValidator>

/// Lets through phone numbers: digits, "#", "*", the pause and wait letters "p" and "w", and one
/// leading "+". Spaces, brackets, hyphens and slashes are removed from the text as it is typed or
/// pasted, so "+1 (555) 123-4567" becomes "+15551234567".
class CPhoneNumberValidator : public QValidator
{
    Q_OBJECT

public:
    explicit CPhoneNumberValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

private:
    QRegularExpressionValidator m_number;
};
