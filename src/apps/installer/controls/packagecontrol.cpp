/*
 * Turns the package records into rows of child widgets and painted text, and writes the user's
 * choices back into the records. Build makes the rows once and has to run before the first layout.
 * A check box command goes through Toggle to the record and ends in Refresh, which brings boxes,
 * texts and the Next button in line with the records. New texts and scrolling mark the layout
 * dirty, and LayOut measures the rows and places the widgets before a paint uses their
 * coordinates. Scrolling moves by whole rows.
 */
#include "installer/controls/packagecontrol.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/accessibleobject.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/listbox.h"
#include "installer/controls/look.h"
#include "installer/controls/scrollbar.h"
#include "installer/controls/scrollstrip.h"
#include "installer/controls/skinimage.h"
#include "installer/main/installerwnd.h"
#include "installer/pages/installerpage.h"
#include "installer/resources/installerresources.h"
#include "installer/services/installermsi.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace installer {
namespace {

// Not owned. The control's destructor resets it, so that GetPackageControl does not hand out a
// deleted control.
CPackageControl* publishedControl = nullptr;

// The least distance from one row's text top to the next. A row as high as its icon ends 35 + 10 =
// 45 below its text top, so the next one still starts at 50.
constexpr int kRowPitch = 50;
constexpr int kFirstRowTop = 20;
constexpr int kIconSize = 35;
constexpr int kComboWidth = 150;
constexpr int kComboHeight = 22;
constexpr int kComboListWidth = 145;
// Every language box gets this same id, so Command cannot tell from the id which box has changed.
constexpr int kComboId = 0xABBA;
constexpr int kHebrew = 1037;

// Text ids for LanguageText. The order of the arguments passed with each id has to match the
// placeholders in that text.
enum RowText : int {
    kTitleWithSize = 20277,
    kOlderWithSize = 20278,
    kSameVersion = 20279,
    kNewerInstalled = 20280,
    kRequiredMissing = 20281,
    kBlockedBy = 20282,
    kBlocked = 20283,
};

int installerLanguage()
{
    return GetInstallerWnd() ? GetInstallerWnd()->GetLanguage() : 0;
}

bool isModifySequence()
{
    return GetInstallerWnd() && GetInstallerWnd()->IsModifyMode();
}

} // namespace

CPackageControl* GetPackageControl()
{
    return publishedControl;
}

void SetPackageControl(CPackageControl* control)
{
    publishedControl = control;
}

// One package with its widgets and its place. The record belongs to the configuration, the widgets
// to the row. The vertical values are in the control's coordinates with the scroll offset taken
// off, so they are negative for a row scrolled out at the top. They are valid once MeasureRows has
// run.
struct CPackageControl::Row
{
    PackageRecord* package = nullptr;
    std::unique_ptr<CCheckBox> checkBox;
    int x = 38;
    std::unique_ptr<CInstallerComboBox> languageBox;
    QImage icon;
    int top = 0;
    int textTop = 0;
    int bottom = 0;
    QString title;
    QString status;

    bool IsShown() const { return package && package->kind != kHiddenPackage; }
};

CPackageControl::CPackageControl(CInstallerPage* page)
    : CWindowBase(page)
    , m_page(page)
{
    setObjectName(QStringLiteral("packagecontrol"));
    setGeometry(0, 0, page->width() - 4, page->height() - 238);
    setMouseTracking(true);
    // LayOut and PlaceChildren measure against this height, taken once here, while the scrolling
    // checks ask for the current height().
    m_visibleHeight = height();
    m_comboX = width() - 168;
    show();
}

CPackageControl::~CPackageControl()
{
    // Another control may have been published since, and its pointer must stay.
    if (publishedControl == this)
        publishedControl = nullptr;
    // A row that goes may move the focus, and the rows before it are already gone.
    for (const std::unique_ptr<Row>& row : m_rows) {
        if (row->checkBox)
            row->checkBox->removeEventFilter(this);
        if (row->languageBox)
            row->languageBox->removeEventFilter(this);
    }
}

