#include "ostrel/deviceservice/phoneselectorwindow.h"

#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/deviceservice/csdapp.h"
#include "ostrel/dialogs/helpnotice.h"
#include "ostrel/skin/skinmessages.h"

#include "platform/messages/messageevent.h"
#include "platform/messages/windowmessages.h"
#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QTreeWidget>

#include <array>

namespace ostrel {

namespace {

constexpr QSize kWindowSize(505, 475);
constexpr QPoint kWindowPosition(100, 100);
constexpr int kButtonSize = 50;
constexpr int kButtonMargin = 14;
constexpr std::uint32_t kButtonStyle = 0x56010000;

constexpr int kIdentifierRole = Qt::UserRole;
constexpr int kUnsupportedRole = Qt::UserRole + 1;

// Strings.
constexpr std::uint32_t kTitleString = 356;
constexpr std::uint32_t kHeadingString = 355;
constexpr std::uint32_t kNameColumnString = 360;
constexpr std::uint32_t kDeviceColumnString = 361;
constexpr std::uint32_t kConnectionColumnString = 362;
constexpr std::uint32_t kManagerString = 359;
constexpr std::uint32_t kRefreshString = 371;
constexpr std::uint32_t kSelectString = 6002;
constexpr std::uint32_t kCloseString = 6003;
constexpr std::uint32_t kHelpString = 6009;

// Theme colours.
constexpr std::uint32_t kTextColour = 600;
constexpr std::uint32_t kUnsupportedTextColour = 30605;
constexpr std::uint32_t kSelectedBackgroundColour = 3003;
constexpr std::uint32_t kBackgroundColour = 30601;

constexpr std::uint32_t kCaptionIcon = 34021;
constexpr int kHelpTopic = 701;
constexpr char16_t kConnectionManager[] = u"Brennock.exe";

/// The pictures of the media kinds, in the order of phone::MediaKind.
constexpr std::array<std::uint32_t, 4> kMediaPictures{34027, 34024, 34026, 34025};

struct ButtonPlace
{
    int id;
    std::uint32_t text;
    std::uint32_t icon;
    std::uint32_t disabledIcon;
};

constexpr std::array kButtons{
    ButtonPlace{CPhoneSelectorWindow::kCloseButton, kCloseString, 34005, 34006},
    ButtonPlace{CPhoneSelectorWindow::kSelectButton, kSelectString, 34007, 34008},
    ButtonPlace{CPhoneSelectorWindow::kHelpButton, kHelpString, 34015, 34016},
    ButtonPlace{CPhoneSelectorWindow::kManagerButton, kManagerString, 34017, 34018},
    ButtonPlace{CPhoneSelectorWindow::kRefreshButton, kRefreshString, 34019, 34020}};

/// The order in which Tab moves the focus.
constexpr std::array kTabOrder{
    CPhoneSelectorWindow::kPhoneList,     CPhoneSelectorWindow::kRefreshButton,
    CPhoneSelectorWindow::kManagerButton, CPhoneSelectorWindow::kSelectButton,
    CPhoneSelectorWindow::kCloseButton,   CPhoneSelectorWindow::kHelpButton};

/// A string of the language module; a marker where it cannot be had.
QString loadText(ModuleHandle language, std::uint32_t id)
{
    if (!language)
        return QStringLiteral("__<no module!>");
    const std::optional<QString> text = language->string(id);
    if (!text)
        return QStringLiteral("__<error!>");
    return text->isEmpty() ? QStringLiteral("__<empty!>") : *text;
}

/// A theme picture with its transparency, for the stock widgets.
QIcon themeIcon(ModuleHandle theme, std::uint32_t id)
{
    if (!theme)
        return {};
    const QString path = theme->path(platform::ResourceType::Png, id);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QColor colourOf(ModuleHandle theme, std::uint32_t id)
{
    return colorFromColorRef(HarvaneLoadColor(theme, id));
}

} // namespace

CPhoneSelectorWindow::CPhoneSelectorWindow(CSDApp& app)
    : QWidget(nullptr, Qt::Window)
    , m_app(app)
    , m_receiver(this, QStringLiteral("CSDAppSelector"))
{
    setWindowTitle(loadText(m_app.LanguageModule(), kTitleString));
    if (CRTLHelper::IsRTL(CResHandler::instance().GetLanguageCode()))
        setLayoutDirection(Qt::RightToLeft);
    move(kWindowPosition);
    resize(kWindowSize);
    loadPrivateFontsOnce();
    m_font = suiteFont(15, QFont::Medium);
    setFont(m_font);
    CreateControls();
    Refill(false, true);

    m_skin.Load();
    m_frame.SetSkin(&m_skin);
    const CAPTIONAPPICONDATA icon{nullptr, m_app.ThemeModule(), kCaptionIcon};
    m_frame.SubclassWindow(this, this, &icon,
                           CZeltWindowBackgroundCtrl::CAPTION_CLOSE
                               | CZeltWindowBackgroundCtrl::CAPTION_APPICON
                               | CZeltWindowBackgroundCtrl::CAPTION_ISDIALOG);
    CreateButtons();
    PlaceControls();
}

CPhoneSelectorWindow::~CPhoneSelectorWindow()
{
    QuitSelection();
    hide();
    for (auto& button : m_buttons)
        button.reset();
    m_listSkin.UnsubclassWindow(true);
    m_frame.UnsubclassWindow(true);
    m_skin.Unload();
}

void CPhoneSelectorWindow::CreateControls()
{
    m_list = new QTreeWidget(this);
    setControlId(m_list, kPhoneList);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The focus marks the whole row, as the selection does, not a box in the empty first column.
    m_list->setAllColumnsShowFocus(true);
    m_list->setAccessibleName(loadText(m_app.LanguageModule(), kHeadingString));
    const ModuleHandle language = m_app.LanguageModule();
    m_list->setHeaderLabels({QString(), loadText(language, kNameColumnString),
                             loadText(language, kDeviceColumnString),
                             loadText(language, kConnectionColumnString)});
    m_list->installEventFilter(this);

    m_listSkin.SubclassWindow(m_list);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateSelectButton(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
        if (row && !IsUnsupportedRow(row) && ReadSelection() >= 0)
            PostCloseRequest();
    });
}

void CPhoneSelectorWindow::CreateButtons()
{
    const ModuleHandle language = m_app.LanguageModule();
    const ModuleHandle previous = CZeltLib::m_hInstRes;
    CZeltLib::m_hInstRes = m_app.ThemeModule();
    for (std::size_t index = 0; index < kButtons.size(); ++index) {
        const ButtonPlace& place = kButtons[index];
        auto button = std::make_unique<CZeltCommonButtonCtrl>();
        QWidget* widget =
            button->Create(this, QRect(0, 0, kButtonSize, kButtonSize), std::uint32_t(place.id),
                           kButtonStyle, 0, kCommonButtonMedium);
        if (!widget)
            continue;
        const QString tip = loadText(language, place.text);
        button->SetTooltip(tip);
        widget->setWindowTitle(tip);
        widget->setAccessibleName(tip);
        button->SetButtonIcon(place.icon, place.disabledIcon, 0);
        widget->show();
        m_buttons[index] = std::move(button);
    }
    CZeltLib::m_hInstRes = previous;
    QWidget* previousWidget = nullptr;
    for (const int id : kTabOrder) {
        QWidget* next = id == kPhoneList ? static_cast<QWidget*>(m_list) : Button(id);
        if (previousWidget && next)
            setTabOrder(previousWidget, next);
        if (next)
            previousWidget = next;
    }
    UpdateSelectButton();
}

void CPhoneSelectorWindow::PlaceControls()
{
    const QRect client = rect();
    m_list->setGeometry(30, 79, client.width() - 60, client.height() - 146);
    m_list->setColumnWidth(0, 15);
    m_list->setColumnWidth(1, 135);
    m_list->setColumnWidth(2, 180);
    // The last column takes what the list has left, so that no row needs scrolling sideways.
    m_list->header()->setStretchLastSection(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);

    const int top = client.bottom() + 1 - kButtonSize;
    const int closeLeft = client.right() + 1 - kButtonMargin - kButtonSize;
    const std::array<std::pair<int, int>, 5> places{
        {{kCloseButton, closeLeft},
         {kSelectButton, closeLeft - 1 - kButtonSize},
         {kHelpButton, kButtonMargin},
         {kManagerButton, kButtonMargin + kButtonSize + 1},
         {kRefreshButton, kButtonMargin + 2 * (kButtonSize + 1)}}};
    for (const auto& [id, left] : places)
        if (QWidget* button = Button(id))
            button->move(left, top);
}

QWidget* CPhoneSelectorWindow::Button(int id) const
{
    for (const auto& button : m_buttons)
        if (button && button->GetHWND() && int(controlId(button->GetHWND())) == id)
            return button->GetHWND();
    return nullptr;
}

bool CPhoneSelectorWindow::IsUnsupportedRow(const QTreeWidgetItem* row)
{
    return row && row->data(0, kUnsupportedRole).toBool();
}

QTreeWidgetItem* CPhoneSelectorWindow::AddRow(const phone::DeviceEntry& entry, bool unsupported)
{
    auto* row = new QTreeWidgetItem;
    row->setText(1, entry.displayName);
    row->setText(2, entry.deviceName);
    row->setData(0, kIdentifierRole, int(entry.identifier));
    row->setData(0, kUnsupportedRole, unsupported);
    row->setData(0, Qt::AccessibleTextRole, entry.displayName);
    row->setIcon(3,
                 themeIcon(m_app.ThemeModule(),
                           kMediaPictures[std::size_t(entry.mediaKind) % kMediaPictures.size()]));

    // Rows stay in ascending order of their names, ignoring case.
    int position = 0;
    while (
        position < m_list->topLevelItemCount()
        && m_list->topLevelItem(position)->text(1).compare(entry.displayName, Qt::CaseInsensitive)
               <= 0)
        ++position;
    m_list->insertTopLevelItem(position, row);
    return row;
}

void CPhoneSelectorWindow::Refill(bool keepSelection, bool useRegistry)
{
    QString registryPhone;
    if (useRegistry)
        ReadSelectedPhone(u"Software\\"_qs + GetUIManufacturerName() + u"\\Portmoot"_qs,
                          registryPhone);

    std::optional<int> noted;
    if (const QList<QTreeWidgetItem*> selected = m_list->selectedItems(); !selected.isEmpty())
        noted = selected.first()->data(0, kIdentifierRole).toInt();
    const QSignalBlocker quiet(m_list);
    m_list->clear();

    for (const phone::DeviceEntry& entry : m_app.Entries()) {
        const bool unsupported = !m_app.IsEntrySupported(entry);
        if (unsupported && m_app.HidesUnsupported())
            continue;
        AddRow(entry, unsupported);
        if (useRegistry && !registryPhone.isEmpty() && entry.serial == registryPhone) {
            noted = entry.identifier;
            keepSelection = true;
        }
    }
    if (keepSelection && noted) {
        for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
            QTreeWidgetItem* row = m_list->topLevelItem(index);
            if (row->data(0, kIdentifierRole).toInt() == *noted) {
                row->setSelected(true);
                m_list->setCurrentItem(row);
                break;
            }
        }
        if (isVisible())
            m_list->setFocus();
    }
    ColourRows();
    UpdateSelectButton();
}

