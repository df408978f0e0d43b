#pragma once

#include <QLabel>

/// A label that cuts its text at the right to its own width, and then shows the whole text as its
/// tool tip. It does not cut again when it is resized; set the text again for that.
class CTooltipLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CTooltipLabel(QWidget* parent = nullptr);

    void setElidedText(const QString& text);
    /// Shows "label: value" when it fits whole, and answers whether it did; otherwise changes
    /// nothing.
    bool setLabelAndValue(const QString& label, const QString& value);

private:
    QString elided(const QString& text) const;

    QString m_fullText;
};
