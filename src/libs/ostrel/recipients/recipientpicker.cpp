/*
 * Runs a modal dialog in which the user picks recipients from the contacts of the connected
 * phones, and hands the choice back as one semicolon-separated text in m_text. DoModal builds the
 * dialog; OnInitDialog lists the recipients found in m_text and starts a background reading, whose
 * result lands in phoneBook and becomes rows in ShowContacts. User input comes in through
 * eventFilter and the signals of the two trees. Rows carry their state in item roles: the picture
 * tells groups from entries, and a used mark greys out entries that are already listed.
 * BuildResult writes m_text anew on OK.
 */
#include "ostrel/recipients/recipientpicker.h"

#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/controls/staticctrl.h"
#include "ostrel/core/reshandler.h"
#include "ostrel/core/rtlhelper.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/commonmessagebox.h"
#include "ostrel/dialogs/commonprogressdlg.h"
#include "ostrel/dialogs/dialogbuilder.h"
#include "ostrel/dialogs/helpnotice.h"
#include "ostrel/frame/windowbackground.h"
#include "ostrel/recipients/pickercontacts.h"
#include "ostrel/recipients/pickerheader.h"
#include "ostrel/recipients/searchenginecontrol.h"
#include "ostrel/recipients/seskinmanager.h"
#include "ostrel/skin/skinmessages.h"

#include "phone/api/contacts.h"
#include "phone/api/devices.h"
#include "phone/devicemanager.h"
#include "platform/messages/messageevent.h"
#include "platform/resources/resourcemodule.h"
#include "platform/wholepointer.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <optional>

namespace ostrel {

namespace {

constexpr std::uint32_t kTemplate = 701;
// Serves both as a button id and as the dialog's result: OnCommand passes it to done, and DoModal
// turns it into IDOK.
constexpr int kOk = 1005;
constexpr int kCancel = 1006;
constexpr int kContactList = 30207;
constexpr int kRecipientList = 30208;
constexpr int kAdd = 30209;
constexpr int kRemove = 30210;
constexpr int kLeftTitle = 30211;
constexpr int kRightTitle = 30212;
constexpr int kRefresh = 30213;
// Command ids apart from those of the buttons: eventFilter drops 1, and OnCommand treats 2 like
// kCancel.
constexpr int kDialogEnter = 1;
constexpr int kDialogCancel = 2;
constexpr int kHelpTopic = 2102;
constexpr std::uint32_t kCaptionIcon = 30205;
constexpr std::uint32_t kEmptyRowString = 33211;
constexpr std::uint32_t kRefreshCaption = 33402;
constexpr std::uint32_t kEmailLabel = 33213;
constexpr std::uint32_t kUsedColour = 604;

// The list's state of a row, beside its RowData.
constexpr int kImageRole = Qt::UserRole;
// Set by MarkUsed on contact rows whose entry already stands among the recipients; a row without
// it reads as unused.
constexpr int kUsedRole = Qt::UserRole + 1;

// Picture of a recipient taken from the text until IsRecipientListed meets its contact entry.
// Numbers of an unlisted sub-type use the same index.
constexpr int kUnmatchedImage = 10;
// The picture is also the row's state: isGroup takes 12 and above for a group, so pictures of
// single entries must stay below 12.
constexpr int kClosedGroupImage = 12;
constexpr int kOpenGroupImage = 13;
// As a search argument it means that the picture does not matter; IsRecipientListed then leaves
// the recipient's picture as it is.
constexpr int kAnyImage = -1;

/// The picture ids of the image list's indexes 0 to 13.
constexpr std::array<std::uint32_t, 14> kImages{32410, 32411, 32412, 32413, 32414, 32415, 32416,
                                                32417, 32418, 32419, 32420, 32423, 32421, 32422};

struct ButtonLook
{
    int id;
    std::uint32_t text; ///< 0: none.
    std::uint32_t icon;
    std::uint32_t disabledIcon;
    int keepUnmirrored = CZeltCommonButtonCtrl::kMirroredWithLayout;
};

// OnInitDialog pairs each look with the element of Parts::buttons at the same index, so this table
// must not grow longer than that array.
constexpr std::array kButtonLooks{
    ButtonLook{kRefresh, 371, 32433, 32434}, ButtonLook{kRemove, 0, 32431, 32432},
    ButtonLook{kAdd, 0, 32429, 32430},
    ButtonLook{kOk, 357, 32427, 32428, CZeltCommonButtonCtrl::kKeepUnmirrored},
    ButtonLook{kCancel, 358, 32426, 32426}};

/// An entry's picture and label by its sub-type.
struct EntryLook
{
    std::uint32_t subType;
    int image;
    std::uint32_t label;
};

constexpr std::array kEntryLooks{
    EntryLook{32, 10, 33224},       EntryLook{33, 3, 33216},       EntryLook{34, 2, 33220},
    EntryLook{36, 4, 33224},        EntryLook{48, 1, 33224},       EntryLook{64, 4, 33223},
    EntryLook{65, 4, 33215},        EntryLook{66, 5, 33219},       EntryLook{80, 0, 33225},
    EntryLook{81, 0, 33217},        EntryLook{82, 0, 33221},       EntryLook{96, 11, 33226},
    EntryLook{97, 11, 33218},       EntryLook{98, 11, 33222},      EntryLook{259, 7, kEmailLabel},
    EntryLook{260, 7, kEmailLabel}, EntryLook{261, 8, kEmailLabel}};

// Its sub-type is a mere filler: this look is returned, never compared.
constexpr EntryLook kOtherNumberLook{0, 10, 33224};

// The first match in the table wins: 33 gives picture 3 and label 33216, while 35 is not listed
// and gets picture 10 and label 33224.
EntryLook entryLook(std::uint32_t subType)
{
    for (const EntryLook& look : kEntryLooks)
        if (look.subType == subType)
            return look;
    return kOtherNumberLook;
}

/// The item data of every row of both lists.
struct RowData
{
    /// The contact's name in the dialog's name order.
    QString displayName;
    /// The name in the other order; empty in recipient rows.
    QString otherOrderName;
    /// The contact, only in the top row of a contact.
    std::optional<std::size_t> contact;
    /// Top row: the number of listed entries, and once open the number of its child rows;
    /// child and recipient rows: -1.
    int entryCount = -1;
};

/// A row of either list: a list item that carries its RowData.
class PickerRow : public QTreeWidgetItem
{
public:
    PickerRow(const QStringList& texts, RowData data)
        : QTreeWidgetItem(texts)
        , data(std::move(data))
    {}
    RowData data;
};

// The cast is unchecked, so both lists may hold only PickerRow items; a plain QTreeWidgetItem put
// into them would be undefined behaviour here.
RowData& rowData(QTreeWidgetItem* row)
{
    return static_cast<PickerRow*>(row)->data;
}

const RowData& rowData(const QTreeWidgetItem* row)
{
    return static_cast<const PickerRow*>(row)->data;
}

int imageOf(const QTreeWidgetItem* row)
{
    return row->data(0, kImageRole).toInt();
}

bool isGroup(const QTreeWidgetItem* row)
{
    return imageOf(row) >= kClosedGroupImage;
}

bool isUsed(const QTreeWidgetItem* row)
{
    return row->data(0, kUsedRole).toBool();
}

// Column 1 is compared as text, so AddContactRow, FillRecipientList and MatchContactName all pass
// numbers through here before they store or compare them.
QString withDirectionMarks(const QString& number)
{
    return AddDirectionMarks(number, int(number.size()) + 16, IsRightToLeftUI());
}

/// The first selected row from the top, children included; null when none is selected.
QTreeWidgetItem* firstSelected(QTreeWidget* list)
{
    return *QTreeWidgetItemIterator(list, QTreeWidgetItemIterator::Selected);
}

/// The last selected row from the top.
QTreeWidgetItem* lastSelected(QTreeWidget* list)
{
    QTreeWidgetItem* last = nullptr;
    for (QTreeWidgetItemIterator row(list, QTreeWidgetItemIterator::Selected); *row; ++row)
        last = *row;
    return last;
}

} // namespace

/// What the picker holds while it runs.
struct CSeRecipentDlg::Parts : public phone::IDMAPIDeviceNotify
{
    // Outlives exec: DoModal leaves it standing, and the destructor takes it down after the
    // readers have ended.
    std::unique_ptr<QDialog> dialog;
    /// The skins of a picker opened without a field, which has its own.
    std::unique_ptr<CSeSkinManager> ownSkins;
    CZeltWindowBackgroundCtrl frame;
    std::array<CZeltCommonButtonCtrl, 5> buttons;
    std::array<CZeltStaticCtrl, 2> titles;
    // Held whole: the filter still sees their last events while the dialog destroys them.
    platform::WholePointer<QTreeWidget> contacts;
    platform::WholePointer<QTreeWidget> recipients;
    // Filled from kImages index by index, so the two must have the same length.
    std::array<QIcon, 14> images;
    // This grey stays in use when the theme yields no colour for used rows.
    QColor usedColour{0xC0, 0xC0, 0xC0};
    // RowData::contact holds indexes into this vector, so whoever replaces it must call
    // ShowContacts at once to rebuild the rows.
    std::vector<PickerContact> phoneBook;
    std::optional<phone::DeviceManager> devices;
    std::optional<phone::Registration> listening;
    // Set before the dialog runs and emptied when exec returns; a queued call that comes later
    // finds nothing to do.
    std::function<void()> reload;
    // Number of the newest reading, touched only on the dialog's thread. LoadContacts, Refresh and
    // the end of DoModal raise it, so a result that carries an older number is dropped.
    int loadGeneration = 0;
    /// Readings still running; the dialog waits for them before it goes.
    std::vector<QPointer<QThread>> readers;