void CPhoneSelectorWindow::ColourRows()
{
    const ModuleHandle theme = m_app.ThemeModule();
    const QColor text = colourOf(theme, kTextColour);
    const QColor unsupportedText = colourOf(theme, kUnsupportedTextColour);
    const QColor selectedBackground = colourOf(theme, kSelectedBackgroundColour);
    const QColor background = colourOf(theme, kBackgroundColour);
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Highlight, selectedBackground);
    palette.setColor(QPalette::HighlightedText, text);
    m_list->setPalette(palette);
    for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = m_list->topLevelItem(index);
        const bool unsupported = IsUnsupportedRow(row);
        const bool highlighted = row->isSelected() && !unsupported;
        for (int column = 0; column < m_list->columnCount(); ++column) {
            row->setForeground(column, unsupported ? unsupportedText : text);
            row->setBackground(column, highlighted ? selectedBackground : background);
        }
    }
}

int CPhoneSelectorWindow::MarkAutomatic(std::int32_t mode)
{
    for (const phone::DeviceEntry& entry : m_app.Entries()) {
        if (m_app.IsEntrySupported(entry)) {
            MarkById(mode, entry.identifier);
            return entry.identifier;
        }
    }
    return -1;
}

void CPhoneSelectorWindow::MarkById(std::int32_t mode, std::uint16_t identifier)
{
    m_app.SetSelectionMode(mode);
    const QSignalBlocker quiet(m_list);
    m_list->clearSelection();
    for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = m_list->topLevelItem(index);
        if (row->data(0, kIdentifierRole).toInt() == identifier) {
            row->setSelected(true);
            m_list->setCurrentItem(row);
        }
    }
    ColourRows();
    UpdateSelectButton();
}

