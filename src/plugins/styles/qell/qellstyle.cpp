#include "styles/qell/qellstyle.h"

#include "styleapi/fonts.h"
#include "styleapi/qell.h"
#include "styles/common/application.h"
#include "styles/common/language.h"
#include "styles/qell/elements.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

using namespace qell;

namespace {

constexpr int kPointSize = 8;

/// Whether the installed language needs a font that covers more scripts than the text font.
bool fallbackFontLanguage()
{
    return QStringList{"tha", "ara", "vie"}.contains(styles::installedLanguage());
}

QString applicationFamily()
{
    return fallbackFontLanguage() ? styles::wideCoverageFamily(styleapi::kTextFamily)
                                  : styleapi::kTextFamily;
}

/// Unlike the font's family, this follows the user's own choice of language.
bool needsBigFonts()
{
    const QString language = styles::chosenLanguage();
    return std::ranges::any_of(std::array{"chi", "ara", "tha", "heb"},
                               [&](const char* code) { return language.contains(code); });
}

void trackHover(QWidget* widget, bool on)
{
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QComboBox*>(widget))
        widget->setAttribute(Qt::WA_Hover, on);
}

} // namespace

QellStyle::QellStyle()
    : m_captionPixmaps(loadPixmaps({
          ":/captionbar/Images/button_harvane.png",
          // The system menu's entries: dark, where the caption's own light glyphs would vanish
          // on the light menu.
          ":/captionbar/Images/menu_minimize.png",
          ":/captionbar/Images/menu_close.png",
      }))
    , m_connectionPixmaps(loadPixmaps({
          ":/generic/Images/icon_bluetooth.png",
          ":/generic/Images/icon_usb.png",
          ":/generic/Images/icon_wireless.png",
          ":/generic/Images/icon_infrared.png",
      }))
    , m_devicePixmaps(loadPixmaps({
          ":/phoneselector/Images/device_dimmed.png",
          ":/phoneselector/Images/device_normal.png",
      }))
    , m_checkBoxPixmaps{
          .checkedUp = loadPixmap(":/generic/Images/checkbox_checked_up.png"),
          .offUp = loadPixmap(":/generic/Images/checkbox_off_up.png"),
          .checkedDown = loadPixmap(":/generic/Images/checkbox_checked_down.png"),
          .offDown = loadPixmap(":/generic/Images/checkbox_off_down.png"),
      }
    , m_statusPixmaps(loadPixmaps({
          ":/generic/Images/icon_status_download.png",
          ":/generic/Images/icon_status_update.png",
      }))
    , m_trayPixmaps(loadPixmaps({
          ":/tray/Images/icon_tray_disconnected.png",
          ":/tray/Images/icon_tray_connected.png",
          ":/tray/Images/icon_tray_unsupported.png",
          ":/tray/Images/icon_web.png",
          ":/tray/Images/icon_website.png",
      }))
    , m_dragCursorPixmap(loadPixmap(":/generic/Images/cursor_draglink.png"))
{
    styles::setApplicationFont(applicationFamily(), kPointSize);
}

void QellStyle::polish(QApplication* application)
{
    // Setting the first sheet makes Qt wrap this style, unpolish the application and polish it
    // again.
    if (m_settingSheet)
        return;
    const QScopedValueRollback setting(m_settingSheet, true);
    m_sheet = styles::readSheet(":/stylesheet/QellStyleSheet.qss");
    if (needsBigFonts())
        m_sheet += styles::readSheet(":/stylesheet/QellBigFontStyleSheet.qss");
    application->setStyleSheet(m_sheet);
    styles::dropClassFonts();
}

void QellStyle::unpolish(QApplication* application)
{
    if (m_settingSheet)
        return;
    // Not at once: Qt is in the middle of changing styles, and would delete the one that calls us.
    QTimer::singleShot(0, application, [application, sheet = m_sheet] {
        if (application->styleSheet() == sheet)
            application->setStyleSheet({});
    });
}

