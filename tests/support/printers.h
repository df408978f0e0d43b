/*
 * Writes Qt values in a readable form through PrintTo overloads, which GoogleTest finds by
 * argument-dependent lookup because they stand in the global namespace, as Qt's types do.
 */
#pragma once

// Lets GoogleTest show Qt's texts when an expectation fails.

#include <QRect>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A line feed shows as %0A and a percent sign as %25, so an escape cannot be mistaken for the text
// itself.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toPercentEncoding(" !\"#$&'()*+,/:;<=>?@[\\]{|}").constData() << '"';
}

inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}

// QRect(1, 2, 30, 40) shows as 30 x 40 at (1, 2).
inline void PrintTo(const QRect& rectangle, std::ostream* out)
{
    PrintTo(rectangle.size(), out);
    *out << " at ";
    PrintTo(rectangle.topLeft(), out);
}
