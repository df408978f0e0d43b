#include "rostik/model/list/contacttileform.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QSize kTileSize(200, 100);
constexpr QRect kFrameGeometry(6, 6, 194, 88);
constexpr QSize kImageSize(55, 66);

QLabel* newLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

/// Every line starts at the tile's leading edge, beside the picture. Left to the text's own
/// direction, a name in a right-to-left script would stand against the frame's far side, which
/// cuts its first letter.
Qt::Alignment leadingEdge(const QWidget& tile)
{
    const Qt::Alignment edge = tile.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    return edge | Qt::AlignAbsolute | Qt::AlignVCenter;
}

} // namespace

void ContactTileForm::setupUi(QWidget* tile)
{
    tile->setObjectName(u"ContactTile"_qs);
    tile->resize(kTileSize);
    tile->setFixedSize(kTileSize);
    tile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    frame = new QFrame(tile);
    frame->setObjectName(u"frame"_qs);
    frame->setGeometry(kFrameGeometry);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);

    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(u"horizontalLayout"_qs);
    const QMargins margins = horizontalLayout->contentsMargins();
    horizontalLayout->setContentsMargins(3, margins.top(), 0, margins.bottom());

    labelImage = newLabel(frame, "labelImage");
    labelImage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    labelImage->setMinimumSize(kImageSize);
    labelImage->setMaximumSize(kImageSize);
    labelImage->setScaledContents(false);
    labelImage->setPixmap(QPixmap(u":/ContactEditor/Resources/zq11793.png"_qs));
    horizontalLayout->addWidget(labelImage);

    verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(u"verticalLayout"_qs);
    labelName = newLabel(frame, "labelName");
    QFont bold = labelName->font();
    bold.setBold(true);
    labelName->setFont(bold);
    labelMobile = newLabel(frame, "labelMobile");
    labelPhone = newLabel(frame, "labelPhone");
    labelEmail = newLabel(frame, "labelEmail");
    for (QLabel* label : {labelName, labelMobile, labelPhone, labelEmail}) {
        label->setAlignment(leadingEdge(*tile));
        verticalLayout->addWidget(label);
    }
    horizontalLayout->addLayout(verticalLayout);
}
