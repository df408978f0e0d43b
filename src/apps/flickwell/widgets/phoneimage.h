#pragma once

#include <QLabel>

namespace flickwell {

/// The picture of the selected phone. While it is active, it takes dropped videos.
class CPhoneImage : public QLabel
{
    Q_OBJECT

public:
    explicit CPhoneImage(QWidget* parent = nullptr);

    void setPhonePixmap(const QPixmap& pixmap);
    void setPhoneDisabledPixmap(const QPixmap& pixmap);
    void setDefaultPixmap(const QPixmap& pixmap);
    void setDefaultDisabledPixmap(const QPixmap& pixmap);
    void setUseDefault(bool useDefault);
    /// Whether the default picture stands in for the phone's own.
    bool usesDefault() const { return m_useDefault; }
    void setInactive(bool inactive);
    bool isInactive() const { return m_inactive; }
    /// Whether rows of the list that is shown may be dropped.
    void setAcceptsSelection(bool accepts) { m_acceptsSelection = accepts; }

signals:
    void filesDropped(const QStringList& paths);
    void selectionDropped();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Pictures
    {
        QPixmap normal;
        QPixmap disabled;
    };

    void updateImage();

    Pictures m_phone;
    Pictures m_default;
    bool m_useDefault = true;
    bool m_inactive = true;
    bool m_acceptsSelection = false;
};

} // namespace flickwell
