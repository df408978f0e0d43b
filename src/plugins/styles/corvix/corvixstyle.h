#pragma once

#include "styles/common/flatstyle.h"
#include "styles/corvix/themepixmaps.h"

#include <QHash>

#include <optional>

class QAbstractButton;

/// The style of Palisade, its views and Corbane's dialogs. Widgets choose their look through the
/// two role properties of "styleapi/corvix.h". The operations are spread over this folder's files
/// by concern; the drawing itself is done by the functions of "drawing.h".
class CCorvixStyle : public styles::FlatStyle
{
    Q_OBJECT

public:
    /// A bundle with the folder ":/CorvixThemes/<themeName>/" can replace single images of the
    /// style sheet and add rules to it.
    explicit CCorvixStyle(QString themeName);

    /// Both are empty for no widget.
    static QString styleRoleOf(const QWidget* widget);
    static QString themeRoleOf(const QWidget* widget);

    /// Invalid for an unknown key.
    static QColor themeColor(int key);
    static QPixmap splashPixmap();
    /// Mirrored when the application runs from right to left.
    static QPixmap directedPixmap(const QPixmap& pixmap);

    const corvix::ThemePixmaps& pixmaps() const { return m_pixmaps; }
    const QHash<QString, QIcon>& buttonIcons() const { return m_buttonIcons; }
    /// The point size of normal text in the user's language.
    int textPointSize() const;

    void polish(QApplication* application) override;
    void polish(QWidget* widget) override;
    void polish(QPalette& palette) override;
    using FlatStyle::unpolish;
    void unpolish(QApplication* application) override;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap which, const QStyleOption* option,
                           const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QString assembleSheet() const;
    void substituteIcon(QAbstractButton& button) const;
    /// Nothing for a number that the base style answers.
    std::optional<QPixmap> themePixmap(StandardPixmap which, const QStyleOption* option) const;

    QString m_themeName;
    corvix::ThemePixmaps m_pixmaps;
    QHash<QString, QIcon> m_buttonIcons;
    QHash<QString, QString> m_aliasTexts;
    int m_fontSizeDelta = 0;
};
