#pragma once

#include "platform/export.h"

#include <QByteArrayView>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

/// The font that a dialog's texts are given in.
struct DialogFont
{
    QString family;
    int pointSize = 0;
    int weight = 400;
    bool italic = false;
};

/// One control of a dialog. Styles are the Windows ones: the window style in the upper 16 bits,
/// the class's own (BS_, ES_, SS_...) in the lower.
struct DialogItem
{
    /// "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox", or another class's name.
    QString className;
    /// The control id; -1 is a static text that no code asks for.
    std::int32_t id = 0;
    QString text;
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    /// In dialog units.
    QRect rectangle;
};

/// A dialog's layout, read from a module's DIALOG entry or filled in by code.
struct KAVREL_EXPORT DialogTemplate
{
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    QString caption;
    DialogFont font;
    /// In dialog units.
    QPoint position;
    QSize size;
    std::vector<DialogItem> items;

    /// The item of that control id, or null.
    const DialogItem* item(std::int32_t id) const;
};

/// Dialog units in pixels: x·6/4 and y·13/8, the suite font's average character of 6 by 13.
KAVREL_EXPORT QPoint dialogUnitsToPixels(QPoint point);
KAVREL_EXPORT QSize dialogUnitsToPixels(QSize size);
KAVREL_EXPORT QRect dialogUnitsToPixels(const QRect& rectangle);

/// Reads a DIALOG entry, which is JSON:
///
///     {"style": "0x80C800C0", "extendedStyle": 0, "caption": "Settings",
///      "font": {"family": "MS Shell Dlg", "size": 8, "weight": 400, "italic": false},
///      "position": [0, 0], "size": [188, 62],
///      "items": [{"class": "Button", "id": 1, "text": "OK", "style": "0x50010001",
///                 "rectangle": [130, 44, 50, 14]}]}
///
/// Numbers may be written as "0x..." texts. None when the text is no such dialog.
KAVREL_EXPORT std::optional<DialogTemplate> readDialogTemplate(QByteArrayView json);

} // namespace platform