    // Blocks the calling thread until the readings have ended. Readers hand over their results by
    // a queued call, which does not wait for this thread to take it. Pointers to threads already
    // deleted have turned null and are skipped.
    void waitForReaders()
    {
        for (const QPointer<QThread>& reader : readers)
            if (reader)
                reader->wait();
        readers.clear();
    }

    QWidget* button(int id) const { return dialogItem(dialog.get(), std::uint32_t(id)); }
    // An id the dialog does not have is ignored.
    void enable(int id, bool enabled) const
    {
        if (QWidget* widget = button(id))
            widget->setEnabled(enabled);
    }
    // An index out of range is clamped: -1 gives the first picture and 20 the last one, at index
    // 13.
    const QIcon& image(int index) const
    {
        return images[std::size_t(std::clamp(index, 0, int(images.size()) - 1))];
    }

    // The device service reports on its own thread: the reload is queued to the dialog's.
    void OnDeviceListUpdated() override {}
    void OnDeviceAdded(const char16_t*, std::uint32_t) override { queueReload(); }
    void OnDeviceRemoved(const char16_t*, std::uint32_t) override { queueReload(); }
    void OnDeviceUpdated(const char16_t*, std::uint32_t) override {}

    // Must not touch the lists itself, as it runs on the caller's thread. The lambda tests reload
    // only when its turn comes, because DoModal may have emptied it since the report.
    void queueReload()
    {
        if (QDialog* window = dialog.get())
            QMetaObject::invokeMethod(
                window,
                [this] {
                    if (reload)
                        reload();
                },
                Qt::QueuedConnection);
    }
};

// Takes e-mail sub-types as well: 259 gives 7. The table holds pictures from 0 to 11, so the
// result never makes a row look like a group.
int CSeRecipentDlg::NumberTypeImage(std::uint32_t subType)
{
    return entryLook(subType).image;
}

// The text is cut before the colon is added, so a label has at most 260 characters and keeps its
// colon.
QString CSeRecipentDlg::EntryTypeLabel(std::uint32_t subType)
{
    return Ostrel_LoadString(entryLook(subType).label).left(259) + u':';
}

CSeRecipentDlg::CSeRecipentDlg()
    : m_parts(std::make_unique<Parts>())
{
    // Whether ownSkins is set decides later, in OnInitDialog, which skins the frame is given.
    if (!CSearchEngineControl::SkinManager()) {
        m_parts->ownSkins = std::make_unique<CSeSkinManager>();
        m_parts->ownSkins->Initialize(CResHandler::instance().GetThemeInstance());
    }
}

// The order matters. The registration goes before the manager it came from, and the readers are
// waited for while the dialog they post to still exists. The dialog is destroyed here in the body,
// while m_parts still stands, because events sent during its destruction pass through eventFilter,
// which reads m_parts.
CSeRecipentDlg::~CSeRecipentDlg()
{
    m_parts->listening.reset();
    m_parts->waitForReaders();
    m_parts->devices.reset();
    m_parts->frame.UnsubclassWindow(true);
    for (CZeltCommonButtonCtrl& button : m_parts->buttons)
        button.UnsubclassWindow(true);
    m_parts->dialog.reset();
}

QDialog* CSeRecipentDlg::Dialog() const
{
    return m_parts->dialog.get();
}

// Returns IDOK or IDCANCEL. Without a layout no dialog is built and m_text stays as it was. Any
// result of exec other than kOk counts as cancelled.
int CSeRecipentDlg::DoModal(QWidget* owner)
{
    const platform::DialogTemplate* layout = CRTLHelper::FlipDialog(
        CResHandler::instance().GetLanguageInstance(), kTemplate, IsRightToLeftUI());
    if (!layout)
        return IDCANCEL;
    m_parts->dialog = buildDialog(*layout, owner);
    m_parts->dialog->installEventFilter(this);
    m_parts->reload = [this] {
        LoadContacts();
        UpdateRefreshButton();
    };
    OnInitDialog();
    const int result = m_parts->dialog->exec();
    // An empty reload disarms device reports that are still queued. Then the registration ends and
    // running readings are waited for; raising the generation makes results already posted to the
    // dialog count as outdated, should they still be delivered.
    m_parts->reload = nullptr;
    m_parts->listening.reset();
    m_parts->waitForReaders();
    ++m_parts->loadGeneration;
    return result == kOk ? IDOK : IDCANCEL;
}

// Sets up the built dialog in a fixed order: frame, buttons, titles, pictures, lists and signals,
// and only then the data, because the rows need the pictures, the colour of used rows and the name
// order.
void CSeRecipentDlg::OnInitDialog()
{
    QDialog* dialog = m_parts->dialog.get();
    const ModuleHandle theme = CResHandler::instance().GetThemeInstance();
    const ModuleHandle previous = CZeltLib::m_hInstRes;
    // The library's resource module is shared state. It points to the theme during the set-up and
    // is put back on the last line, so an early return in between would leave it changed.
    CZeltLib::m_hInstRes = theme;

    dialog->setWindowTitle(Ostrel_LoadString(33501));
    // The frame is never dragged smaller than this.
    dialog->setMinimumSize(400, 200);
    const CSeSkinManager* skins =
        m_parts->ownSkins ? m_parts->ownSkins.get() : CSearchEngineControl::SkinManager();
    m_parts->frame.SetSkin(skins ? skins->FrameSkin() : nullptr);
    const CAPTIONAPPICONDATA icon{nullptr, theme, kCaptionIcon};
    m_parts->frame.SubclassWindow(dialog, dialog, &icon,
                                  CZeltWindowBackgroundCtrl::CAPTION_CLOSE
                                      | CZeltWindowBackgroundCtrl::CAPTION_APPICON
                                      | CZeltWindowBackgroundCtrl::CAPTION_ISDIALOG);
    for (std::size_t index = 0; index < kButtonLooks.size(); ++index) {
        const ButtonLook& look = kButtonLooks[index];
        QWidget* widget = m_parts->button(look.id);
        // A button that is missing or cannot be subclassed is passed over, and the others still
        // get their looks.
        if (!widget || !m_parts->buttons[index].SubclassWindow(widget, kCommonButtonMedium))
            continue;
        m_parts->buttons[index].SetButtonIcon(look.icon, look.disabledIcon, look.keepUnmirrored);
        if (look.text) {
            const QString text = Ostrel_LoadString(look.text);
            widget->setWindowTitle(text);
            widget->setAccessibleName(text);
            m_parts->buttons[index].SetTooltip(text);
        }
    }
    const std::array<std::pair<int, std::uint32_t>, 2> titles{
        {{kLeftTitle, 33102}, {kRightTitle, 33101}}};
    for (std::size_t index = 0; index < titles.size(); ++index)
        if (QWidget* title = dialogItem(dialog, std::uint32_t(titles[index].first))) {
            if (auto* label = qobject_cast<QLabel*>(title))
                label->setText(Ostrel_LoadString(titles[index].second));
            m_parts->titles[index].SubclassWindow(title);
        }

    for (std::size_t index = 0; index < kImages.size(); ++index)
        m_parts->images[index] =
            QIcon(theme ? theme->path(platform::ResourceType::Png, kImages[index]) : QString());
    COLORREF used = 0;
    if (CStrColorLoader::instance().LoadColor(theme, kUsedColour, used))
        m_parts->usedColour = colorFromColorRef(used);

    m_parts->contacts = qobject_cast<QTreeWidget*>(dialogItem(dialog, kContactList));
    m_parts->recipients = qobject_cast<QTreeWidget*>(dialogItem(dialog, kRecipientList));
    for (QTreeWidget* list : {m_parts->contacts.data(), m_parts->recipients.data()}) {
        list->setColumnCount(2);
        list->setHeaderLabels(
            {Ostrel_LoadString(33301).left(39), Ostrel_LoadString(33302).left(19)});
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setRootIsDecorated(false);
        list->header()->setSectionsMovable(false);
        list->header()->setSectionResizeMode(QHeaderView::Fixed);
        new CPickerHeader(list->header());
        // Both lists go by the width of the contact list. A column gets half of what remains after
        // 20 pixels, but at least 100: a width of 420 gives 200, and 180 gives 80, which is raised
        // to 100.
        const int width = (m_parts->contacts->viewport()->width() - 20) / 2;
        list->setColumnWidth(0, std::max(width, 100));
        list->installEventFilter(this);
    }
    // Focus and key events reach the list itself, mouse presses its viewport, so the contact list
    // needs a filter on both.
    m_parts->contacts->viewport()->installEventFilter(this);
    QObject::connect(m_parts->contacts, &QTreeWidget::itemActivated, this,
                     [this] { OnAvailableNotify({ListNotify::ItemActivate}); });
    QObject::connect(m_parts->contacts, &QTreeWidget::itemSelectionChanged, this,
                     [this] { OnAvailableNotify({ListNotify::ItemChanged}); });
    QObject::connect(m_parts->recipients, &QTreeWidget::itemActivated, this,
                     [this] { OnSelectedNotify({ListNotify::ItemActivate}); });
    QObject::connect(m_parts->recipients, &QTreeWidget::itemSelectionChanged, this,
                     [this] { OnSelectedNotify({ListNotify::ItemChanged}); });

    m_nameOrder = ReadNameOrder();
    // Without a device manager the dialog still opens and reads the contacts once, but no device
    // report arrives and Refresh stays off.
    if (phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open()) {
        m_parts->devices.emplace(std::move(*manager));
        // The service is given a pointer to m_parts, so the registration must end before m_parts
        // does.
        if (phone::Result<phone::Registration> registration =
                m_parts->devices->listen(m_parts.get()))
            m_parts->listening.emplace(std::move(*registration));
    }
    // Shows the lists at once with what the phone book holds so far, at first nothing; the
    // contacts follow when the reading started by LoadContacts reports back.
    FillRecipientList();
    LoadContacts();
    UpdateRefreshButton();
    // Comes after the filling, which sets the add button itself. OK then stays off until a
    // recipient is added or removed.
    for (const int id : {kRemove, kAdd, kOk})
        m_parts->enable(id, false);
    CZeltLib::m_hInstRes = previous;
}

// Loading the contacts.

void CSeRecipentDlg::LoadContacts()
{
    // The phones are read on a thread of their own; the newest reading is the one shown.
    const int generation = ++m_parts->loadGeneration;
    QPointer<QDialog> dialog = m_parts->dialog.get();
    QThread* reader = QThread::create([this, dialog, generation] {
        std::vector<PickerContact> contacts = readPickerContacts();
        // With the dialog as context object the lambda runs on the dialog's thread, where the
        // lists may be changed.
        QMetaObject::invokeMethod(
            dialog,
            [this, generation, contacts = std::move(contacts)]() mutable {
                // If a phone is plugged in during reading 1, reading 2 starts; when 1 delivers its
                // contacts, 1 differs from 2 and they are dropped.
                if (generation != m_parts->loadGeneration)
                    return;
                m_parts->phoneBook = std::move(contacts);
                ShowContacts();
                // The load ends only now: Refresh follows the phones again, and the add
                // button waits for the user's own choice of a contact.
                UpdateRefreshButton();
            },
            Qt::QueuedConnection);
    });
    // The thread object deletes itself when done, which turns its QPointer in readers null.
    QObject::connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    m_parts->readers.push_back(reader);
    reader->start();
}

// Rebuilds the contact list from phoneBook and brings both lists into line with each other. The
// selection and the opened groups of the old rows are lost, and an empty phone book leaves one
// explanatory row in a disabled list.
void CSeRecipentDlg::ShowContacts()
{
    QTreeWidget* list = m_parts->contacts;
    list->clear();
    list->setEnabled(true);
    QList<QTreeWidgetItem*> rows;
    for (std::size_t contact = 0; contact < m_parts->phoneBook.size(); ++contact)
        if (QTreeWidgetItem* row = AddContactRow(contact))
            rows.append(row);
    // Case is ignored, and contacts with equal names keep their order from the phone book.
    std::stable_sort(rows.begin(), rows.end(), [](QTreeWidgetItem* first, QTreeWidgetItem* second) {
        return rowData(first).displayName.compare(rowData(second).displayName, Qt::CaseInsensitive)
               < 0;
    });
    list->addTopLevelItems(rows);
    if (rows.isEmpty()) {
        auto* empty = new PickerRow({Ostrel_LoadString(kEmptyRowString)}, {});
        // Picture 0 keeps this row from counting as a group, and its empty value column makes
        // AddEntry refuse it.
        empty->setData(0, kImageRole, 0);
        list->addTopLevelItem(empty);
        empty->setFirstColumnSpanned(true);
        list->setEnabled(false);
    }
    // Must come before the marking below: a recipient written in the other name order first takes
    // the contact's displayed name, and only then can IsRecipientListed find it. Groups are left
    // out there because ExpandRow marks their entries when it creates them.
    MatchRecipientsToContacts();
    for (QTreeWidgetItem* row : rows)
        if (!isGroup(row) && IsRecipientListed(row->text(0), row->text(1), imageOf(row)))
            MarkUsed(row, true);
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    // Typing goes on among the contacts, also after a reload.
    if (list->isEnabled())
        list->setFocus();
    UpdateAddButton();
}

// Returns null when the contact has nothing to list. One entry goes straight into the row; more
// make a closed group, still without children. A contact with one number and two addresses becomes
// a group of 3 if the filter allows both kinds, and a single row if it allows numbers only.
QTreeWidgetItem* CSeRecipentDlg::AddContactRow(std::size_t index)
{
    const PickerContact& contact = m_parts->phoneBook[index];
    const bool numbers = m_addressFilter & CSearchEngineControl::kPhoneNumbers;
    const bool emails = m_addressFilter & CSearchEngineControl::kEmailAddresses;
    const std::size_t listed =
        (numbers ? contact.numbers.size() : 0) + (emails ? contact.emails.size() : 0);
    if (listed == 0)
        return nullptr;
    const bool firstNameFirst = m_nameOrder == 1;
    RowData data{firstNameFirst ? contact.firstOrder : contact.lastOrder,
                 firstNameFirst ? contact.lastOrder : contact.firstOrder, index, int(listed)};
    auto* row = new PickerRow({data.displayName}, data);
    int image = kClosedGroupImage;
    if (listed == 1) {
        // The filter has to be asked again: when numbers are filtered out, the one entry is an
        // address even if the contact has numbers.
        const bool number = numbers && !contact.numbers.empty();
        const PickerEntry& entry = number ? contact.numbers.front() : contact.emails.front();
        if (entry.second.isEmpty()) {
            delete row;
            return nullptr;
        }
        image = NumberTypeImage(entry.first);
        row->setText(1, number ? withDirectionMarks(entry.second) : entry.second);
    }
    row->setData(0, kImageRole, image);
    row->setIcon(0, m_parts->image(image));
    return row;
}

// Groups.

void CSeRecipentDlg::ExpandRow(QTreeWidgetItem* row)
{
    // Rows other than closed groups are left alone, so callers need not check. A group has child
    // rows only while it is open.
    if (imageOf(row) != kClosedGroupImage)
        return;
    RowData& group = rowData(row);
    // Groups come from AddContactRow alone, which fills in the index, so the optional has a value
    // here.
    const PickerContact& contact = m_parts->phoneBook[*group.contact];
    const auto addChild = [&](const QString& label, int image, const QString& value) {
        auto* child = new PickerRow({label, value}, {group.displayName, group.otherOrderName});
        child->setData(0, kImageRole, image);
        child->setIcon(0, m_parts->image(image));
        row->addChild(child);
        // A closed group keeps no marks, so they are worked out from the recipient list each time.
        // The call also gives a matching recipient the picture of this entry.
        if (IsRecipientListed(group.displayName, value, image))
            MarkUsed(child, true);
    };
    if (m_addressFilter & CSearchEngineControl::kPhoneNumbers)
        for (const auto& [subType, number] : contact.numbers)
            addChild(EntryTypeLabel(subType), NumberTypeImage(subType),
                     IsRightToLeftUI() ? withDirectionMarks(number) : number);
    if (m_addressFilter & CSearchEngineControl::kEmailAddresses)
        for (const auto& [subType, address] : contact.emails)
            if (row->childCount() < group.entryCount)
                addChild(EntryTypeLabel(subType), NumberTypeImage(subType), address);
    group.entryCount = row->childCount();
    row->setData(0, kImageRole, kOpenGroupImage);
    row->setIcon(0, m_parts->image(kOpenGroupImage));
    row->setExpanded(true);
}

// Closing deletes the children and their used marks with them; ExpandRow restores both from the
// phone book and the recipient list.
void CSeRecipentDlg::CollapseRow(QTreeWidgetItem* row)
{
    if (imageOf(row) != kOpenGroupImage || rowData(row).entryCount < 2)
        return;
    qDeleteAll(row->takeChildren());
    row->setData(0, kImageRole, kClosedGroupImage);
    row->setIcon(0, m_parts->image(kClosedGroupImage));
}

// Moving entries between the lists.

void CSeRecipentDlg::ActivateSelectedRows()
{
    for (QTreeWidgetItem* row : m_parts->contacts->selectedItems()) {
        if (imageOf(row) == kClosedGroupImage)
            ExpandRow(row);
        else if (imageOf(row) == kOpenGroupImage)
            CollapseRow(row);
        else
            AddEntry(row);
    }
    // Comes after the loop, in which changes of the selection can run UpdateAddButton and switch
    // the button on.
    m_parts->enable(kAdd, false);
}

// Takes only a row that stands for a single, unused entry with a value. The name comes from
// RowData and not from column 0, because a child row shows its type label there.
void CSeRecipentDlg::AddEntry(QTreeWidgetItem* row)
{
    if (!isGroup(row) && !isUsed(row) && !row->text(1).isEmpty()) {
        auto* recipient = new PickerRow({rowData(row).displayName, row->text(1).left(259)},
                                        {rowData(row).displayName});
        recipient->setData(0, kImageRole, imageOf(row));
        recipient->setIcon(0, m_parts->image(imageOf(row)));
        m_parts->recipients->addTopLevelItem(recipient);
        MarkUsed(row, true);
    }
    // Runs even when nothing was added, since OK needs no more than one listed recipient.
    EnableOkWhenListed();
}

// Deletes the selected recipients one at a time, asking for the first selected row afresh on each
// pass because the previous one is gone.
void CSeRecipentDlg::RemoveEntries()
{
    QTreeWidget* recipients = m_parts->recipients;
    int lastRemoved = -1;
    while (QTreeWidgetItem* recipient = firstSelected(recipients)) {
        // The contact's row may be chosen again.
        const FoundEntry found =
            FindContactEntry(recipient->text(0), recipient->text(1), imageOf(recipient));
        // The recipient must still be listed during the search: when a closed group is opened for
        // it, ExpandRow marks the children by asking IsRecipientListed.
        if (found.row)
            MarkUsed(found.row, false);
        // Read while the row is still in the list. With rows 0 to 4 and 1 and 3 selected, row 1
        // goes first and the old row 3 is then removed at index 2; three rows are left, so min(2,
        // 2) selects the old row 4.
        lastRemoved = recipients->indexOfTopLevelItem(recipient);
        delete recipient;
    }
    // The row that took the place of the last one removed is selected, else the last row.
    const int left = recipients->topLevelItemCount();
    if (lastRemoved >= 0 && left > 0) {
        QTreeWidgetItem* next = recipients->topLevelItem(std::min(lastRemoved, left - 1));
        recipients->setCurrentItem(next);
        next->setSelected(true);
    }
    // OK is available even when no recipient is left; confirming then gives an empty text.
    m_parts->enable(kOk, true);
    m_parts->enable(kAdd, false);
}

// Finds the used contact row behind a recipient, ignoring case in the name but comparing the value
// exactly. The picture has to agree only inside groups, where two entries can share a value.
// Groups are opened for the search, and the one with the match stays open because the returned
// pointer leads to its child.
CSeRecipentDlg::FoundEntry CSeRecipentDlg::FindContactEntry(const QString& name,
                                                            const QString& value, int image)
{
    QTreeWidget* list = m_parts->contacts;
    const auto matches = [&](const QTreeWidgetItem* row, bool anyImage) {
        return row->text(1) == value && isUsed(row) && (anyImage || imageOf(row) == image);
    };
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = list->topLevelItem(index);
        if (row->text(0).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!isGroup(row)) {
            if (matches(row, true))
                return {row, imageOf(row)};
            continue;
        }
        // A group that was already open before the search is not closed after a miss.
        const bool openedHere = imageOf(row) == kClosedGroupImage;
        ExpandRow(row);
        for (int child = 0; child < row->childCount(); ++child)
            if (matches(row->child(child), image == kAnyImage))
                return {row->child(child), imageOf(row->child(child))};
        if (openedHere)
            CollapseRow(row);
    }
    return {};
}

