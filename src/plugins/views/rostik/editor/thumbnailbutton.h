#pragma once

#include <QPixmap>
#include <QPoint>
#include <QPushButton>

#include <memory>

class QMimeData;
class QTemporaryFile;

/// The button that shows a contact's picture. It takes pictures dropped on it and lets the user
/// drag its picture out as an image and as a PNG file.
class CThumbnailButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CThumbnailButton(QWidget* parent = nullptr);
    ~CThumbnailButton() override;

    QPixmap thumbnail() const { return m_picture; }
    /// True when the picture was taken. A null picture clears the button; with `ask`, the user
    /// confirms before a picture is replaced.
    bool setThumbnail(const QPixmap& picture, bool ask);
    void clearThumbnail();
    void setDeviceConnected(bool connected);
    /// The picture as image data and, when it could be written, as a temporary PNG file. The
    /// caller owns the result.
    QMimeData* createMimeData();
    void updateToolTip();
    /// The name of the temporary file, with "XXXXXX" where the unique part goes. It is reduced to
    /// one safe file name.
    void setDragFileTemplate(const QString& fileTemplate);

signals:
    void thumbnailChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPixmap m_picture;
    bool m_deviceConnected = false;
    bool m_dragAccepted = false;
    QPoint m_pressPosition;
    std::unique_ptr<QTemporaryFile> m_dragFile;
    QString m_dragFileTemplate = QStringLiteral("dummyXXXXXX.png");
};
