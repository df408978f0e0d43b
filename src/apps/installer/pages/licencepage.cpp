#include "installer/pages/licencepage.h"

#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/look.h"
#include "installer/controls/richedit.h"
#include "installer/main/installerwnd.h"

#include "platform/outwardactions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

namespace installer {
namespace {

enum LicenceId : int {
    kAcceptId = 104,
    kDeclineId = 105,
    kLicenceBoxId = 108,
};
enum LicenceText : int {
    kHeading = 20178,
    kFirst = 20177,
    kSecond = 20179,
    kAcceptLabel = 20175,
    kDeclineLabel = 20176,
    kLinkTarget = 20310,
};

} // namespace

CLicencePage::CLicencePage()
    : CInstallerPage(PageKind::Licence, QStringLiteral("LicencePage"))
{}

CLicencePage::~CLicencePage() = default;

void CLicencePage::CreateControls()
{
    const QString title = PackageTitle();
    m_spoken = QStringLiteral("%1. Step 2 of 6.").arg(LanguageText(kHeading, title));
    m_spoken = QStringLiteral("%1. %2").arg(m_spoken, LanguageText(kFirst, title));
    m_spoken = QStringLiteral("%1. %2").arg(m_spoken, LanguageText(kSecond, title));
    m_licenceBox = std::make_unique<CInstallerRichEdit>(
        this, QRect(40, 170, width() - 80, height() - 120 - 170), kLicenceBoxId);
    m_licenceBox->SetLinkHandler([this](const QString& link) { OpenLink(link); });
    m_accept = std::make_unique<CInstallerRadioButton>(this, kAcceptId);
    m_decline = std::make_unique<CInstallerRadioButton>(this, kDeclineId);
}

void CLicencePage::CreateAccessibility()
{
    AddAccessibleText(m_spoken);
    for (QWidget* window :
         {static_cast<QWidget*>(m_licenceBox.get()), static_cast<QWidget*>(m_accept.get()),
          static_cast<QWidget*>(m_decline.get())})
        GetAccessibleObject()->AddChildWindow(window);
}

void CLicencePage::CreatePage(CInstallerWnd* owner, int mode)
{
    CInstallerPage::CreatePage(owner, mode);
    SetHeading(LanguageText(kHeading, PackageTitle()));
    NextButton()->SetState(kButtonDisabled);
    Layout();
    const int left = 81;
    const int top = height() - 110;
    m_accept->SetText(LanguageText(kAcceptLabel));
    m_accept->SetPosition(left, top);
    m_acceptLabel = QRect(QPoint(left + m_accept->width() + 3, top),
                          QPoint(width() - 38, top + m_accept->height() - 1));
    const int declineTop = m_acceptLabel.bottom() + 1 + 8;
    m_decline->SetText(LanguageText(kDeclineLabel));
    m_decline->Check();
    m_decline->SetPosition(left, declineTop);
    m_declineLabel = QRect(QPoint(left + m_decline->width() + 3, declineTop),
                           QPoint(width() - 38, declineTop + m_decline->height() - 1));
    Decline();
    // The licence box comes first in the tab order, then the choice, then the buttons.
    setTabOrder(m_licenceBox.get(), m_accept.get());
    setTabOrder(m_accept.get(), m_decline.get());
}

void CLicencePage::Accept()
{
    m_accept->Check();
    m_decline->Uncheck();
    NextButton()->SetState(kButtonHighlighted);
}

void CLicencePage::Decline()
{
    m_accept->Uncheck();
    m_decline->Check();
    NextButton()->SetState(kButtonDisabled);
}

void CLicencePage::ShowPage(QPoint position)
{
    QString path;
    QString format;
    if (Owner() && Owner()->GetEulaPath(path, format))
        m_licenceBox->LoadFile(path,
                               format.compare(QLatin1String(".rtf"), Qt::CaseInsensitive) == 0);
    else
        m_licenceBox->LoadFile(QString(), false);
    CInstallerPage::ShowPage(position);
    if (IsHidden())
        return;
    BackButton()->SetState(kButtonNormal);
    if (m_decline->IsChecked()) {
        m_decline->setFocus(Qt::OtherFocusReason);
        NextButton()->SetState(kButtonDisabled);
    } else {
        m_accept->setFocus(Qt::OtherFocusReason);
        NextButton()->SetState(kButtonHighlighted);
    }
}

void CLicencePage::SetDefaultFocus()
{
    CInstallerRadioButton* chosen = m_decline->IsChecked() ? m_decline.get() : m_accept.get();
    chosen->setEnabled(true);
    chosen->setFocus(Qt::OtherFocusReason);
}

void CLicencePage::OnButtonFocus(CImageButton& button, bool focused)
{
    // The radio button that has the focus is always the chosen one.
    if (&button == m_accept.get() || &button == m_decline.get()) {
        if (focused && &button == m_accept.get())
            Accept();
        else if (focused)
            Decline();
        update(m_acceptLabel.united(m_declineLabel).adjusted(-3, -3, 3, 3));
        return;
    }
    CInstallerPage::OnButtonFocus(button, focused);
}

bool CLicencePage::OnCommand(int id)
{
    if (id == kCommandEnter && (m_accept->hasFocus() || m_decline->hasFocus()))
        id = m_accept->hasFocus() ? kAcceptId : kDeclineId;
    if (id == kAcceptId) {
        Accept();
        return true;
    }
    if (id == kDeclineId) {
        Decline();
        return true;
    }
    return CInstallerPage::OnCommand(id);
}

void CLicencePage::keyPressEvent(QKeyEvent* event)
{
    // The arrows move within the group of the two choices.
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
                       || event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (arrow && !(event->modifiers() & Qt::AltModifier)
        && (m_accept->hasFocus() || m_decline->hasFocus())) {
        (m_accept->hasFocus() ? m_decline : m_accept)->setFocus(Qt::TabFocusReason);
        return;
    }
    CInstallerPage::keyPressEvent(event);
}

void CLicencePage::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (Visual(this, m_acceptLabel).contains(point)) {
        Accept();
        m_accept->setFocus(Qt::MouseFocusReason);
        return;
    }
    if (Visual(this, m_declineLabel).contains(point)) {
        Decline();
        m_decline->setFocus(Qt::MouseFocusReason);
        return;
    }
    CInstallerPage::mousePressEvent(event);
}

void CLicencePage::OpenLink(const QString& link)
{
    const QString target = LanguageText(kLinkTarget);
    platform::outwardActions().open(QUrl(target.isEmpty() ? link : target));
}

void CLicencePage::Paint(QPainter& painter)
{
    const QString title = PackageTitle();
    const int right = width() - 76;
    const QRect first =
        DrawParagraph(painter, this, 38, 90, right, LanguageText(kFirst, title), GetHeadingFont());
    DrawParagraph(painter, this, 38, first.bottom() + 1 + 17, right, LanguageText(kSecond, title),
                  GetTextFont(), first.bottom() + 1 + 57);
    DrawLine(painter, this, m_acceptLabel, LanguageText(kAcceptLabel), GetTextFont());
    DrawLine(painter, this, m_declineLabel, LanguageText(kDeclineLabel), GetTextFont());
    painter.setBrush(Qt::NoBrush);
    if (m_accept->hasFocus())
        painter.drawRect(Visual(this, m_acceptLabel).adjusted(-2, -2, 2, 2));
    else if (m_decline->hasFocus())
        painter.drawRect(Visual(this, m_declineLabel).adjusted(-2, -2, 2, 2));
}

} // namespace installer
