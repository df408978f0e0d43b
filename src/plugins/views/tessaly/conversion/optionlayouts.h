#pragma once

#include <QList>

class QFrame;
class QGridLayout;
class QLabel;
class QSlider;
class QVBoxLayout;
class QWidget;

/// The pieces from which the option dialogs build their content frames.
struct OptionLayouts
{
    /// The quality slider with its two end labels beneath it.
    struct QualitySlider
    {
        QVBoxLayout* layout;
        QSlider* slider;
        QLabel* low;
        QLabel* high;
    };

    static QGridLayout* grid(QFrame* content);
    static QLabel* label(QWidget* parent, const char* objectName);
    /// The widgets one under the other, with an expanding space below when asked.
    static QVBoxLayout* column(const char* objectName, int spacing, const QList<QWidget*>& widgets,
                               bool spaceBelow);
    static QualitySlider qualitySlider(QWidget* parent, const char* objectName);
};
