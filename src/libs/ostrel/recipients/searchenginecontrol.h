#pragma once

#include "ostrel/recipients/recipientrules.h"

#include "phone/api/contacts.h"
#include "phone/api/devices.h"

#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

class QPaintEvent;
class QTextEdit;
class QWidget;

namespace ostrel {

class CSeSkinManager;

/// What the field tells its host.
class KAVREL_EXPORT ISearchEngineNotify
{
public:
    /// The field changed its own height.
    virtual void OnResize() = 0;

protected:
    ~ISearchEngineNotify() = default;
};

/// The recipient field: it splits its rows into names, phone numbers and e-mail addresses and
/// searches the connected phones' contacts for them. Its state is the process's: one field.
class KAVREL_EXPORT CSearchEngineControl : public QObject, public CRecipientRules
{
public:
    /// Sent to an edit: wParam is the proposal to take.
    static constexpr std::uint32_t ProposalMessage = 0x464;
    static constexpr int kMaxRows = 3;

    /// Starts the search's connectivity families and reads the user's name order.
    explicit CSearchEngineControl(const void* instance = nullptr);
    ~CSearchEngineControl() override;

    /// The host of 1 to 3 rows in the parent, at least 330 wide and 60 high a row. 1, or 0 for a
    /// row count outside 1-3.
    int Create(void* reserved, std::uint32_t style, QRect rectangle, QWidget* parent,
               std::uint32_t id, int rows);

    static short GetMaxLines();
    static void SetMaxLines(short lines);
    static short GetResultLimit();
    static void SetResultLimit(short limit);
    static long GetHighlighting();
    static void SetHighlighting(long on);
    static long GetFormalValidityChecking();
    static void SetFormalValidityChecking(long on);
    static long GetThreeDimLook();
    static void SetThreeDimLook(long on);
    static void SetRecipientMode(long mode, int row);
    /// -1 for a row outside the field.
    static long GetRecipientMode(int row);
    /// A text starting with ";" is added to the row and completed; another replaces it.
    static void SetText(const QString& text, int row);
    static QString GetText(int row);
    /// The row's addresses, separated by ";".
    static QString GetRecipients(int row);
    /// Checks every recipient of a row without warnings: all-valid is 0 when one fails.
    static void Validate(int checkFormat, int checkContacts, int* allValid, int row);
    static void SetFocusToEditBox(int row);
    static int HasFocus();
    static std::int64_t SendMessageToEditBox(std::uint32_t message, std::uint64_t wParam,
                                             std::int64_t lParam, int row);
    static void HideContactListBox(int hide);
    static QRect GetHostWindowRect();
    static void SetHostWindowRect(const QRect& rectangle);
    /// A copy of the font; a null font is ignored.
    static void SetFont(const QFont& font);
    static void RegisterNotifyIF(ISearchEngineNotify* listener);
    static void UnregisterNotifyIF(ISearchEngineNotify* listener);
    static void FireResize();

    /// The recipient picker's skins, made by the field for its life; null without a field.
    static CSeSkinManager* SkinManager();
    /// The field's widgets, for its host and its tests.
    static QWidget* HostWindow();
    static QWidget* EditBox(int row);
    static QWidget* RowButton(int row);
    static QWidget* ContactListBox();
    static const QStringList& FoundContacts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field;
    static Field& field();