// Does more than answer: if name and value match and the picture is that of a single entry, 0 to
// 11, the recipient takes that picture over. This is how a recipient from the text loses its
// unmatched picture once its contact appears. The search ends at the first match.
bool CSeRecipentDlg::IsRecipientListed(const QString& name, const QString& value, int image)
{
    QTreeWidget* recipients = m_parts->recipients;
    for (int index = 0; index < recipients->topLevelItemCount(); ++index) {
        QTreeWidgetItem* recipient = recipients->topLevelItem(index);
        if (recipient->text(0).compare(name, Qt::CaseInsensitive) != 0
            || recipient->text(1) != value)
            continue;
        if (image != kAnyImage && image >= 0 && image < kClosedGroupImage) {
            recipient->setData(0, kImageRole, image);
            recipient->setIcon(0, m_parts->image(image));
        }
        return true;
    }
    return false;
}

// The field's recipients.

std::vector<NameAndAddress> CSeRecipentDlg::SplitRecipients() const
{
    std::vector<NameAndAddress> recipients;
    QString text = m_text;
    TrimSpaces(text);
    if (text.isEmpty())
        return recipients;
    // The text "a;b" becomes "a;b;" and splits into "a", "b" and an empty piece, which the loop
    // skips. Every semicolon separates, even one inside a name.
    if (!text.endsWith(u';'))
        text += u';';
    for (QString segment : text.split(u';')) {
        if (segment.isEmpty())
            continue;
        // A line feed becomes a space and a carriage return disappears, so a recipient broken over
        // two lines is read as one.
        segment.replace(u'\n', u' ').remove(u'\r');
        recipients.push_back(CRecipientRules::GetNameAndAddress(segment));
    }
    return recipients;
}