int CPhoneSelectorWindow::ReadSelection() const
{
    for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* row = m_list->topLevelItem(index);
        if (row->isSelected() && !IsUnsupportedRow(row))
            return row->data(0, kIdentifierRole).toInt();
    }
    return -1;
}

void CPhoneSelectorWindow::UpdateSelectButton()
{
    ColourRows();
    if (QWidget* select = Button(kSelectButton)) {
        select->setEnabled(ReadSelection() >= 0);
        select->update();
    }
}

bool CPhoneSelectorWindow::RunSelection(const std::atomic<bool>& cancelled)
{
    if (cancelled)
        return false;
    QEventLoop loop;
    m_selection = &loop;
    showNormal();
    raise();
    activateWindow();
    m_list->setFocus();
    loop.exec();
    m_selection = nullptr;
    hide();
    return !cancelled;
}

void CPhoneSelectorWindow::QuitSelection()
{
    if (m_selection)
        m_selection->quit();
}

void CPhoneSelectorWindow::PostCloseRequest()
{
    platform::postMessage(handle(), kCloseRequest);
}

void CPhoneSelectorWindow::OnCommand(int id)
{
    switch (id) {
    case kSelectButton:
        PostCloseRequest();
        break;
    case kCloseButton:
    case 2: // IDCANCEL, also from the frame's close button
        OnCloseCommand();
        break;
    case kRefreshButton:
        m_app.RefreshDevices();
        m_app.Refresh();
        break;
    case kManagerButton:
        StartConnectionManager();
        break;
    case kHelpButton:
        ShowHelp();
        break;
    default:
        break;
    }
}

