// The recipient field: its rows, the search while typing, completion, recognition and checks.

#include "ostrel/recipients/searchenginecontrol.h"

#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/controls/staticctrl.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/recipients/recipientpicker.h"
#include "ostrel/recipients/seskinmanager.h"
#include "ostrel/skin/skinmessages.h"

#include "phone/apiscope.h"
#include "phone/daconnectionmapper.h"
#include "platform/messages/messageevent.h"
#include "platform/wholepointer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <array>
#include <optional>

namespace ostrel {

namespace {

/// The caption of each recipient mode, and of each row.
constexpr std::array<std::uint32_t, 3> kModeStrings{33002, 33003, 33004};
constexpr std::uint32_t kListId = 30204;
// Milliseconds without a further key before the search runs. Starting the timer again restarts it,
// so a pause between two letters that is shorter than this triggers nothing.
constexpr int kSearchPause = 2000;
constexpr int kMinimumRowHeight = 60;
constexpr int kMinimumWidth = 330;
// Further proposals are reached by scrolling, since CalcListCtrlHeight gives the list no more
// height than this many rows.
constexpr int kMostListedRows = 5;
constexpr std::uint32_t kButtonIcon = 34022;
constexpr std::uint32_t kButtonDisabledIcon = 34023;
constexpr std::uint32_t kCaptionColour = 600;
constexpr int kCaptionPixels = 15;
constexpr int kCaptionWeight = 500;
/// Below the top of the row's button.
constexpr int kCaptionDrop = 3;
/// Between a row's button and its edit.
constexpr int kEditGap = 5;
/// A sunken edge's height: an edit with it has two.
constexpr int kEdgeHeight = 2;

// Warnings.
constexpr std::uint32_t kWarningCaption = 3;
constexpr std::uint32_t kNoPhoneNumber = 33604;
constexpr std::uint32_t kNoEmailAddress = 33605;
constexpr std::uint32_t kNeitherAddress = 33606;
constexpr std::uint32_t kNoContact = 33607;

/// The first widget after the host's own in the focus chain, for Tab out of the field.
void focusOutOfHost(QWidget* host, bool forward)
{
    // The focus chain is a ring, so the walk ends at the host again when no other widget takes
    // Tab. In that case the focus stays where it is. Widgets inside the host are passed over, or
    // Tab would land in the field once more.
    QWidget* next = forward ? host->nextInFocusChain() : host->previousInFocusChain();
    while (next && next != host
           && (host->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus)))
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    if (next && next != host)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

} // namespace

/// The field's state: one for the process.
struct CSearchEngineControl::Field
{
    /// The edits start 5 pixels right of the buttons' column.
    int m_iButtonWidth = 50;
    /// The proposal list's first height, and its first offset.
    int m_iListBoxHeight = 50;
    /// Per row: the edit's control id, the button's.
    std::array<std::array<std::uint32_t, 2>, 3> m_iControlIDs{
        {{1001, 1002}, {1003, 1004}, {1005, 1006}}};
    // Rows 0 to this count - 1 are in use; rowOf, edit and RowButton treat other rows as absent,
    // which lets callers ask for row + 1 or row - 1 without a check of their own.
    int m_iControlCount = 1;
    std::array<long, 3> m_lRecipientMode{0, 1, 2};
    // Lines that each edit shows at present, which is not the number its text needs: ResizeControl
    // caps it at m_sMaxLines and the edit scrolls beyond that.
    std::array<short, 3> m_sLineCount{1, 1, 1};
    short m_sMaxLines = 3;
    // Zero or less leaves the number of proposals uncut in UpdateContactList.
    short m_sResultLimit = 0;
    // Nonzero lets ValidateInput set a failed recipient in italics and a passed one upright.
    long m_lHighlighting = 1;
    // Nonzero makes both completions check the address format and warn. It also changes the order
    // in which CompleteBySemicolon inserts the ";".
    long m_lFormalValidityChecking = 0;
    long m_lThreeDimLook = 0;
    /// Added to an edit's height by the sunken border.
    int m_iBorderWidth = 0;
    int m_nEditcontrolWidth = 200;
    QFont m_hFont;
    /// Of one line of the edits, in that font.
    int m_lFontHeight = 16;
    // Receiver of the edits' signals and the event filter of the edits and buttons. A control
    // constructed later takes this place.
    CSearchEngineControl* owner = nullptr;
    std::unique_ptr<CZeltStaticCtrl> m_wndHostWindow;
    std::array<std::unique_ptr<CZeltCommonButtonCtrl>, 3> m_ctrlButton;
    /// While the host paints itself, before the captions go over it.
    bool hostPainting = false;
    // Held whole: the filter still sees their last events while they are destroyed.
    std::array<platform::WholePointer<QTextEdit>, 3> edits;
    // A child of the host's parent, not of the host, so deleting the host does not remove it.
    platform::WholePointer<QListWidget> m_wndContactListBox;
    // Result of the last successful search. ProposalMessage carries an index into this list, not a
    // row of the list box, because the list box leaves out repeated proposals.
    QStringList m_FoundContacts;
    int m_iNameLen = 0;
    bool m_bDisableChange = false;
    // While set, a moving caret does not hide the proposal list. Without it, typing or writing a
    // proposal into the edit would close the list at once.
    bool m_bDisableSelChange = false;
    std::vector<ISearchEngineNotify*> m_pNotify;
    QTimer m_uSearchTimer;
    // Becomes null when the edit is destroyed while a search is still pending.
    QPointer<QTextEdit> searchEdit;
    bool m_bSearchListOnly = false;
    std::vector<phone::ApiScope> families;
    std::unique_ptr<CSeSkinManager> g_pSeSkinManager;

