#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

class QWidget;

namespace installer {

/// The configuration's colours (GENERAL), black without a configuration.
QColor TextColour();
QColor CaptionTextColour();
QColor DimmedTextColour();
QColor ListTextColour();
QColor ListSelectedTextColour();
QColor ListSelectedBackgroundColour();
QColor ListFlyBySelectedColour();

/// A language text, formatted with the arguments ("%s" and "%1" alike); empty when unknown.
QString LanguageText(int id);
QString LanguageText(int id, const QString& first);
QString LanguageText(int id, const QString& first, const QString& second);
QString LanguageText(int id, const QString& first, const QString& second, const QString& third);

/// The rectangle as a window that runs right to left places it: mirrored in its width.
QRect Visual(const QWidget* window, const QRect& logical);
int VisualX(const QWidget* window, int x, int width);

/// Draws the text word-wrapped from (left, top) up to the right edge, as far down as it needs
/// (or up to `bottom` when that is given), and returns the rectangle that it took.
QRect DrawParagraph(QPainter& painter, const QWidget* window, int left, int top, int right,
                    const QString& text, const QFont& font, int bottom = -1);
/// The height that DrawParagraph() would take.
int MeasureParagraph(int width, const QString& text, const QFont& font);
/// One line, vertically centred in the rectangle.
void DrawLine(QPainter& painter, const QWidget* window, const QRect& rect, const QString& text,
              const QFont& font, Qt::Alignment horizontal = Qt::AlignLeft);

} // namespace installer