// The pointers stay good when m_rows grows, since each row has its own allocation. An index into
// this list is not an index into m_rows: m_topRow counts in this list, check box ids and the
// public row accessors count in m_rows.
std::vector<CPackageControl::Row*> CPackageControl::ShownRows() const
{
    std::vector<Row*> shown;
    for (const auto& row : m_rows) {
        if (row->IsShown())
            shown.push_back(row.get());
    }
    return shown;
}

int CPackageControl::GetShownRowCount() const
{
    return int(ShownRows().size());
}

void CPackageControl::Build()
{
    CInstallerConfig* config = GetInstallerConfig();
    CInstallerMsi* msi = GetInstallerMsi();
    // m_built is still false on this way out when the configuration or the window is missing, so a
    // later call can do the work. Once the rows exist, further calls do nothing.
    if (!config || !GetInstallerWnd() || m_built)
        return;
    m_built = true;
    // In modify mode the main package gets no row, and MeasureRows then leaves out the indent of
    // the add-ons.
    if (!isModifySequence())
        AddRow(config->GetMainPackageIndex());
    std::vector<int> group;
    config->CollectPackagesOfKind(group, kMainPackage, kHiddenPackage);
    for (const int index : group) {
        PackageRecord* package = nullptr;
        // TitleLine shows this sum as the size of the main package. A negative answer counts as 0,
        // so it cannot lower the sum.
        if (msi && config->GetPackage(index, package))
            m_totalSize += std::max(0, msi->GetRequiredDiskSpace(package, installerLanguage()));
    }
    for (const int kind : {int(kAddOnPackage), int(kExternalPackage)}) {
        std::vector<int> indices;
        config->CollectPackagesOfKind(indices, kind, 0);
        for (std::size_t made = 0; made < indices.size() && made < std::size_t(kMaxRowsOfKind);
             ++made)
            AddRow(indices[made]);
    }
    // This comes before Refresh, which disables and deselects the rows by the status it finds in
    // their records.
    if (msi)
        msi->UpdateStatuses(nullptr, config);
    m_layoutDirty = true;
    // Refresh can clear this flag but does not set it, so it has to be true before the rows are
    // gone through. Toggle does the same.
    m_noSelection = true;
    Refresh();

    // CreateAccessible wants the number of children in advance, so the count has to follow the
    // same two conditions as the loop that adds them.
    int children = 0;
    for (const auto& row : m_rows)
        children += (row->checkBox ? 1 : 0) + (row->languageBox ? 1 : 0);
    CAccessibleObject* accessible = CreateAccessible(children, QAccessible::Window);
    accessible->SetName(QString());
    for (const auto& row : m_rows) {
        if (row->checkBox)
            accessible->AddChildWindow(row->checkBox.get());
        if (row->languageBox)
            accessible->AddChildWindow(row->languageBox.get());
    }
    // The strip has to exist before the first LayOut, because that one alone sets the scroll range
    // or hides the strip.
    SetupScrolling();
    const std::vector<Row*> shown = ShownRows();
    // A single row leaves nothing to choose between. Hiding the box changes neither its check mark
    // nor the record's selection.
    if (shown.size() == 1 && shown.front()->checkBox)
        shown.front()->checkBox->hide();
}

void CPackageControl::SetupScrolling()
{
    m_scrollStrip =
        std::make_unique<CScrollStrip>(this, kUpId, kDownId, CScrollStrip::Margins{13, 11}, 41);
    // OnVScroll acts on two codes, and this is one of them, so the rows follow while the thumb is
    // being dragged.
    m_scrollStrip->Bar().SetDragCode(kScrollThumbTrack);
}

