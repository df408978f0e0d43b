/*
 * Reads and writes a widget's text by the same order of tests, so that a text set here is read
 * back from the same property.
 */
#include "syncdialogs/base/windowtext.h"

#include <QAbstractButton>
#include <QLabel>

namespace syncdialogs {

QString WindowText(const QWidget* window)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(window))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(window))
        return label->text();
    // A null window fails both casts and ends here as an empty string.
    return window ? window->windowTitle() : QString();
}

void SetWindowText(QWidget* window, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(window))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(window))
        label->setText(text);
    else if (window)
        window->setWindowTitle(text);
}

} // namespace syncdialogs
