#pragma once

#include <QStyleOption>

/// How CStyle paints and measures each kind of control.
namespace flickwell::painting {

/// The text flags that show or hide a mnemonic's underline.
int mnemonicFlags(const QStyle& style, const QStyleOption& option, const QWidget* widget);

void paintFocusRect(const QStyleOptionFocusRect& option, QPainter* painter);
void paintLineEditFrame(const QStyleOption& option, QPainter* painter);
/// Of a check box or a radio button.
void paintIndicator(int element, const QStyleOption& option, QPainter* painter);
void paintToolButtonLabel(const QStyle& style, const QStyleOptionToolButton& option,
                          QPainter* painter, const QWidget* widget);

void paintMenuItem(const QStyle& style, const QStyleOptionMenuItem& option, QPainter* painter,
                   const QWidget* widget);
/// Paints the background, and returns the option with the text colour that the title takes.
QStyleOptionMenuItem paintMenuBarItemGround(const QStyleOptionMenuItem& option, QPainter* painter);
/// From the base style's size `base` of the item.
QSize menuItemSize(const QStyle& style, const QStyleOptionMenuItem& option, QSize contents,
                   QSize base);

void paintHeader(const QStyle& style, const QStyleOptionHeader& option, QPainter* painter,
                 const QWidget* widget);
void paintHeaderSection(const QStyleOptionHeader& option, QPainter* painter, const QWidget* widget);
void paintHeaderArrow(const QStyleOptionHeader& option, QPainter* painter, const QWidget* widget);
QSize headerSectionSize(const QStyle& style, const QStyleOptionHeader& option);

void paintScrollBarButton(int element, const QStyleOption& option, QPainter* painter);
void paintScrollBarGroove(const QStyleOption& option, QPainter* painter);
void paintScrollBarSlider(const QStyleOption& option, QPainter* painter);

} // namespace flickwell::painting