    // Gives -1 for an object that is not the edit of a row in use, which is also how eventFilter
    // tells edits from other widgets.
    int rowOf(const QObject* object) const
    {
        for (int row = 0; row < m_iControlCount; ++row)
            if (edits[std::size_t(row)] == object)
                return row;
        return -1;
    }
    QTextEdit* edit(int row) const
    {
        return row >= 0 && row < m_iControlCount ? edits[std::size_t(row)].data() : nullptr;
    }
};

CSearchEngineControl::Field& CSearchEngineControl::field()
{
    // Created on the first call and kept until the process ends, so settings outlive a control:
    // the next one starts with those that its constructor does not reset.
    static Field state;
    return state;
}

namespace {

/// Sets a flag for the scope of one change that the field makes itself.
class FlagScope
{
public:
    // Remembers the earlier value instead of clearing the flag at the end, so an inner scope that
    // ends leaves the flag set for the outer one.
    explicit FlagScope(bool& flag)
        : m_flag(flag)
        , m_previous(std::exchange(flag, true))
    {}
    ~FlagScope() { m_flag = m_previous; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

// Indexes into this text serve as cursor positions throughout: in a plain text document a
// character and a paragraph break each take one place in both.
QString textOf(const QTextEdit* edit)
{
    return edit->toPlainText();
}

// The lower end of the selection, not the end where the cursor blinks. With a proposal selected
// from its first character, this still points into the recipient being typed.
int caretOf(const QTextEdit* edit)
{
    return edit->textCursor().selectionStart();
}

// The anchor may lie behind the position, which puts the blinking cursor at the front of the
// selection. Both are held within the text, because QTextCursor refuses a position outside it and
// would keep the old one.
void selectRange(QTextEdit* edit, int anchor, int position)
{
    QTextCursor cursor = edit->textCursor();
    const int length = int(textOf(edit).size());
    cursor.setPosition(std::clamp(anchor, 0, length));
    cursor.setPosition(std::clamp(position, 0, length), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

/// Replaces a range by plain text, which starts neither underlined nor in italics.
void replaceRange(QTextEdit* edit, int start, int end, const QString& text)
{
    // Works through the edit's own selection, so the earlier selection is lost and the caret ends
    // behind the new text. An empty range inserts; an empty text deletes.
    selectRange(edit, start, end);
    QTextCursor cursor = edit->textCursor();
    // The explicit empty format matters: without it the new text would take over the underline or
    // italics of its neighbours.
    cursor.insertText(text, QTextCharFormat());
    edit->setTextCursor(cursor);
}

void setCaret(QTextEdit* edit, int position)
{
    selectRange(edit, position, position);
}

/// Applies a character format to a range, keeping the selection.
void formatRange(QTextEdit* edit, int start, int end, const QTextCharFormat& format)
{
    // A separate cursor on the document does the work, so the user's caret and selection stay put.
    QTextCursor cursor(edit->document());
    const int length = int(textOf(edit).size());
    cursor.setPosition(std::clamp(start, 0, length));
    cursor.setPosition(std::clamp(end, 0, length), QTextCursor::KeepAnchor);
    // Merging touches just the properties set in the format. Underline (known contact) and italics
    // (failed check) can therefore change independently on the same range.
    cursor.mergeCharFormat(format);
}

} // namespace

// Construction and the rows.

CSearchEngineControl::CSearchEngineControl(const void*)
{
    Field& state = field();
    state.owner = this;
    if (IsRightToLeftUI())
        CZeltLib::SetLayout(1);
    // The skin manager belongs to the shared state and is reused if one exists already.
    if (!state.g_pSeSkinManager) {
        state.g_pSeSkinManager = std::make_unique<CSeSkinManager>();
        state.g_pSeSkinManager->Initialize(CResHandler::instance().GetThemeInstance());
    }
    state.m_nEditcontrolWidth = 400;
    for (const phone::Api api : {phone::Api::Devices, phone::Api::Content, phone::Api::Versit})
        state.families.emplace_back(api);
    m_iNameOrder = ReadNameOrder();
    state.m_lThreeDimLook = 0;
    state.m_iBorderWidth = 0;
    state.m_uSearchTimer.setSingleShot(true);
    // With this control as context, the connection ends when the control does, although the timer
    // itself lives on in the shared state.
    QObject::connect(&state.m_uSearchTimer, &QTimer::timeout, this, [] {
        Field& current = field();
        if (QTextEdit* edit = current.searchEdit)
            UpdateContactList(edit, current.m_bSearchListOnly);
    });
}

// The order matters. The timer stops first, so no search starts on widgets that are going away;
// the buttons go before the host they stand in; and deleting the host also deletes the edits, its
// children.
CSearchEngineControl::~CSearchEngineControl()
{
    Field& state = field();
    state.m_uSearchTimer.stop();
    CloseDeviceManager();
    for (auto& button : state.m_ctrlButton)
        button.reset();
    delete state.m_wndContactListBox.data();
    if (state.m_wndHostWindow) {
        // The widget is fetched before the wrapper lets go of it, and deleted here while the
        // wrapper still exists.
        QWidget* host = state.m_wndHostWindow->GetHWND();
        state.m_wndHostWindow->UnsubclassWindow(true);
        delete host;
        state.m_wndHostWindow.reset();
    }
    state.g_pSeSkinManager.reset();
    state.m_FoundContacts.clear();
    state.m_pNotify.clear();
    phone::CDAConnectionMapper::instance().ReleaseAll();
    state.families.clear();
    // Another control may have been constructed in the meantime; its claim must not be erased.
    if (state.owner == this)
        state.owner = nullptr;
}

// Answers 1 on success and 0 for a row count outside 1 to kMaxRows, a missing parent or a host
// that could not be created. On 0 none of the edits nor the list has been built by this call.
int CSearchEngineControl::Create(void*, std::uint32_t style, QRect rectangle, QWidget* parent,
                                 std::uint32_t id, int rows)
{
    Field& state = field();
    if (rows < 1 || rows > kMaxRows || !parent)
        return 0;
    state.m_iControlCount = rows;
    // A height below 60 is replaced by 60 for each row: 50 with three rows becomes 180. The width
    // is raised to 330 in the same way, whatever the number of rows.
    if (rectangle.height() < kMinimumRowHeight)
        rectangle.setHeight(kMinimumRowHeight * rows);
    if (rectangle.width() < kMinimumWidth)
        rectangle.setWidth(kMinimumWidth);

    state.m_wndHostWindow = std::make_unique<CZeltStaticCtrl>();
    QWidget* host = state.m_wndHostWindow->Create(parent, rectangle, id, style | 0x10000000);
    if (!host)
        return 0;
    // The filter must be in place before the host is first painted or clicked: it draws the
    // captions and receives the buttons' commands.
    host->installEventFilter(this);

    // The resource module is switched for the building of the rows and put back afterwards. A
    // return added in between would leave it switched for the rest of the program.
    const ModuleHandle previous = CZeltLib::m_hInstRes;
    CZeltLib::m_hInstRes = CResHandler::instance().GetThemeInstance();
    loadPrivateFontsOnce();
    // At the minimum width of 330 this leaves 330 - 50 - 5 = 275 pixels for an edit.
    state.m_nEditcontrolWidth = rectangle.width() - state.m_iButtonWidth - 5;
    for (int row = 0; row < rows; ++row)
        CreateRow(row);
    CZeltLib::m_hInstRes = previous;

    // Made a sibling of the host so that it can extend below it: the host ends at the last edit
    // and would clip a child there.
    auto* list = new QListWidget(parent);
    setControlId(list, kListId);
    list->setGeometry(state.m_iButtonWidth + 5, state.m_iListBoxHeight + 2,
                      state.m_nEditcontrolWidth, state.m_iListBoxHeight);
    // A list box scrolls up and down only: a proposal wider than the list is cut.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->hide();
    list->installEventFilter(this);
    // A list widget gets its mouse events on the viewport, so a filter on the list alone would
    // miss clicks and drags.
    list->viewport()->installEventFilter(this);
    state.m_wndContactListBox = list;

    // Comes last because SetFont reaches just the edits and the list that exist by then.
    QFont font = QApplication::font();
    font.setPixelSize(14);
    SetFont(font);
    return 1;
}

// Needs the host, and takes its width from m_nEditcontrolWidth, so Create sets both before calling
// it.
void CSearchEngineControl::CreateRow(int row)
{
    Field& state = field();
    QWidget* host = state.m_wndHostWindow->GetHWND();
    const auto index = std::size_t(row);
    // The buttons are 50 pixels square and 55 apart: rows 0, 1 and 2 start at 0, 55 and 110.
    const QRect buttonRect(0, 55 * row, state.m_iButtonWidth, state.m_iButtonWidth);

    state.m_ctrlButton[index] = std::make_unique<CZeltCommonButtonCtrl>();
    if (QWidget* button =
            state.m_ctrlButton[index]->Create(host, buttonRect, state.m_iControlIDs[index][1],
                                              0x56010000, 0x4, kCommonButtonMedium)) {
        state.m_ctrlButton[index]->SetButtonIcon(kButtonIcon, kButtonDisabledIcon, 0);
        button->installEventFilter(state.owner);
        button->show();
    }
    // Comes after the button's creation, since the caption is written into the button's widget.
    SetRecipientMode(state.m_lRecipientMode[index], row);

    auto* edit = new QTextEdit(host);
    setControlId(edit, state.m_iControlIDs[index][0]);
    edit->setAcceptRichText(false);
    edit->setTabChangesFocus(false);
    edit->setLineWrapMode(QTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditBorder(edit, state.m_lThreeDimLook);
    // QRect::bottom() is the last pixel inside, hence the + 1. The edit starts 27 pixels above the
    // button's lower edge: row 0 at 50 - 27 = 23, row 1 at 105 - 27 = 78. The space above it holds
    // the painted caption.
    edit->setGeometry(state.m_iButtonWidth + 5, buttonRect.bottom() + 1 - 27,
                      state.m_nEditcontrolWidth, CalcEditCtrlHeight(1));
    edit->installEventFilter(state.owner);
    edit->show();
    state.edits[index] = edit;
    QObject::connect(edit, &QTextEdit::textChanged, state.owner, [edit] { OnTextChanged(edit); });
    // A caret moved by the user leaves the recipient that the proposals were made for, so the list
    // closes. Moves made by the field itself run under the flag and keep it open.
    QObject::connect(edit, &QTextEdit::cursorPositionChanged, state.owner, [] {
        if (!field().m_bDisableSelChange)
            HideContactListBox(1);
    });
}

// Lines, border and padding together. With a line height of 16, padding of 8 and no border, one
// line takes 24 pixels and three take 56.
int CSearchEngineControl::CalcEditCtrlHeight(int lines)
{
    return lines * LineHeight() + field().m_iBorderWidth + EditPadding();
}

int CSearchEngineControl::LineHeight()
{
    return field().m_lFontHeight;
}

void CSearchEngineControl::TakeLineHeight(const QTextEdit* edit)
{
    // A line of the edit may be taller than the font's line spacing, as when a glyph comes from
    // another font.
    const QTextLayout* layout = edit->document()->firstBlock().layout();
    // A document that has no laid-out line yet keeps the previous height. The height is rounded up
    // and at least 1, because LineCount divides by it.
    if (layout && layout->lineCount() > 0)
        field().m_lFontHeight = std::max(1, int(std::ceil(layout->lineAt(0).height())));
}

// Total space above and below the lines: half the smaller of the edit's line height and the system
// font's height. The document margin is set to half of this, as it applies to both sides; the two
// must stay in step or the last line is cut or floats.
int CSearchEngineControl::EditPadding()
{
    const int system = QFontMetrics(QApplication::font()).height();
    return std::min(LineHeight(), system) / 2;
}

void CSearchEngineControl::setEditBorder(QTextEdit* edit, bool sunken)
{
    edit->setFrameStyle(sunken ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    // The width counts just with the sunken frame; its two edges are the 4 pixels that
    // SetThreeDimLook adds to m_iBorderWidth.
    edit->setLineWidth(kEdgeHeight);
    edit->document()->setDocumentMargin(EditPadding() / 2.0);
}

// Settings.

short CSearchEngineControl::GetMaxLines()
{
    return field().m_sMaxLines;
}
// Just stores the value; an edit takes it up the next time ResizeControl runs for it.
void CSearchEngineControl::SetMaxLines(short lines)
{
    field().m_sMaxLines = lines;
}
short CSearchEngineControl::GetResultLimit()
{
    return field().m_sResultLimit;
}
void CSearchEngineControl::SetResultLimit(short limit)
{
    field().m_sResultLimit = limit;
}
long CSearchEngineControl::GetHighlighting()
{
    return field().m_lHighlighting;
}
void CSearchEngineControl::SetHighlighting(long on)
{
    field().m_lHighlighting = on;
}
long CSearchEngineControl::GetFormalValidityChecking()
{
    return field().m_lFormalValidityChecking;
}
// Just stores the value: recipients already in the edits keep their marking until they are checked
// again.
void CSearchEngineControl::SetFormalValidityChecking(long on)
{
    field().m_lFormalValidityChecking = on;
}
long CSearchEngineControl::GetThreeDimLook()
{
    return field().m_lThreeDimLook;
}

void CSearchEngineControl::SetThreeDimLook(long on)
{
    Field& state = field();
    state.m_lThreeDimLook = on;
    // Must be set before the loop, because CalcEditCtrlHeight reads it for the new heights.
    state.m_iBorderWidth = on ? 2 * kEdgeHeight : 0;
    for (int row = 0; row < state.m_iControlCount; ++row)
        if (QTextEdit* edit = state.edit(row)) {
            setEditBorder(edit, on);
            edit->resize(edit->width(), CalcEditCtrlHeight(state.m_sLineCount[std::size_t(row)]));
        }
}

void CSearchEngineControl::SetRecipientMode(long mode, int row)
{
    Field& state = field();
    if (row < 0 || row >= state.m_iControlCount)
        return;
    state.m_lRecipientMode[std::size_t(row)] = mode;
    // A mode other than 1 or 2 shows the first caption but is stored as given, so GetRecipientMode
    // hands back the original number.
    const std::uint32_t text = mode == 1   ? kModeStrings[1]
                               : mode == 2 ? kModeStrings[2]
                                           : kModeStrings[0];
    if (auto& button = state.m_ctrlButton[std::size_t(row)]; button && button->GetHWND()) {
        const QString caption = Ostrel_LoadString(text);
        button->GetHWND()->setWindowTitle(caption);
        button->GetHWND()->setAccessibleName(caption);
        if (button->GetHWND()->toolTip().isEmpty())
            button->SetTooltip(caption);
    }
}

// Answers -1 for a row that does not exist.
long CSearchEngineControl::GetRecipientMode(int row)
{
    const Field& state = field();
    return row >= 0 && row < state.m_iControlCount ? state.m_lRecipientMode[std::size_t(row)] : -1;
}

QString CSearchEngineControl::GetText(int row)
{
    const QTextEdit* edit = field().edit(row);
    return edit ? textOf(edit) : QString();
}

QString CSearchEngineControl::GetRecipients(int row)
{
    // Reads the edit's text as it stands, so a recipient still being typed takes part as well.
    const QTextEdit* edit = field().edit(row);
    return edit ? AddressList(textOf(edit)) : QString();
}

// Replaces the row's text, except that a leading ";" means "append". With "Bo <456>; " in the
// edit, ";Anna" gives "Bo <456>; Anna;" when the search finds nothing for "Anna".
void CSearchEngineControl::SetText(const QString& text, int row)
{
    QTextEdit* edit = field().edit(row);
    if (!edit)
        return;
    if (text.startsWith(u';')) {
        setCaret(edit, int(textOf(edit).size()));
        edit->textCursor().insertText(text.mid(1), QTextCharFormat());
        // CompleteBySemicolon works on the recipient under the caret, so the caret has to stand
        // behind the appended text.
        setCaret(edit, int(textOf(edit).size()));
        CompleteBySemicolon(edit);
    } else {
        const FlagScope quiet(field().m_bDisableChange);
        edit->setPlainText(text);
    }
    // Both branches bring in unformatted text, so the underlines are worked out again over the
    // whole row.
    VerifyNames(edit);
}

// The answer goes to allValid: 1 when all recipients pass or no check was asked for, 0 when at
// least one fails. It is left untouched when the row does not exist.
void CSearchEngineControl::Validate(int checkFormat, int checkContacts, int* allValid, int row)
{
    QTextEdit* edit = field().edit(row);
    if (!edit || !allValid)
        return;
    *allValid = 1;
    if (!checkFormat && !checkContacts)
        return;
    // The loop goes on after a failure, so that each recipient gets its own marking. ValidateInput
    // changes formats but not characters, which keeps the positions taken beforehand valid. No
    // warnings are shown here.
    for (const RecipientLocation& location : GetContacts(textOf(edit)))
        if (!ValidateInput(edit, location.strText, location.iStart, location.iEnd, checkFormat,
                           checkContacts, false))
            *allValid = 0;
}

void CSearchEngineControl::SetFocusToEditBox(int row)
{
    Field& state = field();
    // A row that does not exist falls back to the first one.
    QTextEdit* edit = state.edit(row) ? state.edit(row) : state.edit(0);
    if (edit)
        edit->setFocus();
}

// The focus has to be in one of the edits; a row's button or the proposal list does not count.
int CSearchEngineControl::HasFocus()
{
    return field().rowOf(QApplication::focusWidget()) >= 0 ? 1 : 0;
}

std::int64_t CSearchEngineControl::SendMessageToEditBox(std::uint32_t message, std::uint64_t wParam,
                                                        std::int64_t lParam, int row)
{
    QTextEdit* edit = field().edit(row);
    return edit ? sendSkinMessage(edit, message, wParam, lParam) : 0;
}

// Zero shows the list where it last stood and with its old rows; ShowContactListBox is the way to
// place it as well.
void CSearchEngineControl::HideContactListBox(int hide)
{
    if (QListWidget* list = field().m_wndContactListBox)
        list->setVisible(hide == 0);
}

QRect CSearchEngineControl::GetHostWindowRect()
{
    const Field& state = field();
    if (!state.m_wndHostWindow || !state.m_wndHostWindow->GetHWND())
        return {};
    QWidget* host = state.m_wndHostWindow->GetHWND();
    // In screen coordinates, unlike the rectangle given to Create.
    return QRect(host->mapToGlobal(QPoint(0, 0)), host->size());
}

// Uses just the size: the host is not moved. Its height is cut to the lower edge of the last edit,
// so a larger rectangle leaves no empty strip below the rows.
void CSearchEngineControl::SetHostWindowRect(const QRect& rectangle)
{
    Field& state = field();
    if (!state.m_wndHostWindow || !state.m_wndHostWindow->GetHWND())
        return;
    state.m_nEditcontrolWidth = rectangle.width() - state.m_iButtonWidth - 5;
    int bottom = 0;
    for (int row = 0; row < state.m_iControlCount; ++row) {
        QTextEdit* edit = state.edit(row);
        edit->resize(state.m_nEditcontrolWidth,
                     CalcEditCtrlHeight(state.m_sLineCount[std::size_t(row)]));
        bottom = edit->geometry().bottom() + 1;
    }
    state.m_wndHostWindow->GetHWND()->resize(rectangle.width(),
                                             std::min(rectangle.height(), bottom));
}

void CSearchEngineControl::SetFont(const QFont& font)
{
    Field& state = field();
    state.m_hFont = font;
    // Set before the loop because EditPadding depends on it. It is a first estimate from the font;
    // TakeLineHeight replaces it with a measured height at the next resize.
    state.m_lFontHeight = QFontMetrics(font).lineSpacing();
    for (int row = 0; row < state.m_iControlCount; ++row)
        if (QTextEdit* edit = state.edit(row)) {
            edit->setFont(font);
            edit->document()->setDocumentMargin(EditPadding() / 2.0);
        }
    if (state.m_wndContactListBox)
        state.m_wndContactListBox->setFont(font);
}

// Null and a listener already registered are ignored, so OnResize comes once per listener. The
// field does not own listeners: one must be unregistered before it is destroyed.
void CSearchEngineControl::RegisterNotifyIF(ISearchEngineNotify* listener)
{
    auto& listeners = field().m_pNotify;
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void CSearchEngineControl::UnregisterNotifyIF(ISearchEngineNotify* listener)
{
    auto& listeners = field().m_pNotify;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void CSearchEngineControl::FireResize()
{
    // Iterates over a copy, so a listener may register or unregister from within OnResize without
    // disturbing the loop.
    const std::vector<ISearchEngineNotify*> listeners = field().m_pNotify;
    for (ISearchEngineNotify* listener : listeners)
        listener->OnResize();
}

QWidget* CSearchEngineControl::HostWindow()
{
    return field().m_wndHostWindow ? field().m_wndHostWindow->GetHWND() : nullptr;
}

QWidget* CSearchEngineControl::EditBox(int row)
{
    return field().edit(row);
}

QWidget* CSearchEngineControl::RowButton(int row)
{
    const Field& state = field();
    return row >= 0 && row < state.m_iControlCount && state.m_ctrlButton[std::size_t(row)]
               ? state.m_ctrlButton[std::size_t(row)]->GetHWND()
               : nullptr;
}

QWidget* CSearchEngineControl::ContactListBox()
{
    return field().m_wndContactListBox;
}

const QStringList& CSearchEngineControl::FoundContacts()
{
    return field().m_FoundContacts;
}

// Typing and searching.

void CSearchEngineControl::StartSearchTimer(QTextEdit* edit, bool listOnly)
{
    // One timer serves all rows: a key in another row replaces the pending edit, and the earlier
    // row's search is dropped.
    Field& state = field();
    state.m_bSearchListOnly = listOnly;
    state.searchEdit = edit;
    state.m_uSearchTimer.start(kSearchPause);
}

void CSearchEngineControl::OnTextChanged(QTextEdit* edit)
{
    // Every change only resizes, whether the field made it (under m_bDisableChange) or the user
    // did: a paste, which also starts a search, is handled among the keys.
    ResizeControl(edit, false);
}

// Runs when typing pauses. The recipient under the caret is searched by name and, failing that, by
// address. One hit completes the text in place; several open the list with the first one written
// into the edit. After a deletion (listOnly) the text stays untouched, since completing it would
// bring back what was just removed.
void CSearchEngineControl::UpdateContactList(QTextEdit* edit, bool listOnly)
{
    Field& state = field();
    const std::optional<CaretRecipient> recipient = ExtractName(textOf(edit), caretOf(edit));
    if (!recipient)
        return;
    bool byName = true;
    QStringList found;
    if (!SearchValues(recipient->text, true, found)) {
        byName = false;
        if (!SearchValues(recipient->text, false, found))
            return;
    }
    if (state.m_sResultLimit > 0 && state.m_sResultLimit < found.size())
        found = found.mid(0, state.m_sResultLimit);
    // Stored after the cut, so the list box and the index in ProposalMessage refer to the same
    // shortened result.
    state.m_FoundContacts = found;
    const int typedLength = int(recipient->text.size());
    const int start = recipient->start;

    if (found.size() == 1) {
        state.m_iNameLen = typedLength;
        if (listOnly) {
            AddStrings();
            ShowContactListBox(edit);
            return;
        }
        // Both flags are set before the first write: the caret moves made here are not the user's.
        const FlagScope quiet(state.m_bDisableSelChange);
        const FlagScope unchanged(state.m_bDisableChange);
        const QString proposal = found.first();
        replaceRange(edit, start, start + typedLength, proposal);
        // The part the user did not type gets selected, so the next key overwrites it. By name,
        // "An" at 0 with "Anna Berg <123>" selects from 2 to the end. By address, "12" is found at
        // 11 in the proposal, so the tail starts at 0 + 2 + 11 = 13 and covers "3>". A typed text
        // not found literally counts as position 0.
        const int tailStart =
            byName ? start + typedLength
                   : start + typedLength
                         + int(std::max<qsizetype>(proposal.indexOf(recipient->text), 0));
        // Anchor at the end, caret at the front of the tail, so the cursor stays right behind the
        // typed text.
        selectRange(edit, start + int(proposal.size()), tailStart);
        return;
    }
    AddStrings();
    ShowContactListBox(edit);
    if (listOnly)
        return;
    const FlagScope quiet(state.m_bDisableSelChange);
    const FlagScope unchanged(state.m_bDisableChange);
    replaceRange(edit, start, start + typedLength, found.first());
    // Here the whole proposal is selected, not just its tail: PreviewProposal and TakeProposal
    // replace the selection with another proposal.
    selectRange(edit, start, start + int(found.first().size()));
    state.m_iNameLen = int(found.first().size());
}

void CSearchEngineControl::AddStrings()
{
    QListWidget* list = field().m_wndContactListBox;
    if (!list)
        return;
    list->clear();
    // MatchFixedString ignores case, so proposals that differ in case alone are shown once. The
    // list's rows may thus be fewer than m_FoundContacts.
    for (const QString& proposal : field().m_FoundContacts)
        if (list->findItems(proposal, Qt::MatchFixedString).isEmpty())
            list->addItem(proposal);
    // With the first row current, the first press of Down moves to the second proposal.
    list->setCurrentRow(0);
}

// Expects the list to exist; PlaceContactListBox checks that. With a frame of 1, seven proposals
// and rows of 18 pixels it gives 2 + 5 * 18 = 92. An empty list has a row hint of -1, which is
// raised to 1.
int CSearchEngineControl::CalcListCtrlHeight()
{
    const QListWidget* list = field().m_wndContactListBox;
    const int rows = std::min(list->count(), kMostListedRows);
    return 2 * list->frameWidth() + rows * std::max(list->sizeHintForRow(0), 1);
}

void CSearchEngineControl::PlaceContactListBox(QTextEdit* edit)
{
    QListWidget* list = field().m_wndContactListBox;
    if (!list)
        return;
    // The list lies under the edit, in the coordinates of the host's parent.
    const QPoint corner = edit->mapTo(list->parentWidget(), QPoint(0, edit->height()));
    // DockedEdit finds the list's row by comparing this exact corner, so an offset added here must
    // be added there too.
    list->setGeometry(corner.x(), corner.y(), field().m_nEditcontrolWidth, CalcListCtrlHeight());
}

void CSearchEngineControl::ShowContactListBox(QTextEdit* edit)
{
    QListWidget* list = field().m_wndContactListBox;
    if (!list)
        return;
    PlaceContactListBox(edit);
    // The siblings that share the list's parent could otherwise cover it.
    list->raise();
    list->show();
}

// Accepts the proposal at an index of m_FoundContacts, then completes it as Enter would. An index
// outside the result changes nothing, not even the list's visibility.
void CSearchEngineControl::TakeProposal(QTextEdit* edit, int index)
{
    Field& state = field();
    if (index < 0 || index >= state.m_FoundContacts.size())
        return;
    const QTextCursor cursor = edit->textCursor();
    const int start = cursor.selectionStart();
    {
        const FlagScope unchanged(state.m_bDisableChange);
        const FlagScope quiet(state.m_bDisableSelChange);
        // Worked out before the text changes, because its positions belong to the old text.
        const std::optional<CaretRecipient> recipient = ExtractName(textOf(edit), start);
        // A previewed proposal is still selected and gets replaced. Without a selection, as after
        // a deletion, the whole recipient under the caret makes way.
        if (cursor.hasSelection())
            replaceRange(edit, cursor.selectionStart(), cursor.selectionEnd(),
                         state.m_FoundContacts[index]);
        else if (recipient)
            replaceRange(edit, recipient->start, recipient->end, state.m_FoundContacts[index]);
        // The caret returns into the recipient, since CompleteByEnter looks for the one under the
        // caret.
        setCaret(edit, start);
    }
    HideContactListBox(1);
    CompleteByEnter(edit);
}

// Expects a list with at least one row; the caller makes sure it is visible. The step stops at the
// first and last row and does not wrap round.
void CSearchEngineControl::PreviewProposal(QTextEdit* edit, int step)
{
    Field& state = field();
    QListWidget* list = state.m_wndContactListBox;
    const int row = std::clamp(list->currentRow() + step, 0, list->count() - 1);
    list->setCurrentRow(row);
    const QString proposal = list->item(row)->text();
    const FlagScope unchanged(state.m_bDisableChange);
    const FlagScope quiet(state.m_bDisableSelChange);
    const QTextCursor cursor = edit->textCursor();
    const int start = cursor.selectionStart();
    // Replaces the proposal selected by the previous step, and selects the new one so that the
    // next step can do the same.
    replaceRange(edit, start, cursor.selectionEnd(), proposal);
    selectRange(edit, start, start + int(proposal.size()));
}

// Completion.

QString CSearchEngineControl::CheckNumberOrEmail(const QString& typed)
{
    // Gives the first matching contact entry, or an empty text when there is none. A text shaped
    // like an address is looked up as such first; if that fails it is still tried as a name.
    // Direction marks are removed beforehand, as they would spoil the comparison.
    QString recipient = typed;
    RemoveUnicodeControlCharacters(recipient);
    QStringList entries;
    const QString trimmed = QString(recipient).trimmed();
    if ((IsValidPhoneNumber(trimmed) || IsValidEmailAddress(trimmed))
        && SearchValues(trimmed, false, entries))
        return entries.first();
    if (SearchValues(recipient, true, entries))
        return entries.first();
    return {};
}

// Completes the recipient under the caret: puts in its contact entry if one is found, makes sure a
// ";" follows, then refreshes underlines and checks. Without a recipient there, the text stays as
// it is.
void CSearchEngineControl::CompleteByEnter(QTextEdit* edit)
{
    Field& state = field();
    // Paired with the call at the end of the method; a return in between would leave the limit
    // switched off.
    ApplySearchLimit(false);
    const QString text = textOf(edit);
    const std::optional<CaretRecipient> recipient = ExtractName(text, caretOf(edit));
    if (recipient) {
        int end = recipient->end;
        const QString entry = CheckNumberOrEmail(recipient->text);
        {
            const FlagScope unchanged(state.m_bDisableChange);
            const FlagScope quiet(state.m_bDisableSelChange);
            if (!entry.isEmpty()) {
                replaceRange(edit, recipient->start, recipient->end, entry);
                // The replacement usually has another length than the typed text, so the end is
                // reckoned from the entry: "Anna" at 0 replaced by "Anna Berg <123>" moves it from
                // 4 to 15.
                end = recipient->start + int(entry.size());
            }
            const QString now = textOf(edit);
            // When a ";" follows already, as in the middle of a list, no second one is added; the
            // caret moves behind it and the space, at most to the end of the text. Otherwise "; "
            // goes in, and an entry ending at 15 leaves the caret at 17.
            if (end < now.size() && now[end] == u';') {
                setCaret(edit, std::min(end + 2, int(now.size())));
            } else {
                replaceRange(edit, end, end, u"; "_qs);
                setCaret(edit, end + 2);
            }
        }
        HideContactListBox(1);
        VerifyNames(edit);
        ValidateInput(edit, recipient->text, recipient->start, end, state.m_lFormalValidityChecking,
                      0, true);
    }
    ApplySearchLimit(true);
}

// Does the work of the ";" key, which RichEditProc does not pass on to the edit. Unlike
// CompleteByEnter it adds no space.
void CSearchEngineControl::CompleteBySemicolon(QTextEdit* edit)
{
    Field& state = field();
    const bool formal = state.m_lFormalValidityChecking != 0;
    if (formal) {
        // With the format check on, the ";" goes in before the lookup and the caret steps back in
        // front of it, so the recipient is already ended there. Further down the caret only has to
        // step over it, instead of inserting one.
        edit->textCursor().insertText(u";"_qs);
        setCaret(edit, caretOf(edit) - 1);
    }
    const std::optional<CaretRecipient> recipient = ExtractName(textOf(edit), caretOf(edit));
    int end = recipient ? recipient->end : caretOf(edit);
    if (recipient) {
        const QString entry = CheckNumberOrEmail(recipient->text);
        if (!entry.isEmpty()) {
            const FlagScope unchanged(state.m_bDisableChange);
            const FlagScope quiet(state.m_bDisableSelChange);
            replaceRange(edit, recipient->start, recipient->end, entry);
            end = recipient->start + int(entry.size());
            // Puts the caret right behind the entry, where the ";" stands or is about to be
            // inserted.
            setCaret(edit, end);
        }
    }
    if (formal)
        setCaret(edit, caretOf(edit) + 1);
    else
        edit->textCursor().insertText(u";"_qs);
    HideContactListBox(1);
    VerifyNames(edit);
    if (recipient)
        ValidateInput(edit, recipient->text, recipient->start, end, state.m_lFormalValidityChecking,
                      0, true);
}

// Recognition and checks.

void CSearchEngineControl::VerifyNames(QTextEdit* edit)
{
    // Underlines the recipients that are known contacts. The underline is first taken off the
    // whole text, so one that no longer matches loses it.
    Field& state = field();
    const FlagScope unchanged(state.m_bDisableChange);
    const FlagScope quiet(state.m_bDisableSelChange);
    const QString text = textOf(edit);
    Underline(edit, 0, int(text.size()), true);
    int position = 0;
    while (position < text.size()) {
        // Skips separators and leading spaces. In "Anna Berg <123>; Bo" the first recipient covers
        // 0 to 15, the next search starts at 16, and the space moves it to 17. Text ending in ";"
        // or spaces gives an empty recipient, which is not looked up.
        while (position < text.size() && (text[position] == u' ' || text[position] == u';'))
            ++position;
        qsizetype end = text.indexOf(u';', position);
        if (end < 0)
            end = text.size();
        const QString recipient = text.mid(position, end - position);
        if (!recipient.isEmpty() && IsKnownRecipient(recipient))
            Underline(edit, position, int(end), false);
        position = int(end) + 1;
    }
}

// The last argument is turned round: true removes the underline.
void CSearchEngineControl::Underline(QTextEdit* edit, int start, int end, bool plain)
{
    QTextCharFormat format;
    format.setFontUnderline(!plain);
    formatRange(edit, start, end, format);
}

void CSearchEngineControl::Highlight(QTextEdit* edit, int start, int end, bool valid)
{
    QTextCharFormat format;
    // A recipient that passes loses its italics, so a corrected one returns to normal.
    format.setFontItalic(!valid);
    formatRange(edit, start, end, format);
}

// Decides by form. "name <address>" must match a contact entry as a whole, "<address>" is looked
// up by the address alone, and text without "<" is not known, even if a contact has that name.
bool CSearchEngineControl::IsKnownRecipient(const QString& recipient)
{
    const qsizetype open = recipient.lastIndexOf(u'<');
    QStringList entries;
    // The last "<" opens the address. There must be at least one character of name and one before
    // the bracket: in "Anna Berg <123>" it stands at 10, so the name is the first 9 characters.
    if (open >= 2) {
        const QString name = recipient.left(open - 1);
        const QString whole = QString(recipient).trimmed();
        // Finding the name is not enough: the entry has to be the same including its address, so a
        // known name with another address stays unmarked.
        if (SearchValues(name, true, entries))
            return entries.contains(whole);
        return false;
    }
    if (recipient.startsWith(u'<'))
        return !CheckNumberOrEmail(GetNameAndAddress(recipient).address).isEmpty();
    return false;
}

// The format is checked first and the contacts just when it passed, so at most one warning arises.
// With both checks off it answers true and leaves the marking alone.
bool CSearchEngineControl::ValidateInput(QTextEdit* edit, const QString& recipient, int start,
                                         int end, long checkFormat, long checkContacts,
                                         bool warnings)
{
    Field& state = field();
    if (!checkFormat && !checkContacts)
        return true;
    const NameAndAddress parts = GetNameAndAddress(recipient);
    std::uint32_t warning = 0;
    if (checkFormat) {
        const bool number = IsValidPhoneNumber(parts.address) != 0;
        const bool email = IsValidEmailAddress(parts.address) != 0;
        // Filter 1 wants an e-mail address, 2 a phone number, 3 accepts either. Other values let
        // every address pass.
        switch (m_lAddressFilter) {
        case 3:
            warning = number || email ? 0 : kNeitherAddress;
            break;
        case 1:
            warning = email ? 0 : kNoEmailAddress;
            break;
        case 2:
            warning = number ? 0 : kNoPhoneNumber;
            break;
        default:
            break;
        }
    }
    // A recipient without a name passes the contact check, as there is nothing to look up.
    if (!warning && checkContacts && !parts.name.isEmpty()) {
        ApplySearchLimit(false);
        QStringList entries;
        SearchValues(parts.name, true, entries);
        ApplySearchLimit(true);
        // A search hit alone does not do: one entry must bear exactly this name.
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
            return GetNameAndAddress(entry).name == parts.name;
        });
        warning = listed ? 0 : kNoContact;
    }
    const bool valid = warning == 0;
    if (!valid && warnings) {
        CZeltCommonMessageBox::Show(HostWindow(), Ostrel_LoadString(warning),
                                    Ostrel_LoadString(kWarningCaption), MB_ICONHAND);
        // The message box took the focus; it goes back to the edit so that the user can correct
        // the entry.
        edit->setFocus();
    }
    if (state.m_lHighlighting) {
        const FlagScope unchanged(state.m_bDisableChange);
        Highlight(edit, start, end, valid);
    }
    return valid;
}

// Size.

int CSearchEngineControl::LineCount(const QTextEdit* edit)
{
    // Measures the laid-out document, so wrapped lines count as well as paragraphs. A height of 40
    // with margins of 4 leaves 32, which is 2 lines of 16. Rounding absorbs fractions in the
    // layout, and an empty text counts as one line.
    const qreal height = edit->document()->documentLayout()->documentSize().height()
                         - 2 * edit->document()->documentMargin();
    return std::max(1, int(std::lround(height / LineHeight())));
}

// Fits an edit to its text within m_sMaxLines, moves the rows below and resizes the host.
// Listeners hear of it through FireResize just when something was resized.
void CSearchEngineControl::ResizeControl(QTextEdit* edit, bool scrollBack)
{
    Field& state = field();
    const int row = state.rowOf(edit);
    if (row < 0)
        return;
    // Must come before LineCount and CalcEditCtrlHeight, which both build on the measured line
    // height.
    TakeLineHeight(edit);
    const int lines = LineCount(edit);
    short& current = state.m_sLineCount[std::size_t(row)];
    if (lines == current && edit->height() == CalcEditCtrlHeight(current))
        return;
    // The edit is at its limit already and scrolls instead of growing: with a limit of 3, a fourth
    // line changes nothing.
    if (lines > state.m_sMaxLines && current == state.m_sMaxLines)
        return;
    // Taken before the resize, while the old distance to the next row can still be read.
    const int gap =
        row + 1 < state.m_iControlCount ? state.edit(row + 1)->y() - edit->geometry().bottom() : 0;
    current = short(std::min<int>(lines, state.m_sMaxLines));
    edit->resize(edit->width(), CalcEditCtrlHeight(current));
    // The proposals stay right under the edit as it grows or shrinks.
    PlaceContactListBox(edit);
    state.m_nEditcontrolWidth = edit->width();

    int bottom = edit->geometry().bottom() + 1;
    // Each row is placed from the lower edge of the one above it, so the rows have to be handled
    // from top to bottom.
    for (int next = row + 1; next < state.m_iControlCount; ++next) {
        QTextEdit* below = state.edit(next);
        below->setGeometry(below->x(), bottom + gap, below->width(),
                           CalcEditCtrlHeight(state.m_sLineCount[std::size_t(next)]));
        if (QWidget* button = RowButton(next))
            button->move(button->x(), below->geometry().bottom() + 1 + 5 - button->height());
        bottom = below->geometry().bottom() + 1;
    }
    if (scrollBack && state.m_sMaxLines > 1)
        edit->ensureCursorVisible();
    if (QWidget* host = HostWindow()) {
        host->resize(host->width(), bottom);
        // The captions are painted on the host itself, so moved rows need a fresh paint.
        host->update();
    }
    FireResize();
}

// The captions.

bool CSearchEngineControl::PaintHost(QPaintEvent* event)
{
    // Lets the host paint itself, then draws the captions on top. The event is sent to the host
    // once more for that and comes through this filter again; hostPainting lets that second pass
    // through to the widget, and without it the call would recurse without end.
    Field& state = field();
    QWidget* host = HostWindow();
    if (state.hostPainting)
        return false;
    {
        const FlagScope painting(state.hostPainting);
        QCoreApplication::sendEvent(host, event);
    }
    QPainter painter(host);
    painter.setFont(suiteFont(kCaptionPixels, kCaptionWeight));
    painter.setPen(colorFromColorRef(HarvaneLoadColor(nullptr, kCaptionColour)));
    for (int row = 0; row < state.m_iControlCount; ++row) {
        const QWidget* button = RowButton(row);
        if (!button)
            continue;
        // By the row, not by its mode.
        const QPoint at(button->geometry().right() + 1 + kEditGap, button->y() + kCaptionDrop);
        painter.drawText(QRect(at, QSize(host->width() - at.x(), host->height() - at.y())),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         Ostrel_LoadString(kModeStrings[std::size_t(row)]));
    }
    // The host has painted already; passing the event on would paint it again over the captions.
    return true;
}

// The rows' keys.

bool CSearchEngineControl::eventFilter(QObject* watched, QEvent* event)
{
    // Hands an event to the handler of the widget it is for. An answer of true ends the event
    // here, false lets the widget handle it as usual.
    Field& state = field();
    if (auto* edit = qobject_cast<QTextEdit*>(watched); edit && state.rowOf(edit) >= 0)
        return RichEditProc(edit, event);
    if (state.m_wndContactListBox
        && (watched == state.m_wndContactListBox.data()
            || watched == state.m_wndContactListBox->viewport()))
        return ListBoxProc(event);
    for (int row = 0; row < state.m_iControlCount; ++row)
        if (watched == RowButton(row))
            return ButtonProc(row, event);
    if (watched == HostWindow())
        return HostWindowProc(event);
    return false;
}

bool CSearchEngineControl::HostWindowProc(QEvent* event)
{
    if (event->type() == QEvent::Paint)
        return PaintHost(static_cast<QPaintEvent*>(event));
    if (event->type() != platform::MessageEvent::eventType())
        return false;
    auto* message = static_cast<platform::MessageEvent*>(event);
    // WM_COMMAND carries the notification code in the upper 16 bits of wParam and the control's id
    // in the lower 16. Button id 1004, for instance, opens the picker of row 1.
    if (message->message() != WM_COMMAND || (message->wParam() >> 16 & 0xFFFF) != kButtonClicked)
        return false;
    const auto id = std::uint32_t(message->wParam() & 0xFFFF);
    for (int row = 0; row < field().m_iControlCount; ++row)
        if (field().m_iControlIDs[std::size_t(row)][1] == id) {
            OpenPicker(row);
            return true;
        }
    return false;
}

bool CSearchEngineControl::RichEditProc(QTextEdit* edit, QEvent* event)
{
    Field& state = field();
    const int row = state.rowOf(edit);
    // Leaving the edit completes a recipient still being typed. Two cases are exempt: a popup such
    // as the context menu, and a move to the proposal list, where the user is about to choose. The
    // event goes on to the edit either way.
    if (event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() != Qt::PopupFocusReason
            && QApplication::focusWidget() != state.m_wndContactListBox)
            if (!textOf(edit).trimmed().isEmpty() && ExtractName(textOf(edit), caretOf(edit)))
                CompleteByEnter(edit);
        return false;
    }
    if (event->type() == platform::MessageEvent::eventType()) {
        auto* message = static_cast<platform::MessageEvent*>(event);
        // Sent by ListBoxProc when a proposal is clicked; wParam is its index in m_FoundContacts.
        if (message->message() == ProposalMessage) {
            TakeProposal(edit, int(message->wParam()));
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool listShown = state.m_wndContactListBox && state.m_wndContactListBox->isVisible();
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        {
            const FlagScope unchanged(state.m_bDisableChange);
            // The edit handles the key right here, because the lines below need the changed text.
            // A direct call does not pass through event filters, so this method is not entered
            // again. The cast is needed as event() is protected in QTextEdit but public in
            // QObject.
            static_cast<QObject*>(edit)->event(event);
        }
        // The search after a deletion just fills the list and does not write into the edit.
        StartSearchTimer(edit, true);
        // Once the text is gone, the edit would still give new characters the format of the
        // deleted ones, underline or italics included.
        if (textOf(edit).isEmpty()) {
            QTextCharFormat plain;
            plain.setFontUnderline(false);
            plain.setFontItalic(false);
            edit->setCurrentCharFormat(plain);
        }
        return true;
    }
    case Qt::Key_Tab:
        // The order is button, edit, next row's button. Behind the last row there is no further
        // button and the focus leaves the host.
        if (QWidget* button = RowButton(row + 1))
            button->setFocus();
        else if (QWidget* host = HostWindow())
            focusOutOfHost(host, true);
        return true;
    case Qt::Key_Backtab:
        if (QWidget* button = RowButton(row))
            button->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A search still pending would otherwise run on the text just completed.
        state.m_uSearchTimer.stop();
        CompleteByEnter(edit);
        return true;
    case Qt::Key_Escape:
        // Swallowed, so Escape in an edit does not reach the windows around it.
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Without the list, the arrows move the caret as usual.
        if (!listShown)
            return false;
        PreviewProposal(edit, key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    default:
        break;
    }
    if (key->text() == u";"_qs) {
        state.m_uSearchTimer.stop();
        CompleteBySemicolon(edit);
        return true;
    }
    const bool paste = key->matches(QKeySequence::Paste);
    if (!key->text().isEmpty() || paste) {
        {
            // Typing moves the caret, which would close an open list; it stays until the next
            // search refreshes it.
            const FlagScope quiet(state.m_bDisableSelChange);
            static_cast<QObject*>(edit)->event(event);
        }
        if (paste)
            ResizeControl(edit, true);
        // The event has been handled by now, so the search later sees the text with the new
        // character.
        StartSearchTimer(edit, false);
        return true;
    }
    // Keys without text, such as Left or Home, go on to the edit; the caret they move closes the
    // list.
    return false;
}

// Tells which row the proposals belong to by where the list lies: at the lower left corner of that
// row's edit, where PlaceContactListBox puts it. Null when it lies under none.
QTextEdit* CSearchEngineControl::DockedEdit()
{
    Field& state = field();
    QListWidget* list = state.m_wndContactListBox;
    for (int row = 0; row < state.m_iControlCount; ++row) {
        QTextEdit* edit = state.edit(row);
        const QPoint corner = edit->mapTo(list->parentWidget(), QPoint(0, edit->height()));
        if (corner == list->pos())
            return edit;
    }
    return nullptr;
}

bool CSearchEngineControl::ListBoxProc(QEvent* event)
{
    Field& state = field();
    QListWidget* list = state.m_wndContactListBox;
    if (event->type() == QEvent::MouseMove
        && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
        // Once the list has moved its selection, the proposal under it shows in the edit.
        QMetaObject::invokeMethod(
            list,
            [list] {
                QTextEdit* edit = DockedEdit();
                if (!edit || !list->currentItem())
                    return;
                Field& current = field();
                const FlagScope unchanged(current.m_bDisableChange);
                const FlagScope quiet(current.m_bDisableSelChange);
                const QTextCursor cursor = edit->textCursor();
                const int start = cursor.selectionStart();
                const QString proposal = list->currentItem()->text();
                replaceRange(edit, start, cursor.selectionEnd(), proposal);
                selectRange(edit, start, start + int(proposal.size()));
            },
            Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    for (int row = 0; row < state.m_iControlCount; ++row) {
        QTextEdit* edit = state.edit(row);
        if (edit == DockedEdit()) {
            // The list shows each proposal once; its row is the proposal's index.
            const QString chosen = list->currentItem() ? list->currentItem()->text() : QString();
            const auto index = state.m_FoundContacts.indexOf(chosen);
            // The focus returns to the edit before the choice is handed over, so the user can type
            // on after it.
            edit->setFocus();
            sendSkinMessage(edit, ProposalMessage, std::uint64_t(std::max<qsizetype>(index, 0)));
            return false;
        }
    }
    return false;
}

// Keeps Tab within the row order: forward to the row's own edit, back to the edit above, and from
// the first row out of the host.
bool CSearchEngineControl::ButtonProc(int row, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab) {
        if (QTextEdit* edit = field().edit(row))
            edit->setFocus();
        return true;
    }
    if (key == Qt::Key_Backtab) {
        if (QTextEdit* above = field().edit(row - 1))
            above->setFocus();
        else if (QWidget* host = HostWindow())
            focusOutOfHost(host, false);
        return true;
    }
    return false;
}

// The picker.

CSeSkinManager* CSearchEngineControl::SkinManager()
{
    return field().g_pSeSkinManager.get();
}

// Takes the row's text to the picker and its result back. If the picker is not confirmed, the edit
// stays as it was.
void CSearchEngineControl::OpenPicker(int row)
{
    QTextEdit* edit = field().edit(row);
    if (!edit)
        return;
    QString text = textOf(edit);
    // The picker gets the bare text; in a right-to-left UI the marks are added again to its
    // result.
    RemoveUnicodeControlCharacters(text);
    CSeRecipentDlg picker;
    picker.SetText(text);
    picker.SetAddressFilter(m_lAddressFilter);
    if (picker.DoModal(HostWindow()) != IDOK)
        return;
    QString result = picker.GetText();
    if (IsRightToLeftUI()) {
        // Old marks are taken off first, so the addresses are wrapped afresh. The capacity is
        // reckoned from the stripped text: 100 units may grow to at most 151.
        RemoveUnicodeControlCharacters(result);
        result = MarkAddressesLeftToRight(result, int(result.size()) + 52);
    }
    // SetText reads a leading ";" as a wish to append; any other result replaces the row's text.
    if (result.startsWith(u';')) {
        SetText(result, row);
        return;
    }
    {
        const FlagScope quiet(field().m_bDisableChange);
        edit->setPlainText(result);
    }
    VerifyNames(edit);
}

} // namespace ostrel
