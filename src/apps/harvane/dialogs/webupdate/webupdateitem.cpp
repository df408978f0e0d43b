#include "harvane/dialogs/webupdate/webupdateitem.h"

#include "harvane/base/texts.h"
#include "harvane/dialogs/frame/weblink.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStyleOption>

namespace harvane {

QellWebUpdateItem::QellWebUpdateItem(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    // The list keeps one item checked; a button alone in its item could never be cleared.
    labelRadio->setAutoExclusive(false);
    bulletPrefix = u"<img src=\":/green_square.png\" width=\"5\" height=\"5\"/>"_qs;
    iconLabel->hide();
    learnMoreLabel->hide();
    descriptionLabel->hide();
    connect(labelRadio, &QRadioButton::released, this, &QellWebUpdateItem::checked);
    connect(learnMoreLabel, &QLabel::linkActivated, this, &QellWebUpdateItem::linkClicked);
    updateDescription();
}

QellWebUpdateItem::~QellWebUpdateItem() = default;

void QellWebUpdateItem::setTitle(const QString& text)
{
    labelRadio->setText(text);
}

void QellWebUpdateItem::setSize(const QString& text)
{
    sizeLabel->setText(text);
}

void QellWebUpdateItem::setDescription(const QString& text)
{
    description = text;
    updateDescription();
}

void QellWebUpdateItem::addBullet(const QString& text)
{
    bullets.append(text);
    updateDescription();
}

void QellWebUpdateItem::setLearnMoreLink(const QString& url)
{
    if (url.isEmpty()) {
        learnMoreLabel->hide();
        return;
    }
    learnMoreLabel->show();
    learnMoreLabel->setText(u"<a href=\"%1\">%2</a>"_qs.arg(url.toHtmlEscaped(), textLearnMore()));
}

void QellWebUpdateItem::setIcon(const QString& path)
{
    iconLabel->setText(QString());
    if (path.isEmpty()) {
        iconLabel->hide();
        return;
    }
    iconLabel->show();
    iconLabel->setPixmap(QPixmap(path));
}

void QellWebUpdateItem::updateDescription()
{
    QString text = description;
    if (!bullets.isEmpty()) {
        text = u"<dl style=\"margin-left: 3em;\"/>"_qs + description;
        for (const QString& bullet : bullets)
            text += u"<dt><table><tr><td valign=\"middle\">"_qs + bulletPrefix
                    + u"</td><td valign=\"middle\">"_qs + bullet + u"</td></tr></table></dt>"_qs;
        text += u"</dl>"_qs;
    }
    descriptionLabel->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        descriptionLabel->setText(text);
}

void QellWebUpdateItem::checked()
{
    if (selectable) {
        labelRadio->setChecked(true);
        checkedState = true;
        emit Sig_itemChecked(this);
        return;
    }
    if (checkedState)
        labelRadio->setChecked(true);
    else if (labelRadio->isChecked())
        labelRadio->setChecked(false);
}

void QellWebUpdateItem::linkClicked(const QString& link)
{
    openWebLink(link);
}

void QellWebUpdateItem::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace harvane
