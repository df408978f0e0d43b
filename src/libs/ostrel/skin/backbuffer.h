#pragma once

#include "platform/export.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QPainter;

namespace ostrel {

class CZeltGraphics;

/// The name of the dynamic property that publishes a widget's back buffer.
inline constexpr char kBackBufferProperty[] = "PROP_BACKBUFFER";

/// What owns a back buffer and draws its picture.
class KAVREL_EXPORT CZeltBackBufferClient
{
public:
    virtual ~CZeltBackBufferClient() = default;
    virtual QWidget* GetHWND() const = 0;
    virtual void Draw(CZeltGraphics* graphics, int width, int height) = 0;
};

/// A widget's picture, drawn once and then copied: by its paints, and by its skinned children,
/// which take the part under themselves as their background.
class KAVREL_EXPORT CZeltBackBuffer
{
public:
    explicit CZeltBackBuffer(CZeltBackBufferClient* client)
        : m_client(client)
    {}
    virtual ~CZeltBackBuffer();

    /// The widget whose buffer lies behind this one, in place of the nearest ancestor's.
    void SetBackground(QWidget* window) { m_background = window; }
    /// A client that places its pieces from the right itself keeps its drawing as it is in a
    /// right-to-left widget; every other client draws its left-to-right self, mirrored there.
    void SetKeepsOrientation(bool keeps) { m_keepsOrientation = keeps; }
    /// Whether the client's drawing is mirrored, so that a point of the widget lies at the
    /// mirrored point of the drawing.
    bool DrawsMirrored() const;
    const QImage& buffer() const { return m_buffer; }

    virtual void CreateBackBuffer(int width, int height);
    virtual void DeleteBackBuffer();
    virtual void DrawBackBuffer(QPainter& painter, const QRect& client, const QRect& paint);
    virtual void DrawBackBufferPart(QPainter& painter, const QRect& client, const QRect& source,
                                    const QRect& destination);
    /// Paints what lies behind the client's widget: a buffer of the background window or of
    /// the nearest ancestor that has one, else the palette's window colour.
    virtual void DrawParentBackBuffer(QPainter& painter, const QRect& rectangle);

    /// The buffer published by a widget, or a null image.
    static QImage publishedBuffer(const QWidget* widget);

private:
    CZeltBackBufferClient* m_client;
    QImage m_buffer;
    QPointer<QWidget> m_background;
    bool m_keepsOrientation = false;
};

} // namespace ostrel
