#pragma once

#include "styleapi/qell.h"
#include "styles/qell/pixmaps.h"

class QPainter;

/// The launcher's own elements, drawn with the pictures that the style holds.
namespace qell {

void drawDevice(QPainter& painter, const QStyleOptionPhoneSelector& option,
                const DevicePixmaps& devices);
void drawSizeGrip(QPainter& painter, int width);
void drawSeparatorShadow(QPainter& painter, int width);
void drawApplicationItem(QPainter& painter, const QStyleOptionApplicationListViewItem& option,
                         const StatusPixmaps& badges);
void drawCheckListRow(QPainter& painter, const QStyleOptionCheckListRow& option, const QRect& link,
                      const CheckBoxPixmaps& checkBoxes);

/// Empty, but at the link's place, for a row without a link.
QRect checkListLinkRect(const QStyleOptionCheckListRow& option);

} // namespace qell