void CSeRecipentDlg::FillRecipientList()
{
    for (const NameAndAddress& recipient : SplitRecipients()) {
        const QString& value = recipient.address;
        // A value with an @ is kept as written. Anything else is treated as a number and gets the
        // same marks as the numbers in single contact rows, so that the two compare equal.
        const QString shown = value.contains(u'@') ? value : withDirectionMarks(value);
        // A recipient written twice in the row is listed once.
        if (IsRecipientListed(recipient.name, shown, kAnyImage))
            continue;
        auto* row = new PickerRow({recipient.name, shown}, {recipient.name});
        row->setData(0, kImageRole, kUnmatchedImage);
        row->setIcon(0, m_parts->image(kUnmatchedImage));
        m_parts->recipients->addTopLevelItem(row);
    }
    ShowContacts();
}

void CSeRecipentDlg::MatchRecipientsToContacts()
{
    // The contacts arrive after the field's recipients are listed: a recipient that only now
    // takes its contact's name can turn out to be one listed before it, written in the other name
    // order, and is then listed once.
    QTreeWidget* recipients = m_parts->recipients;
    // The index moves on only when the row stays. If row 2 turns out to equal row 0, it is
    // deleted, the next row moves up to index 2 and is examined there.
    for (int index = 0; index < recipients->topLevelItemCount();) {
        QTreeWidgetItem* recipient = recipients->topLevelItem(index);
        MatchContactName(recipient);
        bool listedBefore = false;
        for (int earlier = 0; earlier < index && !listedBefore; ++earlier) {
            const QTreeWidgetItem* other = recipients->topLevelItem(earlier);
            listedBefore = other->text(0).compare(recipient->text(0), Qt::CaseInsensitive) == 0
                           && other->text(1) == recipient->text(1);
        }
        if (listedBefore)
            delete recipient;
        else
            ++index;
    }
}

