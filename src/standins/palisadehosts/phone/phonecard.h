#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

class QLabel;

namespace phone {
struct Device;
}

namespace hosts {

/// The picture and name of a phone, or what to do when there is none.
class PhoneCard : public QWidget
{
    Q_OBJECT

public:
    PhoneCard();

    void showPhone(const phone::Device* device);

private:
    void showPicture(const QImage& picture);

    QLabel* m_picture;
    QLabel* m_name;
    QLabel* m_detail;
    QString m_serial;
    QFutureWatcher<QImage> m_pictureRead;
};

} // namespace hosts