    static void CreateRow(int row);
    /// Of an edit of that many lines: the lines, the sunken border when it has one, and half the
    /// smaller of a line's and the system font's height.
    static int CalcEditCtrlHeight(int lines);
    /// The edits' line height in their font.
    static int LineHeight();
    /// From the edit's first line as it is laid out.
    static void TakeLineHeight(const QTextEdit* edit);
    /// What an edit has besides its lines and border, half above them and half below.
    static int EditPadding();
    static void setEditBorder(QTextEdit* edit, bool sunken);
    static void StartSearchTimer(QTextEdit* edit, bool listOnly);
    static void OnTextChanged(QTextEdit* edit);
    static void UpdateContactList(QTextEdit* edit, bool listOnly);
    /// Lists the proposals, each text once, and selects the first.
    static void AddStrings();
    /// The list's frame and at most five of its rows.
    static int CalcListCtrlHeight();
    /// Puts the list right under the edit, as wide as the edits.
    static void PlaceContactListBox(QTextEdit* edit);
    static void ShowContactListBox(QTextEdit* edit);
    static void TakeProposal(QTextEdit* edit, int index);
    static void PreviewProposal(QTextEdit* edit, int step);
    /// The first entry that a number, an address or a name finds; empty for none.
    static QString CheckNumberOrEmail(const QString& typed);
    static void CompleteByEnter(QTextEdit* edit);
    static void CompleteBySemicolon(QTextEdit* edit);
    /// Underlines every recipient that is a phone's contact.
    static void VerifyNames(QTextEdit* edit);
    static bool IsKnownRecipient(const QString& recipient);
    /// Underlines a range of the edit, or with `plain` takes the underline off it.
    static void Underline(QTextEdit* edit, int start, int end, bool plain);
    /// Sets a range of the edit in italics, or upright when it is `valid`.
    static void Highlight(QTextEdit* edit, int start, int end, bool valid);
    static bool ValidateInput(QTextEdit* edit, const QString& recipient, int start, int end,
                              long checkFormat, long checkContacts, bool warnings);
    static int LineCount(const QTextEdit* edit);
    static void ResizeControl(QTextEdit* edit, bool scrollBack);
    bool RichEditProc(QTextEdit* edit, QEvent* event);
    bool ListBoxProc(QEvent* event);
    /// The row edit that the proposal list lies under; null for none.
    static QTextEdit* DockedEdit();
    bool ButtonProc(int row, QEvent* event);
    bool HostWindowProc(QEvent* event);
    /// The host paints itself, then the rows' captions over it.
    static bool PaintHost(QPaintEvent* event);
    static void OpenPicker(int row);

public:
    // Which addresses are proposed and accepted.
    static constexpr long kEmailAddresses = 1;
    static constexpr long kPhoneNumbers = 2;

    // The search's settings.
    static short GetSearchLimit() { return m_sSearchLimit; }
    static void SetSearchLimit(short limit) { m_sSearchLimit = limit; }
    static long GetAddressFilter() { return m_lAddressFilter; }
    static void SetAddressFilter(long filter) { m_lAddressFilter = filter; }
    static int GetNameOrder() { return m_iNameOrder; }
    static void SetNameOrder(int order) { m_iNameOrder = order; }
    /// Whether a name search needs m_sSearchLimit characters; completing and checking a name
    /// suspend it.
    static void ApplySearchLimit(bool apply) { m_bApplySearchLimit = apply; }

    /// The named entries of the connected phones' contacts that fit the text by name, or by
    /// number; sorted by code units. Nonzero when there are any.
    static int SearchValues(const QString& text, bool byName, QStringList& entries);
    /// Searches one phone, adding to the entries; nonzero when the entries are not empty.
    static int SearchValues2(const QString& serial, const QString& text, bool byName,
                             QStringList& entries);
    /// Asks the connection mapper for the phone's contacts on this thread: 0, or 0x80100010.
    static std::uint32_t CheckConnection(const QString& serial);
    /// Connections are released by the removal callback and the field's end: 0x80100010.
    static std::uint32_t CloseConnection();
    /// Code-unit order: entries order by name, then by address.
    static bool WstrCompare(const QString& first, const QString& second);
    /// The phones of the last enumeration that found any.
    static const QStringList& KnownDevices() { return m_KnownDevices; }
    /// Closes the device management of the search and forgets the phones.
    static void CloseDeviceManager();

protected:
    static short m_sSearchLimit;
    static long m_lAddressFilter;
    static int m_iNameOrder;
    static bool m_bApplySearchLimit;
    static QStringList m_KnownDevices;
};

/// The name of a contact: its one name field, else first and last name in the order (1 first name
/// first), else the one of them it has.
KAVREL_EXPORT QString FormatContactName(const phone::CA_DATA_CONTACT& contact, int nameOrder);
/// The user's contact name order; 1 when it is not set.
KAVREL_EXPORT int ReadNameOrder();

} // namespace ostrel
