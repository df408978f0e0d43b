#include "harvane/statuspane/statuspane.h"

#include "harvane/base/util.h"
#include "harvane/statuspane/statustext.h"
#include "harvane/statuspane/vscrolllabel.h"
#include "harvane/webupdate/updatehandler.h"
#include "styleapi/qell.h"

#include <QTimer>

namespace harvane {

namespace {

constexpr int kTemporaryTextMs = 10000;
constexpr int kLineMargin = 20;
constexpr char kJustShowLink[] = "justshow";

bool s_rightToLeft = false;

bool languageContains(const char* code)
{
    return QellUtil::currentLanguage().contains(QLatin1String(code));
}

} // namespace

void Ui::QellStatusPaneClass::setupUi(QWidget* pane)
{
    if (pane->objectName().isEmpty())
        pane->setObjectName(u"QellStatusPaneClass"_qs);
    pane->resize(272, 80);
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(pane->sizePolicy().hasHeightForWidth());
    pane->setSizePolicy(policy);
    pane->setMinimumSize(210, 80);
    pane->setMaximumSize(16777215, 81);
    pane->setWindowTitle(u"QellStatusPane"_qs);
    pane->setProperty(qell::kThemeRole, u"statusPane"_qs);
    // A plain widget paints no background of the style sheet's without this.
    pane->setAttribute(Qt::WA_StyledBackground);

    statusText = new VScrollLabel(pane);
    statusText->setObjectName(u"statusText"_qs);
    statusText->setGeometry(10, 10, 252, 60);
    QSizePolicy labelPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    labelPolicy.setHeightForWidth(statusText->sizePolicy().hasHeightForWidth());
    statusText->setSizePolicy(labelPolicy);
    statusText->setMinimumSize(0, 60);
    statusText->setMaximumSize(16777215, 80);
    statusText->setTextFormat(Qt::RichText);
    statusText->setScaledContents(false);
    statusText->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    statusText->setWordWrap(true);
    statusText->setMargin(0);
    statusText->setIndent(0);
    statusText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                        | Qt::LinksAccessibleByKeyboard);
    statusText->setText(QellStatusPane::frameHead() + QellStatusPane::frameTail());
}

QellStatusPane::QellStatusPane(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    m_noticeText.clear();
    connect(statusText, &QLabel::linkActivated, this, &QellStatusPane::linkActivated);
    connect(statusText, &QLabel::linkHovered, this, &QellStatusPane::linkHovered);
    m_temporaryTimer = new QTimer(this);
    connect(m_temporaryTimer, &QTimer::timeout, this, &QellStatusPane::doTempo);
    s_rightToLeft = languageContains("heb") || languageContains("ara");
}

QString QellStatusPane::frameHead()
{
    return QStringLiteral("<html><head><style type=\"text/css\">a { color: rgb(72,72,72); "
                          "text-decoration: underline;  }</style><meta name=\"qrichtext\" "
                          "content=\"1\" /></head><body><p>");
}

QString QellStatusPane::frameTail()
{
    return QStringLiteral("</p></body></html>");
}

bool QellStatusPane::isRightToLeft()
{
    return s_rightToLeft;
}

QString QellStatusPane::formatText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return text;
    const int maxWidth = width() - kLineMargin;
    statusText->setMinimumWidth(maxWidth);
    statusText->resize(maxWidth, statusText->height());
    return formatStatusText(text, maxWidth, QFontMetrics(statusText->font()), s_rightToLeft);
}

void QellStatusPane::setStatusText(const QString& text, bool rich)
{
    m_permanentText = text;
    QString notice;
    if (!m_noticeText.isEmpty())
        notice = QLatin1String("#BR#") + formatText(m_noticeText);

    const QString head = frameHead();
    const QString tail = frameTail();
    auto joinNotice = [&notice](bool afterText, const char* lineBreak) {
        notice.replace(QLatin1String("#BR#"),
                       afterText ? QString::fromLatin1(lineBreak) : QString());
    };

    if (rich && !text.contains(head)) {
        joinNotice(!text.isEmpty(), "<br/>");
        m_displayText = head + formatText(text) + notice + tail;
    } else if (text.contains(head)) {
        QString body = text;
        body.remove(head);
        body.remove(tail);
        joinNotice(!body.isEmpty(), "<br/>");
        m_displayText = head + formatText(body) + notice + tail;
    } else {
        joinNotice(!text.isEmpty(), "\n");
        m_displayText = formatText(text) + notice;
    }
    statusText->setText(m_displayText);
}

void QellStatusPane::setWelcomeText(const QString& first, const QString& second)
{
    m_displayText = frameHead() + first + QLatin1String("<br/><br/>") + second + frameTail();
    m_permanentText = m_displayText;
    if (languageContains("rus") || languageContains("tha"))
        statusText->setText(m_displayText + QLatin1String("<br/><br/><br/>"));
    else
        statusText->setText(m_displayText);
}

void QellStatusPane::setUnsupportedText(const QString& text)
{
    m_displayText = frameHead() + text + frameTail();
    m_permanentText = m_displayText;
    statusText->setText(m_displayText);
}

void QellStatusPane::showTemporaryText(const QString& text)
{
    m_temporaryTimer->stop();
    QString shown = frameHead() + formatText(text) + frameTail();
    if (languageContains("kor"))
        shown += QLatin1String("<br/>");
    statusText->setText(shown);
    m_temporaryTimer->start(kTemporaryTextMs);
}

void QellStatusPane::linkActivated(const QString& link)
{
    if (link == QLatin1String(kJustShowLink)) {
        if (QellUpdateHandler* handler = QellUtil::updateHandler())
            handler->fakeAddOnClicked();
        return;
    }
    emit linkClicked(link);
}

void QellStatusPane::linkHovered(const QString&) {}

void QellStatusPane::doTempo()
{
    m_temporaryTimer->stop();
    statusText->setText(m_displayText);
}

void QellStatusPane::resizeEvent(QResizeEvent*)
{
    statusText->resize(size());
}

} // namespace harvane
