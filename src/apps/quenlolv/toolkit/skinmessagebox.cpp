/*
 * Shows message boxes, either in the skin of an opener dialog or through QMessageBox. On both
 * routes the low four bits of the type choose a row of kButtonSets and the next four choose the
 * icon. For a skinned box, SkinMessageBox makes a CSkinMessageBox, which copies the opener's skin
 * and takes a template made in memory. Its OnInitDialog measures the text, sizes the box and
 * creates buttons and labels, and only then runs the base initialisation. The answer is the id
 * that OnCommand hands to done.
 */
#include "quenlolv/toolkit/skinmessagebox.h"

#include "ostrel/skin/skinmessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyle>

#include <algorithm>

namespace quenlolv {
namespace {

constexpr std::uint32_t kButtonSetMask = 0x0F;
constexpr std::uint32_t kIconMask = 0xF0;
constexpr int kTemplateWidth = 250;
constexpr int kTemplateHeight = 100;
/// The point size word of the template's font, as the system receives it.
constexpr int kTemplatePointSize = 0xFFF5;
/// The height that the layout reserves for the button row, whatever the buttons' own.
constexpr int kButtonRowReserve = 28;

struct BoxButton
{
    const char* label;
    int id;
};

/// The buttons of each button set, left to right; an empty label ends a set.
constexpr BoxButton kButtonSets[6][3] = {
    {{"OK", IDOK}, {}, {}},
    {{"OK", IDOK}, {"Cancel", IDCANCEL}, {}},
    {{"Abort", IDABORT}, {"Retry", IDRETRY}, {"Ignore", IDIGNORE}},
    {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}},
    {{"Yes", IDYES}, {"No", IDNO}, {}},
    {{"Retry", IDRETRY}, {"Cancel", IDCANCEL}, {}},
};

int buttonsIn(std::uint32_t set)
{
    // The mask lets 0 to 15 through but only 0 to 5 have a row; the others count as having no
    // buttons. This check also has to come before the table is indexed.
    if (set >= std::size(kButtonSets))
        return 0;
    int count = 0;
    while (count < 3 && kButtonSets[set][count].label)
        ++count;
    return count;
}

std::optional<QStyle::StandardPixmap> iconOf(std::uint32_t type)
{
    switch (type & kIconMask) {
    case 0x10:
        return QStyle::SP_MessageBoxCritical;
    case 0x20:
        return QStyle::SP_MessageBoxQuestion;
    case 0x30:
        return QStyle::SP_MessageBoxWarning;
    case 0x40:
        return QStyle::SP_MessageBoxInformation;
    default:
        return std::nullopt;
    }
}

QMessageBox::StandardButton standardButtonOf(int id)
{
    switch (id) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

} // namespace

platform::DialogTemplate InMemoryTemplate()
{
    platform::DialogTemplate dialog;
    dialog.style = 0x80000040;
    dialog.size = QSize(kTemplateWidth, kTemplateHeight);
    dialog.font.family = u"MS Shell Dlg"_qs;
    dialog.font.pointSize = kTemplatePointSize;
    return dialog;
}

int SystemMessageBox(QWidget* owner, const QString& text, const QString& caption,
                     std::uint32_t type)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    // Plain text keeps characters that look like markup from being interpreted.
    box.setTextFormat(Qt::PlainText);
    if (const auto icon = iconOf(type))
        box.setIconPixmap(QApplication::style()->standardIcon(*icon).pixmap(32, 32));
    const std::uint32_t set = type & kButtonSetMask;
    const int count = buttonsIn(set);
    for (int at = 0; at < count; ++at)
        box.addButton(standardButtonOf(kButtonSets[set][at].id));
    // A set without a row still gets an OK button, and the last line then answers IDOK for it.
    if (count == 0)
        box.addButton(QMessageBox::Ok);
    box.exec();
    // QMessageBox reports the button object, so each id of the set is mapped to its button again
    // and compared. If none matches, the answer is IDCANCEL.
    for (int at = 0; at < count; ++at) {
        const BoxButton& button = kButtonSets[set][at];
        if (box.clickedButton() == box.button(standardButtonOf(button.id)))
            return button.id;
    }
    return count == 0 ? IDOK : IDCANCEL;
}