void QellStyle::polish(QWidget* widget)
{
    trackHover(widget, true);
}

void QellStyle::unpolish(QWidget* widget)
{
    trackHover(widget, false);
}

void QellStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameFocusRect
        && !(widget && widget->property(kThemeRole).toString() == "contactsList.list"))
        return;
    FlatStyle::drawPrimitive(element, option, painter, widget);
}

void QellStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    switch (quint32(element)) {
    case CE_PhoneSelectorDevice:
        if (const auto* selector = qstyleoption_cast<const QStyleOptionPhoneSelector*>(option))
            drawDevice(*painter, *selector, m_devicePixmaps);
        return;
    case CE_PaneSizeGrip:
        return drawSizeGrip(*painter, option->rect.width());
    case CE_SeparatorShadow:
        return drawSeparatorShadow(*painter, option->rect.width());
    case CE_ApplicationListItem:
        if (const auto* item =
                qstyleoption_cast<const QStyleOptionApplicationListViewItem*>(option))
            drawApplicationItem(*painter, *item, m_statusPixmaps);
        return;
    case CE_CheckListRow:
        if (const auto* row = qstyleoption_cast<const QStyleOptionCheckListRow*>(option))
            drawCheckListRow(*painter, *row, subElementRect(SE_CheckListRowLink, row, widget),
                             m_checkBoxPixmaps);
        return;
    }
    FlatStyle::drawControl(element, option, painter, widget);
}

QRect QellStyle::subElementRect(SubElement element, const QStyleOption* option,
                                const QWidget* widget) const
{
    if (element != SE_CheckListRowLink)
        return FlatStyle::subElementRect(element, option, widget);
    const auto* row = qstyleoption_cast<const QStyleOptionCheckListRow*>(option);
    return row ? checkListLinkRect(*row) : QRect();
}

QSize QellStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                  const QSize& contents, const QWidget* widget) const
{
    if (type == CT_ApplicationListItem)
        return {55, 55};
    if (type == CT_CheckListRow) {
        const auto* row = qstyleoption_cast<const QStyleOptionCheckListRow*>(option);
        return {contents.width(), row && !row->subText.isEmpty() ? 40 : 30};
    }
    return FlatStyle::sizeFromContents(type, option, contents, widget);
}

QPixmap QellStyle::standardPixmap(StandardPixmap which, const QStyleOption* option,
                                  const QWidget* widget) const
{
    if (const QPixmap* pixmap = ownPixmap(which))
        return *pixmap;
    return FlatStyle::standardPixmap(which, option, widget);
}

const QPixmap* QellStyle::ownPixmap(StandardPixmap which) const
{
    switch (quint32(which)) {
    case SP_TitleBarMenuButton:
        return &m_captionPixmaps[kSuiteButton];
    case SP_ConnectionBluetooth:
        return &m_connectionPixmaps[kBluetooth];
    case SP_ConnectionUsb:
        return &m_connectionPixmaps[kUsb];
    case SP_ConnectionInfrared:
        return &m_connectionPixmaps[kInfrared];
    case SP_ConnectionWireless:
        return &m_connectionPixmaps[kWireless];
    case SP_TrayDisconnected:
        return &m_trayPixmaps[kTrayDisconnected];
    case SP_TrayConnected:
        return &m_trayPixmaps[kTrayConnected];
    case SP_TrayUnsupported:
        return &m_trayPixmaps[kTrayUnsupported];
    case SP_TrayWeb:
        return &m_trayPixmaps[kTrayWeb];
    case SP_TrayWebsite:
        return &m_trayPixmaps[kTrayWebsite];
    case SP_CaptionClose:
        return &m_captionPixmaps[kCloseButton];
    case SP_CaptionMinimize:
        return &m_captionPixmaps[kMinimizeButton];
    case SP_DragLinkCursor:
        return &m_dragCursorPixmap;
    }
    return nullptr;
}