// Gives the recipient the name its contact is shown under, since the later comparisons go by that
// name. A recipient without a value is left alone, and the name in the other order must agree
// exactly, case included.
void CSeRecipentDlg::MatchContactName(QTreeWidgetItem* recipient)
{
    const QString name = recipient->text(0);
    const QString value = recipient->text(1);
    if (value.isEmpty())
        return;
    QTreeWidget* list = m_parts->contacts;
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* row = list->topLevelItem(index);
        const RowData& data = rowData(row);
        const bool inOtherOrder =
            !name.isEmpty() && !data.otherOrderName.isEmpty() && name == data.otherOrderName;
        // Only single rows have a value in column 1; groups and the row of an empty list leave it
        // blank.
        if (!row->text(1).isEmpty()) {
            // A single row: the recipient is this contact when value and a name order agree.
            if (row->text(1) == value && (inOtherOrder || name == row->text(0))) {
                recipient->setText(0, row->text(0));
                return;
            }
            continue;
        }
        if (!isGroup(row) || !inOtherOrder || !data.contact)
            continue;
        const PickerContact& contact = m_parts->phoneBook[*data.contact];
        // A closed group has no child rows to compare with, so the numbers come from the phone
        // book and get their marks here.
        for (const auto& [subType, number] : contact.numbers)
            if (withDirectionMarks(number) == value) {
                recipient->setText(0, row->text(0));
                return;
            }
    }
}

