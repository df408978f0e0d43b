#pragma once

#include "styleapi/qell.h"

class QPainter;

/// The launcher's own elements. Their pictures come through Qt's pixmap cache.
namespace qell {

void drawDevice(QPainter& painter, const QStyleOptionPhoneSelector& option);
void drawSizeGrip(QPainter& painter, int width);
void drawSeparatorShadow(QPainter& painter, int width);
void drawApplicationItem(QPainter& painter, const QStyleOptionApplicationListViewItem& option);
void drawCheckListRow(QPainter& painter, const QStyleOptionCheckListRow& option, const QRect& link);

/// Empty, but at the link's place, for a row without a link.
QRect checkListLinkRect(const QStyleOptionCheckListRow& option);

} // namespace qell
