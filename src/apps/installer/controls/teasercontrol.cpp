#include "installer/controls/teasercontrol.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/look.h"
#include "installer/controls/skinimage.h"
#include "installer/main/installerwnd.h"
#include "installer/resources/installerresources.h"

#include "ostrel/imaging/bitmaputil.h"

#include <QPainter>
#include <QTimerEvent>

namespace installer {
namespace {

const QRect kTextRect(QPoint(216, 370), QPoint(549, 426));

} // namespace

CTeaserControl::CTeaserControl(CWindowBase* owner)
    : CWindowBase(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("teasercontrol"));
    LoadTeasers();
    if (!m_present)
        return;
    QSize size;
    if (!m_entries.empty() && GetInstallerConfig()) {
        TeaserRecord first;
        GetInstallerConfig()->GetTeaser(0, first);
        size = SkinImage(first.graphicId).size();
    }
    resize(size);
    show();
}

CTeaserControl::~CTeaserControl()
{
    if (m_timer != 0)
        killTimer(m_timer);
}

void CTeaserControl::LoadTeasers()
{
    CInstallerConfig* config = GetInstallerConfig();
    if (!config || config->GetTeaserCount() == 0)
        return;
    m_present = true;
    m_showType = config->GetTeaserShowType() == kRecurring ? kRecurring : kShowOnce;
    if (m_showType == kRecurring) {
        m_period = config->GetTeaserRecurringPeriod();
        if (m_period <= 0)
            m_showType = kShowOnce;
    }
    m_background = SkinImage(729);
    CInstallerResources* resources = GetInstallerResources();
    const int language = GetInstallerWnd() ? GetInstallerWnd()->GetLanguage() : 0;
    for (std::uint32_t index = 0; index < config->GetTeaserCount(); ++index) {
        TeaserRecord record;
        config->GetTeaser(index, record);
        Entry entry;
        entry.picture = SkinImage(IsRightToLeft() ? record.graphicIdRtl : record.graphicId);
        entry.text = record.textId;
        entry.colour = ostrel::colorFromColorRef(record.fontColor);
        FontRecord font;
        if (config->FindFont(font, record.fontNumber, language, false)) {
            entry.faceName = font.typefaceName;
            entry.textHeight = font.sizeTeaserText;
            if (resources)
                resources->InstallFont(font.fileName, font.typefaceName);
        }
        m_entries.push_back(std::move(entry));
    }
}

void CTeaserControl::StartRotation(int seconds)
{
    if (m_timer != 0)
        killTimer(m_timer);
    m_timer = startTimer(seconds * 1000);
    m_rotating = true;
}

void CTeaserControl::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer || !m_rotating || m_entries.empty())
        return;
    m_current = m_current + 1 < m_entries.size() ? m_current + 1 : 0;
    if (m_owner)
        m_owner->update(m_teaserRect);
    update();
}

void CTeaserControl::Paint(QPainter& painter)
{
    if (m_entries.empty())
        return;
    const Entry& entry = m_entries[m_current];
    // A teaser without a picture shows the page's own picture in its place, and no text.
    if (entry.picture.isNull()) {
        if (!m_background.isNull())
            painter.drawImage(m_teaserRect.topLeft(), m_background, m_teaserRect);
        return;
    }
    painter.drawImage(m_teaserRect.topLeft(), entry.picture,
                      QRect(QPoint(0, 0), m_teaserRect.size()));
    if (!GetInstallerResources())
        return;
    painter.save();
    // A height of 0 asks for the face's usual size, as the text font has it.
    painter.setFont(entry.textHeight > 0 ? MakeFont(entry.faceName, entry.textHeight, QFont::Normal)
                                         : GetTextFont());
    painter.setPen(entry.colour);
    painter.drawText(kTextRect, int(Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop),
                     LanguageText(entry.text));
    painter.restore();
}

void CTeaserControl::paintEvent(QPaintEvent*)
{
    // The page paints the teaser as part of its own painting.
}

} // namespace installer