// A used row loses its selection together with its selectable flag, which keeps it out of the next
// activation. Taking the mark back restores the list's default colours by means of an empty brush.
void CSeRecipentDlg::MarkUsed(QTreeWidgetItem* row, bool used)
{
    row->setData(0, kUsedRole, used);
    const QBrush colour = used ? QBrush(m_parts->usedColour) : QBrush();
    row->setForeground(0, colour);
    row->setForeground(1, colour);
    if (used) {
        row->setSelected(false);
        row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
    } else {
        row->setFlags(row->flags() | Qt::ItemIsSelectable);
    }
}

// Buttons.

void CSeRecipentDlg::UpdateAddButton()
{
    // The last selected row decides; used rows cannot be selected.
    const QTreeWidgetItem* last = lastSelected(m_parts->contacts);
    // Groups and rows without a value cannot be added. The test of the list below also keeps the
    // button off while the list is disabled for want of contacts.
    const bool addable = last && !isGroup(last) && !last->text(1).isEmpty();
    m_parts->enable(kAdd, addable && m_parts->contacts->isEnabled());
}

// Can only switch OK on; with an empty list it leaves the button as it is.
void CSeRecipentDlg::EnableOkWhenListed()
{
    if (m_parts->recipients->topLevelItemCount() > 0)
        m_parts->enable(kOk, true);
}