// Makes the row for one package and selects it. An index outside the configuration, such as a
// negative one for a missing main package, adds nothing.
void CPackageControl::AddRow(int packageIndex)
{
    CInstallerConfig* config = GetInstallerConfig();
    if (packageIndex < 0 || std::uint32_t(packageIndex) >= config->GetPackageCount())
        return;
    auto row = std::make_unique<Row>();
    config->GetPackage(packageIndex, row->package);
    row->package->selected = true;
    if (row->package->kind != kHiddenPackage) {
        // The id is 118 plus the index that the row is about to get in m_rows, so it must be taken
        // before the push_back. The third row gets 120, and Command subtracts 118 to find index 2
        // again. Rows must therefore not be reordered or removed later.
        row->checkBox = std::make_unique<CCheckBox>(this, kFirstCheckBoxId + int(m_rows.size()));
        row->checkBox->Check();
        row->checkBox->installEventFilter(this);
        // A choice is offered where the package lists languages but not the installer's own.
        // External packages get no box.
        if (row->package->kind != kExternalPackage && !row->package->languages.empty()
            && !PackageHasLanguage(row->package, installerLanguage())) {
            // Set on the class and not on an object, so it has to come before the box is
            // constructed.
            CInstallerComboBox::SetCompactLook(true);
            row->languageBox = std::make_unique<CInstallerComboBox>(
                this, QRect(0, 0, kComboWidth, kComboHeight), kComboId);
            FillLanguageBox(*row);
            row->languageBox->installEventFilter(this);
        }
        row->icon = PackageIcon(row->package);
    }
    m_rows.push_back(std::move(row));
}

// Fills the box with the package's languages and preselects the one that ChoosePackageLanguage
// picks. Each item carries its language number as data, which Command later copies into the
// record.
void CPackageControl::FillLanguageBox(Row& row)
{
    CInstallerResources* resources = GetInstallerResources();
    const QString face =
        GetUiFaceName().isEmpty() ? QGuiApplication::font().family() : GetUiFaceName();
    row.languageBox->SetFont(MakeFont(face, 15, QFont::Normal));
    const int chosen = ChoosePackageLanguage(row.package, installerLanguage(),
                                             CInstallerWnd::GetSystemLanguage(), 2057, 1033);
    int position = 0;
    const std::vector<int>& languages = row.package->languages;
    for (std::size_t index = 0; index < languages.size(); ++index) {
        const int language = languages[index];
        if (language == chosen) {
            position = int(index);
            row.package->chosenLanguage = language;
        }
        QString name = resources ? resources->GetLanguageName(language) : QString::number(language);
        // Shortens names for the narrow box. Left to right, a name of 30 characters becomes its
        // first 20 plus two closing characters, and one of 21 stays whole. Right to left, the last
        // 19 characters are kept.
        if (!IsRightToLeft() && name.size() > 21)
            name = name.left(20) + QStringLiteral(".)");
        else if (IsRightToLeft() && name.size() > 19)
            name = name.right(19);
        row.languageBox->AddItem(name, QImage(), language);
    }
    row.languageBox->Select(position);
    // A first value; PlaceChildren sets the height again from the row's position and the number of
    // languages.
    row.languageBox->SetListHeight(100);
    row.languageBox->SetListWidth(kComboListWidth);
}

// Picks the title text by the installed state. The main package shows the sum made in Build; other
// packages, or a main package whose sum is 0, show their own required space, with negative values
// taken as 0.
QString CPackageControl::TitleLine(const Row& row) const
{
    CInstallerWnd* main = GetInstallerWnd();
    QString title;
    main->GetTitleOf(row.package, title);
    const QString& version = row.package->version;
    int size = row.package->kind == kMainPackage ? m_totalSize : 0;
    if (size == 0 && GetInstallerMsi())
        size =
            std::max(0, GetInstallerMsi()->GetRequiredDiskSpace(row.package, installerLanguage()));
    // Right-to-left languages other than Hebrew get the size as the first argument, so their texts
    // must number the placeholders accordingly.
    const bool sizeFirst = IsRightToLeft() && installerLanguage() != kHebrew;
    const QString megabytes = QString::number(size);
    switch (row.package->installedState) {
    case InstalledState::NotInstalled:
        if (size == 0)
            return QStringLiteral("%1 %2").arg(title, version);
        return sizeFirst ? LanguageText(kTitleWithSize, megabytes, title, version)
                         : LanguageText(kTitleWithSize, title, version, megabytes);
    case InstalledState::OlderVersion:
        return sizeFirst ? LanguageText(kOlderWithSize, megabytes, title)
                         : LanguageText(kOlderWithSize, title, megabytes);
    case InstalledState::ThisVersion:
        return LanguageText(kSameVersion, title, version);
    case InstalledState::NewerVersion:
        // Leaves the switch for the text below, which also serves a state that has no case here.
        break;
    }
    return LanguageText(kNewerInstalled, title);
}

