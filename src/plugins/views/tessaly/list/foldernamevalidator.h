#pragma once

#include <QValidator>

/// Folder names of at most 35 characters; which characters are allowed is the model's to check.
class CFolderNameValidator : public QValidator
{
public:
    static constexpr int kMaxLength = 35;

    explicit CFolderNameValidator(QObject* parent);

    State validate(QString& input, int& pos) const override;
};