// Refresh needs at least one phone, and a missing manager is treated as a failed query, hence as
// none. With a phone present the add button goes off too, so after a load this has to follow
// ShowContacts, which may have switched that button on.
void CSeRecipentDlg::UpdateRefreshButton()
{
    const phone::Result<std::vector<phone::Device>> devices =
        m_parts->devices ? m_parts->devices->devices()
                         : phone::Result<std::vector<phone::Device>>(phone::ESARV_NOT_INITIALIZED);
    const bool any = devices && !devices->empty();
    m_parts->enable(kRefresh, any);
    if (any)
        m_parts->enable(kAdd, false);
}

// Writes the form that SplitRecipients takes apart again: "name <value>; " with both parts, "name;
// " or "<value>; " with one, and nothing for a row with neither. An empty list gives an empty
// text.
void CSeRecipentDlg::BuildResult()
{
    m_text.clear();
    for (int index = 0; index < m_parts->recipients->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* row = m_parts->recipients->topLevelItem(index);
        const QString name = row->text(0);
        const QString value = row->text(1);
        if (!name.isEmpty() && !value.isEmpty())
            m_text += name + u" <"_qs + value + u">; "_qs;
        else if (!name.isEmpty())
            m_text += name + u"; "_qs;
        else if (!value.isEmpty())
            m_text += u'<' + value + u">; "_qs;
    }
}

namespace {

// The context is the vector that Refresh hands to the progress dialog; it has to outlive the
// reading.
std::intptr_t readInBackground(void* context)
{
    *static_cast<std::vector<PickerContact>*>(context) = readPickerContacts();
    return 0;
}

} // namespace

void CSeRecipentDlg::Refresh()
{
    CCommonProgressDlg progress(Ostrel_LoadString(kRefreshCaption), {});
    std::vector<PickerContact> contacts;
    progress.DoModal(&readInBackground, &contacts, m_parts->dialog.get());
    // Outdates a reading that LoadContacts started earlier and that may still be running; its late
    // result would otherwise replace the contacts just read.
    ++m_parts->loadGeneration;
    m_parts->phoneBook = std::move(contacts);
    ShowContacts();
    UpdateRefreshButton();
}

// Messages.

void CSeRecipentDlg::OnCommand(int id)
{
    QDialog* dialog = m_parts->dialog.get();
    switch (id) {
    case kOk:
        // The text is replaced only on this path; after Cancel m_text still holds what it held
        // before.
        BuildResult();
        dialog->done(kOk);
        break;
    case kCancel:
    case kDialogCancel:
        dialog->done(kCancel);
        break;
    case kAdd:
        // The button takes the same path as activating a row. That path switches the button off,
        // so the focus moves on to OK, or to Cancel while OK is disabled.
        OnAvailableNotify({ListNotify::ItemActivate});
        if (QWidget* ok = m_parts->button(kOk); ok && ok->isEnabled())
            ok->setFocus();
        else if (QWidget* cancel = m_parts->button(kCancel))
            cancel->setFocus();
        break;
    case kRemove:
        RemoveEntries();
        break;
    case kRefresh:
        Refresh();
        break;
    default:
        break;
    }
}