// Starts from the package's own text and replaces it for status 1 or 2. For status 2 the general
// text is set first, and the one with name and version takes over when a blocking product is found
// and its name is not empty.
QString CPackageControl::StatusLine(const Row& row) const
{
    CInstallerWnd* main = GetInstallerWnd();
    QString status;
    main->GetPackageText(row.package, 2, status);
    QString title;
    main->GetTitleOf(row.package, title);
    if (row.package->status == 1) {
        status = LanguageText(kRequiredMissing, title);
    } else if (row.package->status == 2) {
        status = LanguageText(kBlocked, title);
        QString name;
        QString version;
        if (GetInstallerMsi()
            && GetInstallerMsi()->FindBlockingProduct(row.package, GetInstallerConfig(), name,
                                                      version)
            && !name.isEmpty())
            status = LanguageText(kBlockedBy, name, version);
    }
    return status;
}

void CPackageControl::BuildRowTexts()
{
    for (Row* row : ShownRows()) {
        row->title = TitleLine(*row);
        row->status = StatusLine(*row);
        if (row->checkBox)
            row->checkBox->SetText(QStringLiteral("%1. %2. ").arg(row->title, row->status));
    }
    // New texts may wrap into more or fewer lines, so the row heights and everything below them
    // have to be measured again.
    m_layoutDirty = true;
    update();
}

// Carries the records over to the widgets. A status other than 0 wins over the selection: the box
// is disabled and unchecked, and the record is deselected too. When the status later returns to 0,
// the box can be used again but stays unchecked until the user checks it.
void CPackageControl::Refresh()
{
    CInstallerConfig* config = GetInstallerConfig();
    for (Row* row : ShownRows()) {
        if (!row->checkBox)
            continue;
        const bool wasChecked = row->checkBox->IsChecked();
        if (row->package->selected)
            row->checkBox->Check();
        else
            row->checkBox->Uncheck();
        if (row->package->status != 0) {
            row->checkBox->SetState(kButtonDisabled);
            row->checkBox->Uncheck();
            row->package->selected = false;
            if (row->package->kind == kMainPackage && config)
                config->SelectHiddenPackages(false, isModifySequence());
        } else {
            row->checkBox->SetState(kButtonNormal);
        }
        if (wasChecked != row->checkBox->IsChecked())
            update();
        if (row->languageBox)
            row->languageBox->setVisible(row->package->selected);
        // One selected row is enough to clear the flag; rows without a selection leave it as it
        // is.
        if (row->checkBox->IsChecked() && row->package->selected)
            m_noSelection = false;
    }
    BuildRowTexts();
    if (CImageButton* next = m_page->NextButton()) {
        if (m_noSelection) {
            next->SetState(kButtonDisabled);
        } else {
            next->SetState(kButtonNormal);
            next->SetState(kButtonHighlighted);
        }
    }
}

// The order matters: the record takes the new check mark first, the hidden packages follow a main
// package, and then the statuses are worked out from these selections. Refresh comes last, since
// the new statuses may disable and uncheck other rows.
void CPackageControl::Toggle(Row& row)
{
    row.checkBox->Toggle();
    m_noSelection = true;
    row.package->selected = row.checkBox->IsChecked();
    if (row.languageBox)
        row.languageBox->setVisible(row.package->selected);
    if (row.package->kind == kMainPackage && GetInstallerConfig())
        GetInstallerConfig()->SelectHiddenPackages(row.package->selected, isModifySequence());
    if (GetInstallerMsi())
        GetInstallerMsi()->UpdateStatuses(row.package, GetInstallerConfig());
    Refresh();
}

