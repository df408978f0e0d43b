#pragma once

#include <QCoreApplication>
#include <QSize>
#include <QSizePolicy>
#include <QString>

class QWidget;

namespace harvane {

/// What the launcher's generated forms share: every text and property value passes through
/// translation in the form's context, and role values carry the comment "Do not translate".
inline QString formText(const char* context, const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate(context, text, comment);
}

inline QString roleText(const char* context, const char* value)
{
    return QCoreApplication::translate(context, value, "Do not translate");
}

/// Minimum and maximum size both `size`.
void setFixedBounds(QWidget* widget, const QSize& size);
/// A size policy that keeps the widget's own height-for-width flag.
void setPolicy(QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical);
/// Names a form's top widget when it has no name yet.
void nameForm(QWidget* form, const char* name);

} // namespace harvane
