#pragma once

// Building blocks of the HTML pages of logs and timing reports. Arguments are inserted as they
// stand; text from outside is escaped with `EscapeHtml` first.

#include "platform/export.h"

#include <QString>

#include <cstdint>

namespace syncmodel {

KAVREL_EXPORT QString HtmlBold(const QString& text);
KAVREL_EXPORT QString HtmlItalic(const QString& text);
KAVREL_EXPORT QString HtmlUnderline(const QString& text);
KAVREL_EXPORT QString HtmlCenter(const QString& text);
/// The second argument fills CELLSPACING, the third BORDER.
KAVREL_EXPORT QString HtmlTableStart(int widthPercent, int cellSpacing, int border);
KAVREL_EXPORT QString HtmlTableEnd();
KAVREL_EXPORT QString HtmlRowStart();
KAVREL_EXPORT QString HtmlRowEnd();
/// Width −1: no WIDTH attribute.
KAVREL_EXPORT QString HtmlCell(const QString& text, const QString& valign, int width);
KAVREL_EXPORT QString HtmlCellStart(const QString& valign, int width);
KAVREL_EXPORT QString HtmlCellEnd();
KAVREL_EXPORT QString HtmlShadedCell(const QString& text, const QString& bgColor,
                                     const QString& valign);
/// A top-aligned cell holding a full-width one-cell table ruled below.
KAVREL_EXPORT QString HtmlRuledCell(const QString& text, const QString& bgColor);
KAVREL_EXPORT QString HtmlFontSize(const QString& text, int steps, bool larger);
/// Red in bits 0–7, green 8–15, blue 16–23.
KAVREL_EXPORT QString HtmlFontColor(const QString& text, std::uint32_t color);
/// Empty when nothing exists at the path.
KAVREL_EXPORT QString HtmlImage(const QString& path, const QString& altText, int hspace);
KAVREL_EXPORT QString HtmlBreaks(int count);
KAVREL_EXPORT QString HtmlRule();
/// Bold inside colour.
KAVREL_EXPORT QString HtmlStyled(const QString& text, bool bold, bool colored, std::uint32_t color);
/// "&", "<", ">" and the double quote as entities; with `apostrophes` also "'".
KAVREL_EXPORT void EscapeHtml(QString& text, bool apostrophes = false);
/// The text escaped as `EscapeHtml` does, appended to `out` in one pass and without a copy of
/// the text.
KAVREL_EXPORT void AppendEscapedHtml(QString& out, QStringView text, bool apostrophes = false);

} // namespace syncmodel