// Returns true when the command was dealt with here, even if nothing moved, and false for a
// disabled control or an unknown id.
bool CPackageControl::Command(int id, int notification)
{
    if (!isEnabled())
        return false;
    if (notification == 1) {
        // The shared id does not say which box has changed, so the choice of each one is read
        // again. A box without a selection keeps the record's language.
        for (const auto& row : m_rows) {
            if (!row->languageBox)
                continue;
            QString text;
            int data = 0;
            if (row->languageBox->GetSelection(text, data) >= 0)
                row->package->chosenLanguage = data;
        }
        return true;
    }
    const bool scrolling = IsScrollBarShown();
    const std::vector<Row*> shown = ShownRows();
    if (id == kUpId) {
        if (scrolling && m_topRow >= 1) {
            ScrollTo(m_topRow - 1, true);
            // OnVScroll then drops what the bar reports until a thumb position has come through,
            // so that the control does not answer its own move of the bar.
            m_selfScroll = true;
        }
        return true;
    }
    if (id == kDownId) {
        if (!scrolling || shown.empty())
            return true;
        // Being at the end is not enough to stop: if the last row still reaches below the control,
        // a further step is tried, as long as a later row can come to the top.
        const bool atEnd = m_topRow >= int(shown.size()) - 1 || m_scrollOffset >= m_scrollRange;
        if (atEnd && shown.back()->bottom <= height())
            return true;
        if (m_topRow < int(shown.size()) - 1) {
            ScrollTo(m_topRow + 1, true);
            m_selfScroll = true;
        }
        return true;
    }
    const int index = id - kFirstCheckBoxId;
    if (index >= 0 && index < int(m_rows.size()) && m_rows[std::size_t(index)]->checkBox) {
        Toggle(*m_rows[std::size_t(index)]);
        return true;
    }
    return false;
}

// Works out the place of each shown row from top to bottom, each depending on the one before.
// Unscrolled, the first text starts at 12. With a title and a status 16 high, the status ends at
// 12 + 16 + 5 + 16 = 49, the row at 59, and the next text starts at 62. With a status 48 high, the
// row ends at 91 and the next text starts there.
void CPackageControl::MeasureRows()
{
    const std::vector<Row*> shown = ShownRows();
    const int titleRight = width() - 56;
    // The language box starts at width − 168, so the status text ends 7 short of it.
    const int statusRight = width() - 175;
    int nextTextTop = kFirstRowTop - 8 - m_scrollOffset;
    for (Row* row : shown) {
        // Add-ons are indented by 24 beneath the main package's row.
        row->x = row->package->kind == kAddOnPackage && !isModifySequence() ? 62 : 38;
        row->textTop = nextTextTop;
        row->top = row->textTop + 8;
        const int titleLeft = row->x + 73;
        const int titleBottom =
            row->textTop + MeasureParagraph(titleRight - titleLeft, row->title, GetTextFont());
        const int statusBottom =
            titleBottom + 5 + MeasureParagraph(statusRight - titleLeft, row->status, GetTextFont());
        row->bottom = std::max(statusBottom, row->textTop + kIconSize) + 10;
        // The next row never starts above this one's end, however its texts wrap.
        nextTextTop = std::max(row->textTop + kRowPitch, row->bottom);
    }
}

void CPackageControl::PlaceChildren()
{
    for (Row* row : ShownRows()) {
        if (row->checkBox)
            row->checkBox->SetPosition(row->x, row->top);
        if (row->languageBox) {
            row->languageBox->SetPosition(m_comboX, row->top);
            const int rows = int(row->package->languages.size());
            // The list gets the space from its row down to the visible end plus 25, but at least
            // 100, and no more than HeightFor gives. With a visible height of 300, a row at 120
            // allows 205 and a row at 280 allows 100; if HeightFor gives 80, both get 80.
            row->languageBox->SetListHeight(std::min(std::max(100, m_visibleHeight - row->top + 25),
                                                     CInstallerListBox::HeightFor(rows)));
        }
    }
}