int CSkinDlg::SkinMessageBox(const QString& text, const QString& caption, std::uint32_t type)
{
    // The top frame piece stands for the whole skin: without it the system's box is used, whatever
    // other pictures are set.
    if (m_frame[kTop].IsNull())
        return SystemMessageBox(this, text, caption, type);
    CSkinMessageBox box(this);
    box.SetCaption(caption);
    box.SetText(text);
    box.SetType(type);
    return box.DoModal();
}

struct CSkinMessageBox::Layout
{
    QStringList lines;
    int widest = 0;
    int tallest = 0;
};

// Id 0 means that no library template is loaded; DoModal supplies one. CopySkin also brings the
// opener's mode, so a framed opener gives a framed box.
CSkinMessageBox::CSkinMessageBox(CSkinDlg* opener)
    : CSkinDlg(0, opener)
    , m_opener(opener)
{
    if (opener)
        CopySkin(*opener);
}

CSkinMessageBox::~CSkinMessageBox() = default;

int CSkinMessageBox::DoModal()
{
    // Without an opener the constructor copied no skin, and SkinMessageBox then decides by this
    // box's own frame pictures.
    if (!m_opener)
        return SkinMessageBox(m_text, m_caption, m_type);
    SetTemplate(InMemoryTemplate());
    return CSkinDlg::DoModal();
}

QStringList CSkinMessageBox::SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype feed = text.indexOf(u'\n', start);
        // A line feed at the very end starts no further line and stays in the last one: "a\nb\n"
        // gives "a" and "b\n". One in the middle is dropped, and two in a row give an empty line.
        if (feed < 0 || feed == text.size() - 1) {
            lines << text.mid(start);
            return lines;
        }
        lines << text.mid(start, feed - start);
        start = feed + 1;
    }
    // Only an empty text gets this far, since the loop returns for all others; it yields one empty
    // line, so the result is never empty.
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

CSkinMessageBox::Layout CSkinMessageBox::measure() const
{
    Layout layout;
    layout.lines = SplitLines(m_text);
    // The text label is later given this same font, so the measured widths and heights hold for
    // what is shown.
    const QFontMetrics metrics(font());
    for (const QString& line : layout.lines) {
        const QSize extent = metrics.size(Qt::TextSingleLine, line);
        layout.widest = std::max(layout.widest, extent.width());
        layout.tallest = std::max(layout.tallest, extent.height());
    }
    return layout;
}

void CSkinMessageBox::SkinCaptionButton(CSkinButton* button, int index)
{
    if (!m_opener)
        return;
    // The opener's slot is null for a caption button it does not have; nothing is copied then.
    if (const CSkinButton* mine = m_opener->captionButton(index))
        button->CopyButtonSkin(*mine);
}

bool CSkinMessageBox::OnInitDialog()
{
    constexpr int m = kMargin;
    setWindowTitle(m_caption);
    SetCaptionButtons(kCloseButton, 21, 21);

    const Layout layout = measure();
    const int left = m_frame[kLeft].GetWidth();
    const int right = m_frame[kRight].GetWidth();
    const int top = m_frame[kTop].GetHeight();
    const int bottom = m_frame[kBottom].GetHeight();
    const int caption = m_frame[kCaptionActive].GetHeight();
    // Of the six margins one lies above the text area, three are spare height inside it, and two
    // stand above and below the button row.
    const int height = 6 * m + int(layout.lines.size()) * layout.tallest + top + bottom + caption
                       + kButtonRowReserve;
    // The first width fits the widest line and keeps room for an icon even when the type has none;
    // the second leaves room for three buttons, however short the text.
    const int width = std::max(layout.widest + right + kIconSize + 4 * m + left,
                               kIconSize + 3 * kButtonWidth + left + right + 4 * m);
    resize(width, height);
    // The negative position makes the base initialisation centre the box on its opener.
    SetSavedPosition(QPoint(-1, -1));
    // The close button follows the box's new width.
    SetCaptionButtons(kCloseButton, 21, 21);

    const QRect textArea(
        QPoint(left + m, top + caption + m),
        QPoint(width - right - m - 1, height - bottom - 2 * m - kButtonRowReserve - 1));
    // The opener fills one button's skin, which every button of the box takes.
    CSkinButton sample;
    if (m_opener)
        m_opener->SkinMessageBoxButton(&sample);
    createButtons(textArea, sample);
    createStatics(textArea);
    // This comes last: it takes the final size as the minimum, and its DoDataExchange can give ids
    // only to buttons that already exist.
    return CSkinDlg::OnInitDialog();
}

