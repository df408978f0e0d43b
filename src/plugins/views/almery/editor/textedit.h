#pragma once

#include <QTextEdit>

/// A multi-line text field that keeps at most a given number of characters.
class CTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit CTextEdit(QWidget* parent = nullptr);

    /// -1 for no limit. A longer text is cut at once.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }

public slots:
    void doTextChanged();

private:
    int m_maxLength = -1;
};
