#include "tessaly/conversion/optionlayouts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QSpacerItem* verticalSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

} // namespace

QGridLayout* OptionLayouts::grid(QFrame* content)
{
    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(5);
    grid->setContentsMargins(5, 5, 5, 5);
    return grid;
}

QLabel* OptionLayouts::label(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QVBoxLayout* OptionLayouts::column(const char* objectName, int spacing,
                                   const QList<QWidget*>& widgets, bool spaceBelow)
{
    auto* column = new QVBoxLayout;
    column->setObjectName(QString::fromLatin1(objectName));
    column->setSpacing(spacing);
    column->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    if (spaceBelow)
        column->addSpacerItem(verticalSpacer());
    return column;
}

OptionLayouts::QualitySlider OptionLayouts::qualitySlider(QWidget* parent, const char* objectName)
{
    QualitySlider parts;
    parts.slider = new QSlider(Qt::Horizontal, parent);
    parts.slider->setObjectName(QStringLiteral("mp_sliderQuality"));
    parts.low = label(parent, "mp_labelQualityLow");
    parts.high = label(parent, "mp_labelQualityHigh");
    parts.high->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* ends = new QHBoxLayout;
    ends->setObjectName(QStringLiteral("hboxLayout1"));
    ends->setSpacing(6);
    ends->setContentsMargins(0, 0, 0, 0);
    ends->addWidget(parts.low);
    ends->addWidget(parts.high);

    parts.layout = column(objectName, 0, {parts.slider}, false);
    parts.layout->addLayout(ends);
    parts.layout->addSpacerItem(verticalSpacer());
    return parts;
}