void CSkinMessageBox::createButtons(const QRect& textArea, const CSkinButton& sample)
{
    const int height = sample.GetHeight();
    const std::uint32_t set = m_type & kButtonSetMask;
    const int count = buttonsIn(set);
    if (count == 0)
        return;
    constexpr int m = kMargin;
    // bottom() is the last row inside the area, so adding 1 gives the first row below it.
    const int top = textArea.bottom() + 1 + m;
    const int centre = width() / 2;
    std::array<int, 3> lefts{};
    // Two buttons stand on either side of the centre, one or three around a middle one. For
    // instance, a box 300 wide with a margin of 10 and buttons of 80 would put two at 65 and 155,
    // and three at 20, 110 and 200.
    if (count == 2) {
        lefts = {centre - m / 2 - kButtonWidth, centre + m / 2, 0};
    } else {
        const int middle = centre - kButtonWidth / 2;
        lefts = count == 1 ? std::array<int, 3>{middle, 0, 0}
                           : std::array<int, 3>{middle - m - kButtonWidth, middle,
                                                middle + kButtonWidth + m};
    }
    for (int at = 0; at < count; ++at) {
        const BoxButton& kind = kButtonSets[set][at];
        auto button = std::make_unique<CSkinButton>(this);
        button->setText(QString::fromLatin1(kind.label));
        button->setGeometry(lefts[std::size_t(at)], top, kButtonWidth, height);
        button->CopyButtonSkin(sample);
        button->setFont(font());
        ForwardCommand(button.get(), std::uint32_t(kind.id));
        button->show();
        // The box is the Qt parent too, but its members are destroyed before the QDialog base, and
        // a destroyed child leaves its parent's list, so each button is deleted once.
        m_buttons[std::size_t(at)] = std::move(button);
    }
}

void CSkinMessageBox::createStatics(QRect textArea)
{
    if (const auto icon = iconOf(m_type)) {
        m_icon = std::make_unique<QLabel>(this);
        ostrel::setControlId(m_icon.get(), kIconControlId);
        m_icon->setGeometry(QRect(textArea.topLeft(), QSize(kIconSize, kIconSize)));
        m_icon->setPixmap(style()->standardIcon(*icon).pixmap(kIconSize, kIconSize));
        m_icon->show();
        // Only the left edge moves, so the text narrows by the icon and a margin while its right
        // edge stays. The parameter is a copy, and the caller's area does not change.
        textArea.setLeft(textArea.left() + kIconSize + kMargin);
    }
    m_textStatic = std::make_unique<QLabel>(this);
    ostrel::setControlId(m_textStatic.get(), kTextControlId);
    m_textStatic->setTextFormat(Qt::PlainText);
    m_textStatic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textStatic->setWordWrap(true);
    m_textStatic->setGeometry(textArea);
    m_textStatic->setText(m_text);
    m_textStatic->setFont(font());
    m_textStatic->show();
}

void CSkinMessageBox::DoDataExchange()
{
    CSkinDlg::DoDataExchange();
    const std::uint32_t set = m_type & kButtonSetMask;
    for (int at = 0; at < buttonsIn(set); ++at) {
        if (m_buttons[std::size_t(at)])
            ostrel::setControlId(m_buttons[std::size_t(at)].get(),
                                 std::uint32_t(kButtonSets[set][at].id));
    }
}

bool CSkinMessageBox::OnCommand(std::uint32_t id)
{
    // Ids 1 to 7 end the box with that id as the answer. The close button has another id and goes
    // to the base, which answers IDCLOSE, while Escape arrives as IDCANCEL even when the set has
    // no Cancel button.
    if (id >= IDOK && id <= IDNO) {
        done(int(id));
        return true;
    }
    return CSkinDlg::OnCommand(id);
}

} // namespace quenlolv