// Does nothing while the layout is clean, so paints can call it freely. Measuring must come before
// placing, which uses the new coordinates.
void CPackageControl::LayOut()
{
    if (!m_layoutDirty)
        return;
    MeasureRows();
    PlaceChildren();
    if (!m_paintedOnce) {
        const std::vector<Row*> shown = ShownRows();
        if (!shown.empty() && shown.back()->bottom > m_visibleHeight && m_scrollStrip) {
            int tallest = 0;
            for (const Row* row : shown)
                tallest = std::max(tallest, row->bottom - row->textTop);
            // Scrolling stops at row tops, so the range is longer by one tallest row than what is
            // hidden. If the last row ends at 420, 300 is visible and the tallest row is 60, the
            // range is 180 instead of 120.
            m_scrollRange = tallest + shown.back()->bottom - m_visibleHeight;
            m_scrollStrip->Bar().SetPage(tallest);
            m_scrollStrip->Bar().SetLine(tallest);
            m_scrollStrip->Bar().SetRange(0, m_scrollRange);
            m_selfScroll = true;
        } else if (m_scrollStrip) {
            // With the strip hidden, IsScrollBarShown is false, which also stops the up and down
            // commands and the following of the focus.
            m_scrollStrip->Hide();
        }
    }
    m_layoutDirty = false;
    m_paintedOnce = true;
}

void CPackageControl::paintEvent(QPaintEvent* event)
{
    LayOut();
    QPainter painter(this);
    const QImage background = SkinImage(729);
    if (!background.isNull())
        painter.drawImage(QPoint(0, 0), background, QRect(pos(), size()));
    painter.setFont(GetTextFont());
    for (Row* row : ShownRows()) {
        const QRect iconBox(row->x + 26, row->textTop, kIconSize, kIconSize);
        if (!row->icon.isNull())
            painter.drawImage(Visual(this, iconBox), row->icon);
        // The children count as invisible for accessibility as soon as the icon is not wholly
        // inside the control. This is done before the skip below, because rows that are not
        // painted need the right state too.
        const bool outside = iconBox.top() < 0 || iconBox.bottom() >= height();
        for (CWindowBase* child : {static_cast<CWindowBase*>(row->checkBox.get()),
                                   static_cast<CWindowBase*>(row->languageBox.get())}) {
            if (!child)
                continue;
            CAccessibleObject* accessible = child->GetAccessibleObject();
            const std::uint32_t bits = accessible->StateBits();
            accessible->SetStateBits(outside ? bits | kStateInvisible
                                             : bits & ~std::uint32_t(kStateInvisible));
        }
        // Rows scrolled out of the area to paint cost nothing to draw.
        if (row->bottom < event->rect().top() || row->textTop > event->rect().bottom())
            continue;
        painter.setPen(row->package->status != 0 ? DimmedTextColour() : TextColour());
        const int titleLeft = row->x + 73;
        const QRect title = DrawParagraph(painter, this, titleLeft, row->textTop, width() - 56,
                                          row->title, GetTextFont());
        // bottom() is the last pixel inside the title, hence the 1; the 5 is the gap. Gap, left
        // edge and right edges must equal those in MeasureRows, or the text would not fit the
        // measured row.
        DrawParagraph(painter, this, titleLeft, title.bottom() + 1 + 5, width() - 175, row->status,
                      GetTextFont());
    }
}

// Puts the given shown row at the top. A row outside the list is ignored. The bar is left alone
// when the move came from it.
void CPackageControl::ScrollTo(int topRow, bool moveScrollBar)
{
    const std::vector<Row*> shown = ShownRows();
    if (topRow < 0 || topRow >= int(shown.size()))
        return;
    m_topRow = topRow;
    // A difference of two text tops does not depend on the present offset, so it can be taken from
    // the old layout.
    const int offset = shown[std::size_t(topRow)]->textTop - shown.front()->textTop;
    m_scrollOffset = std::max(0, offset);
    if (moveScrollBar && m_scrollStrip)
        m_scrollStrip->Bar().SetPosition(m_scrollOffset, kScrollThumbPosition);
    m_layoutDirty = true;
    // Laid out at once and not left to the paint, so that a caller finds the new row positions
    // right away.
    LayOut();
    update();
}

