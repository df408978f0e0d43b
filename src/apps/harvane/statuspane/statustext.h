#pragma once

#include <QString>

class QFontMetrics;

namespace harvane {

/// Breaks a status text into lines of at most `maxWidth` pixels of `metrics`, with "<br/>"
/// between them. The links, "<br>", "<p>" and "</p>" of the text take no room; "<br>" also begins
/// a line of its own. A word wider than the line is cut into pieces that fit. A text that holds
/// the status pane's rich-text frame keeps it around the lines. Right to left, full stops go.
QString formatStatusText(const QString& text, int maxWidth, const QFontMetrics& metrics,
                         bool rightToLeft);

} // namespace harvane
