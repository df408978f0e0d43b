/*
 * Shows a phone's picture and name, or a hint when there is no phone. The texts change at once,
 * while the picture is read on another thread and the default one stands in its place until then.
 * The serial of the shown phone decides whether a new reading is needed and whether a finished one
 * still counts.
 */
#include "palisadehosts/phone/phonecard.h"

#include "corbane/shell/icoreader.h"
#include "phone/devicemanager.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrentRun>

namespace hosts {
namespace {

constexpr QSize kPictureSize(128, 128);
constexpr int kTextWidth = 138;
constexpr int kLineSpacing = 3;

QLabel* createLabel(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

/// The last image of the phone's icon, which is its large picture; null when it has none.
QImage readPicture(const QString& serial)
{
    // Runs on a worker thread, so it opens a manager of its own and touches no widget. With no
    // images the index is -1, for which value gives a null image.
    QVector<QImage> images;
    if (const auto manager = phone::DeviceManager::open())
        CIcoReader::ConvertIcoToImages(manager->icon(serial, u"DEV"_qs).valueOr({}), images);
    return images.value(images.size() - 1);
}

} // namespace

PhoneCard::PhoneCard()
    : m_picture(createLabel("phonePicture"))
    , m_name(createLabel("phoneName"))
    , m_detail(createLabel("phoneDetail"))
{
    // Keeps the size of the picture from setting the size of the card.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_name->setStyleSheet(u"font-weight: bold"_qs);
    m_detail->setStyleSheet(u"color: #606060"_qs);
    m_detail->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(kLineSpacing);
    column->addWidget(m_picture, 1);
    column->addWidget(m_name);
    column->addWidget(m_detail);

    connect(&m_pictureRead, &QFutureWatcherBase::finished, this, [this] {
        // The phone may have gone while its picture was being read.
        if (!m_serial.isEmpty())
            showPicture(m_pictureRead.result());
    });
    showPicture({});
}

void PhoneCard::showPhone(const phone::Device* device)
{
    const QString name = device ? device->friendlyName : tr("No phone connected");
    // Applies the bold style first, so that the text is measured in the font it is drawn with.
    m_name->ensurePolished();
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, kTextWidth));
    if (device) {
        // Avoids naming the model twice: "My X10" with model "X10" shows "Connected" below it.
        m_detail->setText(name.contains(device->model) ? tr("Connected") : device->model);
    } else {
        m_detail->setText(tr("Connect your phone with a cable or Bluetooth to see its messages, "
                             "contacts and calendar."));
    }

    const QString serial = device ? device->serial : QString();
    // The texts above are renewed on each call, but the same serial keeps its picture.
    if (std::exchange(m_serial, serial) == serial)
        return;
    showPicture({});
    if (device)
        m_pictureRead.setFuture(QtConcurrent::run(readPicture, serial));
}

void PhoneCard::showPicture(const QImage& picture)
{
    QPixmap shown =
        picture.isNull() ? QPixmap(u":/PhoneHost/no-phone.png"_qs) : QPixmap::fromImage(picture);
    // Only shrinks: 256 by 128 becomes 128 by 64, while 48 by 48 stays as it is.
    if (shown.size().boundedTo(kPictureSize) != shown.size())
        shown = shown.scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_picture->setPixmap(shown);
}

} // namespace hosts