// Turns a bar position into the row that covers it and scrolls there. With rows starting 50 apart,
// position 55 lies in the second row, so index 1 goes to the top. A position within the present
// top row changes nothing.
void CPackageControl::OnVScroll(int code, int position)
{
    if (code != kScrollThumbPosition && code != kScrollThumbTrack)
        return;
    if (m_selfScroll) {
        if (code == kScrollThumbPosition)
            m_selfScroll = false;
        return;
    }
    const std::vector<Row*> shown = ShownRows();
    if (shown.empty())
        return;
    const int first = shown.front()->textTop;
    for (int index = 0; index < int(shown.size()); ++index) {
        const Row* row = shown[std::size_t(index)];
        if (position >= row->textTop - first && position < row->bottom - first) {
            if (index != m_topRow)
                ScrollTo(index, false);
            return;
        }
    }
}

// Brings the row of a newly focused box into view, for instance when the user tabs through the
// boxes. Nothing moves if the row is already on top or wholly visible.
void CPackageControl::KeepVisible(QWidget* focused)
{
    if (!m_followFocus || !IsScrollBarShown())
        return;
    const std::vector<Row*> shown = ShownRows();
    for (int index = 0; index < int(shown.size()); ++index) {
        const Row* row = shown[std::size_t(index)];
        if (focused != row->checkBox.get() && focused != row->languageBox.get())
            continue;
        if (index == m_topRow || (row->bottom <= height() && row->textTop >= 0))
            return;
        for (int first = 0; first <= index; ++first) {
            // Takes the first top row that lets the focused row fit, so the list moves no further
            // than needed. With a height of 200, rows 50 apart and 47 high, index 5 ends at 297
            // from row 0 and 247 from row 1, but 197 from row 2, so row 2 goes to the top.
            if (row->bottom - shown[std::size_t(first)]->textTop < height()) {
                if (first != m_topRow) {
                    ScrollTo(first, true);
                    m_selfScroll = true;
                }
                return;
            }
        }
        return;
    }
}

void CPackageControl::OnButtonFocus(CImageButton& button, bool focused)
{
    // Losing the focus would otherwise set a disabled button to normal and make it usable again.
    if (button.GetState() == kButtonDisabled)
        return;
    button.SetState(focused ? kButtonFocused : kButtonNormal);
}

// Watches the check boxes and language boxes and leaves the events to the base class. After a
// mouse press on one of them, focus changes scroll nothing until the button is released, so the
// rows do not move under a held mouse button.
bool CPackageControl::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        KeepVisible(static_cast<QWidget*>(watched));
        break;
    case QEvent::MouseButtonPress:
        m_followFocus = false;
        break;
    case QEvent::MouseButtonRelease:
        m_followFocus = true;
        break;
    default:
        break;
    }
    return CWindowBase::eventFilter(watched, event);
}

void CPackageControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    for (Row* row : ShownRows()) {
        if (!row->checkBox || row->checkBox->IsChecked())
            continue;
        // The area reaches 3 beyond the box's left and top edge, so the look changes shortly
        // before the pointer arrives. Checked boxes are left out and keep their look.
        const QRect hover = Visual(this, QRect(row->x - 3, row->top - 3, 27, 27));
        row->checkBox->SetLook(hover.contains(point) ? 0 : 1);
    }
    CWindowBase::mouseMoveEvent(event);
}

// The index counts all rows, hidden ones included. Null means an index out of range or a row
// without a box.
CCheckBox* CPackageControl::CheckBoxOf(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rows[std::size_t(row)]->checkBox.get() : nullptr;
}

CInstallerComboBox* CPackageControl::LanguageBoxOf(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rows[std::size_t(row)]->languageBox.get() : nullptr;
}

PackageRecord* CPackageControl::PackageOf(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rows[std::size_t(row)]->package : nullptr;
}

// Reflects the last layout, so it moves with scrolling and is empty in height before the first
// LayOut.
QRect CPackageControl::RowArea(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return {};
    const Row& found = *m_rows[std::size_t(row)];
    return QRect(0, found.textTop, width(), found.bottom - found.textTop);
}

bool CPackageControl::IsScrollBarShown() const
{
    return m_scrollStrip && m_scrollStrip->IsShown();
}

} // namespace installer