void CPhoneSelectorWindow::OnCloseCommand()
{
    Refill(false, false);
    PostCloseRequest();
}

bool CPhoneSelectorWindow::StartConnectionManager() const
{
    const QString program = platform::findProgram(QString::fromUtf16(kConnectionManager));
    if (program.isEmpty() || !QFileInfo(program).isReadable())
        return false;
    return QProcess::startDetached(program, {});
}

void CPhoneSelectorWindow::ShowHelp()
{
    if (GetUIManufacturerName().isEmpty())
        return;
    const QString language = CResHandler::instance().GetLanguageCode();
    ShowHelpOrTell(this, u"Harvane_"_qs + language, kHelpTopic);
}

void CPhoneSelectorWindow::PaintHeading(QPainter& painter)
{
    painter.save();
    painter.setFont(m_font);
    painter.setPen(colourOf(m_app.ThemeModule(), kTextColour));
    // The heading ends above the list, which would otherwise hide its last pixels.
    const QRect area(QPoint(30, 57), QPoint(width() - 30, m_list->y() - 2));
    painter.drawText(area, Qt::AlignBottom | Qt::AlignLeading | Qt::TextSingleLine,
                     loadText(m_app.LanguageModule(), kHeadingString));
    painter.restore();
}

bool CPhoneSelectorWindow::OnListKey(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    const QWidget* select = Button(kSelectButton);
    if (select && select->isEnabled())
        PostCloseRequest();
    return true;
}

bool CPhoneSelectorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && OnListKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool CPhoneSelectorWindow::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            OnCloseCommand();
            return true;
        }
    }
    if (event->type() == QEvent::Close) {
        event->ignore();
        OnCloseCommand();
        return true;
    }
    if (event->type() == QEvent::Show)
        UpdateSelectButton();
    if (event->type() != platform::MessageEvent::eventType())
        return QWidget::event(event);

    auto* message = static_cast<platform::MessageEvent*>(event);
    switch (message->message()) {
    case kRefreshRequest:
        m_app.Refresh();
        return true;
    case kHideUnsupportedRequest:
        m_app.HideUnsupported();
        Refill(true, false);
        return true;
    case kSelectionModeRequest:
        m_app.SetSelectionMode(std::int32_t(message->lParam()));
        return true;
    case kCloseRequest:
        QuitSelection();
        return true;
    case kSupportedListRequest:
        if (const auto* list = reinterpret_cast<const QString*>(message->lParam()))
            m_app.SetSupportedList(*list, {});
        Refill(true, false);
        return true;
    case WM_SKIN_POSTPAINT:
        if (auto* painter = reinterpret_cast<QPainter*>(message->wParam()))
            PaintHeading(*painter);
        return true;
    case WM_COMMAND:
        OnCommand(int(message->wParam() & 0xFFFF));
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace ostrel
