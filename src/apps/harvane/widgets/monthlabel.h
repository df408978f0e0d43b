#pragma once

#include <QLabel>

namespace harvane {

/// The label of a month calendar's month and year. A text wider than the label loses characters
/// in front of its last four, so that the year stays readable ("Septem...2011").
class MonthLabel : public QLabel
{
public:
    explicit MonthLabel(QWidget* parent = nullptr);
    ~MonthLabel() override;

    void setElidedText(const QString& text);
};

} // namespace harvane
