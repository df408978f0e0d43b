#include "installer/controls/windowbase.h"

#include "installer/config/records.h"
#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/main/installerwnd.h"

#include "styleapi/fonts.h"

#include <QFontMetrics>

namespace installer {
namespace {

struct UiFonts
{
    QString face = QString::fromLatin1(styleapi::kTextFamily);
    QFont caption;
    QFont heading;
    QFont text;
    QFont small;
};

UiFonts& uiFonts()
{
    static UiFonts fonts = [] {
        UiFonts made;
        const FontRecord defaults;
        made.caption = MakeFont(made.face, defaults.sizeCaption, QFont::Normal);
        made.heading = MakeFont(made.face, defaults.sizeHeading, QFont::Bold);
        made.text = MakeFont(made.face, defaults.sizeText, QFont::Normal);
        made.small = MakeFont(made.face, defaults.sizeSmallText, QFont::Normal);
        return made;
    }();
    return fonts;
}

} // namespace

CWindowBase::CWindowBase(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    InstallAccessibleFactory();
    EnsureAccessible();
}

CWindowBase::~CWindowBase()
{
    if (m_accessible)
        m_accessible->Disconnect();
}

void CWindowBase::SetPosition(int x, int y)
{
    // A child of a window that runs right to left is placed as in a mirror.
    const QWidget* parent = parentWidget();
    if (parent && !isWindow() && parent->layoutDirection() == Qt::RightToLeft)
        x = parent->width() - x - width();
    move(x, y);
}

void CWindowBase::ApplyReadingDirection()
{
    setLayoutDirection(IsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

void CWindowBase::SetText(const QString& text)
{
    m_text = text;
    setWindowTitle(text);
    EnsureAccessible()->SetName(text);
}

bool CWindowBase::SetAccDescription(const QString& text)
{
    m_description = text;
    setAccessibleDescription(text);
    return true;
}

bool CWindowBase::SetAccDefaultAction(const QString&)
{
    // Qt's interfaces name their actions themselves.
    return true;
}

bool CWindowBase::SetAccValue(const QString& text)
{
    EnsureAccessible()->SetValue(text);
    return true;
}

bool CWindowBase::SetAccRole(int role)
{
    EnsureAccessible()->SetRole(role);
    return true;
}

bool CWindowBase::SetAccState(std::uint32_t state)
{
    EnsureAccessible()->SetStateBits(state);
    return true;
}

bool CWindowBase::Show()
{
    const bool was = isVisible();
    show();
    return was;
}

bool CWindowBase::Hide()
{
    const bool was = isVisible();
    hide();
    return was;
}

void CWindowBase::SetControlId(int id)
{
    m_controlId = id;
    setObjectName(QString::number(id));
}

bool CWindowBase::Command(int, int)
{
    return false;
}

void CWindowBase::PostCommand(int id, int notification)
{
    QMetaObject::invokeMethod(
        this, [this, id, notification] { Command(id, notification); }, Qt::QueuedConnection);
}

void CWindowBase::OnVScroll(int, int) {}

void CWindowBase::OnButtonFocus(CImageButton& button, bool focused)
{
    if (button.GetState() == kButtonDisabled)
        return;
    button.SetState(focused ? kButtonFocused : kButtonPrevious);
}

CAccessibleObject* CWindowBase::CreateAccessible(int capacity, int role)
{
    const QString name = m_accessible ? m_accessible->Name() : m_text;
    m_accessible = std::make_unique<CAccessibleObject>(this, capacity);
    m_accessible->SetName(name);
    m_accessible->SetRole(role);
    m_accessible->SetReportsFocus(true);
    return m_accessible.get();
}

CAccessibleObject* CWindowBase::EnsureAccessible()
{
    if (!m_accessible) {
        m_accessible = std::make_unique<CAccessibleObject>(this, 0);
        m_accessible->SetReportsFocus(true);
    }
    return m_accessible.get();
}

bool IsRightToLeft()
{
    return CInstallerWnd::IsRightToLeft();
}

QFont MakeFont(const QString& face, int height, int weight)
{
    QFont font(face.isEmpty() ? QString::fromLatin1(styleapi::kTextFamily) : face);
    font.setWeight(QFont::Weight(weight));
    // The record's heights are cells; Qt sizes the em, which is smaller.
    font.setPixelSize(std::max(1, height));
    const int cell = QFontMetrics(font).height();
    if (cell > height && cell > 0)
        font.setPixelSize(std::max(1, height * height / cell));
    return font;
}

void SetUiFonts(const FontRecord& record)
{
    UiFonts& fonts = uiFonts();
    if (!record.typefaceName.isEmpty())
        fonts.face = record.typefaceName;
    fonts.caption = MakeFont(fonts.face, record.sizeCaption, QFont::Normal);
    fonts.heading = MakeFont(fonts.face, record.sizeHeading, QFont::Bold);
    fonts.text = MakeFont(fonts.face, record.sizeText, QFont::Normal);
    fonts.small = MakeFont(fonts.face, record.sizeSmallText, QFont::Normal);
}

QString GetUiFaceName()
{
    return uiFonts().face;
}

const QFont& GetCaptionFont()
{
    return uiFonts().caption;
}

const QFont& GetHeadingFont()
{
    return uiFonts().heading;
}

const QFont& GetTextFont()
{
    return uiFonts().text;
}

const QFont& GetSmallFont()
{
    return uiFonts().small;
}

CInstallerMsi* GetInstallerMsi()
{
    return GetInstallerWnd() ? GetInstallerWnd()->GetMsi() : nullptr;
}

} // namespace installer
