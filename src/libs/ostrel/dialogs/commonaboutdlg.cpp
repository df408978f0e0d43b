/*
 * Runs a modal about box whose texts and pictures are painted onto the frame, with the close
 * button as its own control. The constructor loads the shared strings, pictures and fonts,
 * SetAboutBoxParams adds the part of one program, and DoModal builds the dialog from a template
 * and runs it. While it runs, an event filter turns Escape, close requests and command messages
 * into OnCommand and the frame's paint message into OnCustomPaint. SetAboutBoxParams has to come
 * before DoModal, which otherwise returns -1.
 */
#include "ostrel/dialogs/commonaboutdlg.h"

#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/skin/skinmessages.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

#include "platform/messages/messageevent.h"
#include "platform/resources/resourcemodule.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace ostrel {

namespace {

constexpr std::uint32_t kTemplate = 108;
constexpr std::uint32_t kProductString = 95;
constexpr std::uint32_t kLegalStrings[] = {6000, 6001};
constexpr std::uint32_t kCloseString = 6002;
constexpr std::uint32_t kUpperPicture = 35000;
constexpr std::uint32_t kLowerPicture = 35001;
constexpr std::uint32_t kCloseIcon = 34007;
constexpr std::uint32_t kCloseDisabledIcon = 34008;
constexpr int kCloseId = 1;
constexpr int kCancelId = 2;
constexpr int kCloseSize = 50;
constexpr std::uint32_t kCloseButtonStyle = 0x56000000;
constexpr std::uint32_t kNoParentNotify = 0x4;
constexpr int kMaxLine = 260;
constexpr QRgb kBottomLineColour = qRgb(0xA0, 0xA1, 0xA1);

// The comparison ignores case, so "CHI-TC" counts as well; an empty code does not match.
bool isChineseLanguage(const QString& language)
{
    for (const char* code : {"chi-tc", "chi-hk", "chi-sc"})
        if (language.compare(QLatin1String(code), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

/// What the box holds: its frame, pictures, close button and the dialog while it runs.
struct CCommonAboutDlg::Parts
{
    // The frame is given this skin's address. Members are destroyed in reverse order, so the skin
    // must stay declared before the frame to outlive it.
    CZeltWindowBackgroundSkin frameSkin;
    CZeltWindowBackgroundCtrl frame;
    std::unique_ptr<CZeltCommonButtonCtrl> closeButton;
    CZeltBitmap upperPicture;
    CZeltBitmap lowerPicture;
    std::unique_ptr<CZeltBitmap> applicationPicture;
    std::unique_ptr<QDialog> dialog;
    std::unique_ptr<Filter> filter;
};

/// The box's window procedure: commands, keys and the frame's paint.
class CCommonAboutDlg::Filter : public QObject
{
public:
    explicit Filter(CCommonAboutDlg& box)
        : m_box(box)
    {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return m_box.OnCommand(kCancelId) != 0;
        if (event->type() == QEvent::Close) {
            // The close event is refused and goes through OnCommand instead, so that the caption's
            // close ends the dialog with done(2), just as Escape does.
            event->ignore();
            return m_box.OnCommand(kCancelId) != 0;
        }
        if (event->type() != platform::MessageEvent::eventType())
            return false;
        auto* message = static_cast<platform::MessageEvent*>(event);
        // The id is in the low 16 bits of wParam: 0x00030001 gives command 1, the upper half being
        // dropped.
        if (message->message() == WM_COMMAND)
            return m_box.OnCommand(int(message->wParam() & 0xFFFF)) != 0;
        if (message->message() == WM_SKIN_POSTPAINT) {
            // wParam carries the address of the painter to draw with. A null one draws nothing,
            // but the message still counts as handled.
            if (auto* painter = reinterpret_cast<QPainter*>(message->wParam()))
                m_box.OnCustomPaint(*painter);
            return true;
        }
        return false;
    }

private:
    // The box owns the filter through Parts, so this reference stays valid for the filter's whole
    // life.
    CCommonAboutDlg& m_box;
};

CCommonAboutDlg::CCommonAboutDlg()
    : m_parts(std::make_unique<Parts>())
{
    m_parts->frameSkin.Load();
    LoadGlobalResources();
    CreateFonts();
}

CCommonAboutDlg::~CCommonAboutDlg()
{
    // The button control goes before the dialog that is its widget's parent, and the skin is
    // unloaded last.
    m_parts->closeButton.reset();
    m_parts->dialog.reset();
    FreeApplicationResources();
    FreeGlobalResources();
    m_parts->frameSkin.Unload();
}

QString CCommonAboutDlg::LoadStringEx(ModuleHandle library, std::uint32_t id)
{
    return library ? library->string(id).value_or(QString()) : QString();
}

QDialog* CCommonAboutDlg::Dialog() const
{
    return m_parts->dialog.get();
}

void CCommonAboutDlg::LoadGlobalResources()
{
    // Each item is loaded only while it is still empty, so a repeated call keeps what is there.
    // FreeGlobalResources empties them all, after which a call would load them again.
    if (m_versionLine.isEmpty()) {
        // The first three characters of the product string are left out: "abcName" would give
        // "Name".
        const QString product = Ostrel_LoadString(kProductString).mid(3);
        m_versionLine = (GetUIManufacturerName() + u' ' + product + u' '
                         + ReadSuiteBuildNumber().value_or(QString()))
                            .left(kMaxLine);
    }
    if (m_legalText.isEmpty())
        m_legalText =
            Ostrel_LoadString(kLegalStrings[0]) + u' ' + Ostrel_LoadString(kLegalStrings[1]);

    const ModuleHandle theme = CResHandler::instance().GetThemeInstance();
    if (m_parts->upperPicture.GetPrimary().isNull())
        m_parts->upperPicture.LoadFromRes(theme, kUpperPicture);
    // The lower picture is drawn as stored, also right to left.
    if (m_parts->lowerPicture.GetPrimary().isNull())
        m_parts->lowerPicture.LoadStored(theme, kLowerPicture);
}

void CCommonAboutDlg::FreeGlobalResources()
{
    m_versionLine.clear();
    m_legalText.clear();
    for (CZeltBitmap* picture : {&m_parts->upperPicture, &m_parts->lowerPicture}) {
        picture->Detach();
        picture->DetachMask();
    }
}

void CCommonAboutDlg::CreateFonts()
{
    loadPrivateFontsOnce();
    const QString language = CResHandler::instance().GetLanguageCode();
    // The version line is 20 high without a language code, 14 for the three Chinese codes and 12
    // for other languages. The bottom line is drawn in the same font.
    const int versionHeight = language.isEmpty() ? 20 : isChineseLanguage(language) ? 14 : 12;
    m_titleFont = suiteFont(20, 400);
    m_versionFont = suiteFont(versionHeight, 400);
    m_legalFont = suiteFont(15, 400);
}

void CCommonAboutDlg::FreeApplicationResources()
{
    m_parts->applicationPicture.reset();
    m_caption.clear();
    m_title.clear();
    m_bottomLine.clear();
}

void CCommonAboutDlg::SetAboutBoxParams(const tagABOUTBOXPARAMS* params)
{
    // A null argument leaves the earlier parameters in force.
    if (!params)
        return;
    FreeApplicationResources();
    m_imageLibrary = params->hImageInstance;
    m_appInstance = params->hAppInstance;
    m_parent = params->hParent;
    m_captionIconId = params->nCaptionIconBitmapId;
    m_parts->applicationPicture = std::make_unique<CZeltBitmap>();
    m_parts->applicationPicture->LoadFromRes(m_imageLibrary, params->nAppBitmapId);
    // A null library or an unknown id yields an empty string, so the line is simply drawn blank.
    m_caption = LoadStringEx(params->hStringInstance, params->nCaptionStringId);
    m_title = LoadStringEx(params->hStringInstance, params->nTitleStringId);
    m_bottomLine = LoadStringEx(params->hStringInstance, params->nBottomLineStringId);
    m_paramsSet = true;
}

std::intptr_t CCommonAboutDlg::DoModal()
{
    // The cast also fails for a plain QCoreApplication, which cannot show widgets.
    if (!m_paramsSet || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return -1;
    const ModuleHandle language = CResHandler::instance().GetLanguageInstance();
    const platform::DialogTemplate* layout = CRTLHelper::FlipDialog(
        language, kTemplate, CRTLHelper::IsRTL(CResHandler::instance().GetLanguageCode()));
    if (!layout)
        return -1;
    m_parts->dialog = buildDialog(*layout, m_parent);
    m_parts->filter = std::make_unique<Filter>(*this);
    // The filter is in place before OnInitDialog, so events sent to the dialog during its setup
    // already pass through it.
    m_parts->dialog->installEventFilter(m_parts->filter.get());
    OnInitDialog();
    const int result = m_parts->dialog->exec();
    // Filter and frame are taken off while the dialog still exists; only then is it deleted.
    // Dialog() returns null again from here on, and DoModal can build a new dialog on the next
    // call.
    m_parts->dialog->removeEventFilter(m_parts->filter.get());
    m_parts->frame.UnsubclassWindow(true);
    m_parts->dialog.reset();
    return result;
}

// Needs the dialog that DoModal has just built. The size is fixed first, because the button's
// place and the centring are both worked out from it.
int CCommonAboutDlg::OnInitDialog()
{
    QDialog* dialog = m_parts->dialog.get();
    dialog->setWindowTitle(m_caption);
    dialog->setFixedSize(kWidth, kHeight);

    m_parts->frame.SetSkin(&m_parts->frameSkin);
    const CAPTIONAPPICONDATA icon{m_appInstance, m_imageLibrary, m_captionIconId};
    std::uint32_t flags =
        CZeltWindowBackgroundCtrl::CAPTION_CLOSE | CZeltWindowBackgroundCtrl::CAPTION_ISDIALOG;
    if (m_captionIconId != 0)
        flags |= CZeltWindowBackgroundCtrl::CAPTION_APPICON;
    m_parts->frame.SubclassWindow(dialog, dialog, m_captionIconId ? &icon : nullptr, flags);

    // The theme module is made the skin library's current one while the button is created and
    // given its icon, then the previous one is put back. An early return added in between would
    // have to restore it too.
    const ModuleHandle previous = CZeltLib::m_hInstRes;
    CZeltLib::m_hInstRes = CResHandler::instance().GetThemeInstance();
    m_parts->closeButton = std::make_unique<CZeltCommonButtonCtrl>();
    const QRect area = dialog->rect();
    // QRect::right() and bottom() are inclusive, hence the + 1. In the 537 by 380 dialog the
    // square starts at 537 - 50 - 15 = 472 and 380 - 50 = 330, flush with the bottom edge.
    const QRect closeRect(area.right() + 1 - kCloseSize - 15, area.bottom() + 1 - kCloseSize,
                          kCloseSize, kCloseSize);
    if (QWidget* button = m_parts->closeButton->Create(
            dialog, closeRect, kCloseId, kCloseButtonStyle, kNoParentNotify, kCommonButtonMedium)) {
        const QString caption = Ostrel_LoadString(kCloseString);
        m_parts->closeButton->SetTooltip(caption);
        button->setWindowTitle(caption);
        button->setAccessibleName(caption);
        m_parts->closeButton->SetButtonIcon(kCloseIcon, kCloseDisabledIcon, 0);
        // The button takes the size of its skin; it sits in the middle of its square.
        button->move(closeRect.center() - button->rect().center());
        button->show();
        button->setFocus();
    }
    CZeltLib::m_hInstRes = previous;
    CenterAboutBox();
    return 1;
}

// Returns 0 for an id other than 1 or 2, which lets the filter pass the event on. For those two,
// done makes exec return the id, and that becomes the result of DoModal.
int CCommonAboutDlg::OnCommand(int id)
{
    if (id != kCloseId && id != kCancelId)
        return 0;
    m_parts->closeButton.reset();
    if (m_parts->dialog)
        m_parts->dialog->done(id);
    return 1;
}

int CCommonAboutDlg::OnCustomPaint(QPainter& target)
{
    const QRect client = m_parts->dialog->rect();
    const int bottom = client.bottom() + 1;
    // The pictures blend over the frame's own picture, so they are drawn on a copy of it.
    QImage canvas = m_parts->frame.GetBackBuffer().copy();
    // Nothing is painted unless the back buffer has exactly the dialog's size, as the positions
    // below are counted from the dialog's edges.
    if (canvas.size() != client.size())
        return 0;
    QPainter painter(&canvas);
    CZeltGraphics graphics(painter);
    graphics.DrawImage(&m_parts->upperPicture, 1, 30);
    // The lower picture hangs from the bottom edge: at a height of 380 its top is at 357.
    graphics.DrawImage(&m_parts->lowerPicture, 23, bottom - 23);
    if (m_parts->applicationPicture)
        graphics.DrawImage(m_parts->applicationPicture.get(), 40, 70);

    painter.save();
    const QFontMetrics title(m_titleFont);
    painter.setPen(Qt::white);
    painter.setFont(m_titleFont);
    // drawText with a point takes the baseline, so the ascent is added to put the top of the title
    // at 70. An ascent of 18 gives a baseline of 88, and the version line begins one title height
    // below 70.
    painter.drawText(QPoint(90, 70 + title.ascent()), m_title);
    const QFontMetrics version(m_versionFont);
    painter.setFont(m_versionFont);
    painter.drawText(QPoint(90, 70 + title.height() + version.ascent()), m_versionLine);
    painter.setPen(QColor(kBottomLineColour));
    painter.drawText(QPoint(23, bottom - 43 + version.ascent()), m_bottomLine);
    painter.setPen(Qt::black);
    painter.setFont(m_legalFont);
    // In the 537 by 380 box the legal text wraps between x 35 and 506 and y 200 and 310.
    // AlignLeading lets it start from the right in a right-to-left layout.
    painter.drawText(QRect(QPoint(client.left() + 35, client.top() + 200),
                           QPoint(client.right() - 30, bottom - 70)),
                     Qt::TextWordWrap | Qt::AlignLeading | Qt::AlignTop, m_legalText);
    painter.restore();
    painter.end();
    target.drawImage(QPoint(0, 0), canvas);
    return 1;
}

QPoint CCommonAboutDlg::CenteredPosition(QSize box, const QWidget* parent)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a usable parent the box is centred on the desktop spanning all monitors, or on 1024
    // by 768 if there is no screen. There a box of 537 by 380 lands at 243, 194.
    QRect reference = primary ? primary->virtualGeometry() : QRect(0, 0, 1024, 768);
    if (parent && !parent->isMinimized() && parent->isVisible())
        reference = parent->window()->frameGeometry();
    const QPoint position(reference.left() + (reference.width() - box.width()) / 2,
                          reference.top() + (reference.height() - box.height()) / 2);
    return ClipToMonitor(QRect(position, box));
}

QPoint CCommonAboutDlg::ClipToMonitor(const QRect& box)
{
    // screenAt returns null when the centre of the box lies on no screen, for example in a gap
    // between monitors; the primary screen is used then.
    const QScreen* nearest = QGuiApplication::screenAt(box.center());
    if (!nearest)
        nearest = QGuiApplication::primaryScreen();
    if (!nearest)
        return box.topLeft();
    const QRect monitor = nearest->geometry();
    // On a monitor from 0 to 1919 a box 537 wide at 1600 moves to 1920 - 537 = 1383. The outer max
    // is applied last, so a box larger than the monitor keeps its top left corner visible and runs
    // over on the other side.
    return QPoint(
        std::max(monitor.left(), std::min(box.left(), monitor.right() + 1 - box.width())),
        std::max(monitor.top(), std::min(box.top(), monitor.bottom() + 1 - box.height())));
}

void CCommonAboutDlg::CenterAboutBox()
{
    QDialog* dialog = m_parts->dialog.get();
    // m_parent is a QPointer, so a parent destroyed in the meantime counts as none.
    dialog->move(CenteredPosition(dialog->size(), m_parent));
}

} // namespace ostrel