void CSeRecipentDlg::OnClose()
{
    OnCommand(kCancel);
}

void CSeRecipentDlg::OnHelp()
{
    ShowHelpOrTell(Dialog(), u"Harvane_"_qs + CResHandler::instance().GetLanguageCode(),
                   kHelpTopic);
}

bool CSeRecipentDlg::OnAvailableNotify(const ListNotify& notify)
{
    switch (notify.code) {
    case ListNotify::KeyDown:
        // Other keys go on to the tree. Right and Left are swallowed, so the tree does not act on
        // them as well.
        if (notify.key != Qt::Key_Right && notify.key != Qt::Key_Left)
            return false;
        for (QTreeWidgetItem* row : m_parts->contacts->selectedItems()) {
            if (notify.key == Qt::Key_Right)
                ExpandRow(row);
            else
                CollapseRow(row);
        }
        return true;
    case ListNotify::ItemActivate:
        ActivateSelectedRows();
        return true;
    case ListNotify::ItemChanged:
        UpdateAddButton();
        return true;
    }
    return false;
}

bool CSeRecipentDlg::OnSelectedNotify(const ListNotify& notify)
{
    switch (notify.code) {
    case ListNotify::KeyDown:
        if (notify.key == Qt::Key_Delete) {
            RemoveEntries();
            return true;
        }
        // Enter is swallowed: passed on, the tree could report it as an activation, and activating
        // a recipient removes it.
        return notify.key == Qt::Key_Return || notify.key == Qt::Key_Enter;
    case ListNotify::ItemActivate:
        RemoveEntries();
        return true;
    case ListNotify::ItemChanged:
        m_parts->enable(kRemove, !m_parts->recipients->selectedItems().isEmpty());
        return true;
    }
    return false;
}

bool CSeRecipentDlg::OnContactListPress(const QPoint& position)
{
    // A press on a used row is swallowed; one on a group's picture opens or closes the group.
    QTreeWidget* list = m_parts->contacts;
    QTreeWidgetItem* row = list->itemAt(position);
    if (row && isUsed(row))
        return true;
    if (!row || !isGroup(row))
        return false;
    const QRect area = list->visualItemRect(row);
    const int iconLeft = area.left() + list->indentation() * (row->parent() ? 1 : 0);
    // The hit area is the picture plus 4 pixels: for a picture that starts at x 0 and is 16 wide,
    // 0 to 19 count. A press elsewhere on the group goes on to the tree.
    if (position.x() < iconLeft || position.x() >= iconLeft + list->iconSize().width() + 4)
        return false;
    if (imageOf(row) == kClosedGroupImage)
        ExpandRow(row);
    else
        CollapseRow(row);
    // The swallowed press leaves the selection as it was, yet Add goes off; the next change of the
    // selection sets it anew.
    m_parts->enable(kAdd, false);
    return true;
}

// Taking the focus clears the other list's selection and switches its button off, so Add and
// Remove follow the list in use. If nothing is selected here, the current row is, which gives the
// keyboard a row to act on.
void CSeRecipentDlg::OnContactListFocus()
{
    m_parts->recipients->clearSelection();
    m_parts->enable(kRemove, false);
    QTreeWidget* contacts = m_parts->contacts;
    if (QTreeWidgetItem* focused = contacts->currentItem();
        focused && contacts->selectedItems().isEmpty())
        focused->setSelected(true);
}

void CSeRecipentDlg::OnRecipientListFocus()
{
    m_parts->contacts->clearSelection();
    m_parts->enable(kAdd, false);
    QTreeWidget* recipients = m_parts->recipients;
    // An empty list is left early because there would be no first row to fall back on below; an
    // existing selection is kept.
    if (recipients->topLevelItemCount() == 0 || !recipients->selectedItems().isEmpty())
        return;
    QTreeWidgetItem* focused = recipients->currentItem();
    (focused ? focused : recipients->topLevelItem(0))->setSelected(true);
}

// Receives the events of the dialog, the contact viewport and both lists; returning true swallows
// an event. The lists are tested or merely compared, never assumed to exist, because the filter is
// installed before OnInitDialog looks them up and still runs while they are destroyed.
bool CSeRecipentDlg::eventFilter(QObject* watched, QEvent* event)
{
    QDialog* dialog = m_parts->dialog.get();
    if (watched == dialog) {
        if (event->type() == QEvent::Close) {
            // The close itself is refused and the dialog ends through done instead, with the same
            // result as Cancel.
            event->ignore();
            OnClose();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Caught before QDialog handles the key, which would reject the dialog with a result
            // code of its own.
            if (key == Qt::Key_Escape) {
                OnCommand(kDialogCancel);
                return true;
            }
            if (key == Qt::Key_F1) {
                OnHelp();
                return true;
            }
        }
        if (event->type() == platform::MessageEvent::eventType()) {
            auto* message = static_cast<platform::MessageEvent*>(event);
            if (message->message() == WM_COMMAND) {
                // The low word of wParam is the command id; the notification code in the high word
                // is dropped.
                const int id = int(message->wParam() & 0xFFFF);
                // Enter through the dialog leaves it open.
                if (id != kDialogEnter)
                    OnCommand(id);
                return true;
            }
        }
        return false;
    }
    if (m_parts->contacts && watched == m_parts->contacts->viewport()
        && (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick))
        return OnContactListPress(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_parts->contacts.data())
            OnContactListFocus();
        else if (watched == m_parts->recipients.data())
            OnRecipientListFocus();
        // Focus events are only watched: the list must still get them to handle its own focus.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const ListNotify notify{ListNotify::KeyDown, key->key()};
    if (watched == m_parts->contacts.data())
        return OnAvailableNotify(notify);
    if (watched == m_parts->recipients.data())
        return OnSelectedNotify(notify);
    return false;
}

} // namespace ostrel
