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
#include "ostrel/frame/windowbackground.h"
#include "ostrel/recipients/pickerheader.h"
#include "ostrel/recipients/searchenginecontrol.h"
#include "ostrel/skin/skinmessages.h"

#include "phone/api/contacts.h"
#include "phone/api/devices.h"
#include "phone/contentconnection.h"
#include "phone/devicemanager.h"
#include "platform/help.h"
#include "platform/messages/messageevent.h"
#include "platform/resources/resourcemodule.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <mutex>

namespace ostrel {

namespace {

constexpr std::uint32_t kTemplate = 701;
constexpr int kOk = 1005;
constexpr int kCancel = 1006;
constexpr int kContactList = 30207;
constexpr int kRecipientList = 30208;
constexpr int kAdd = 30209;
constexpr int kRemove = 30210;
constexpr int kLeftTitle = 30211;
constexpr int kRightTitle = 30212;
constexpr int kRefresh = 30213;
constexpr int kDialogCancel = 2;
constexpr int kHelpTopic = 2102;
constexpr std::uint32_t kCaptionIcon = 30205;
constexpr std::uint32_t kEmptyRowString = 33211;
constexpr std::uint32_t kRefreshCaption = 33402;
constexpr std::uint32_t kEmailLabel = 33213;
constexpr std::uint32_t kUsedColour = 604;

// Row data.
constexpr int kNameRole = Qt::UserRole;
constexpr int kOtherNameRole = Qt::UserRole + 1;
constexpr int kContactRole = Qt::UserRole + 2;
constexpr int kCountRole = Qt::UserRole + 3;
constexpr int kImageRole = Qt::UserRole + 4;
constexpr int kUsedRole = Qt::UserRole + 5;

constexpr int kClosedGroupImage = 12;
constexpr int kOpenGroupImage = 13;
constexpr int kNoImage = -1;

/// The picture ids of the image list's indexes 0 to 13.
constexpr std::array<std::uint32_t, 14> kImages{32410, 32411, 32412, 32413, 32414, 32415, 32416,
                                                32417, 32418, 32419, 32420, 32423, 32421, 32422};

struct ButtonLook
{
    int id;
    std::uint32_t text; ///< 0: none.
    std::uint32_t icon;
    std::uint32_t disabledIcon;
};

constexpr std::array kButtonLooks{
    ButtonLook{kRefresh, 371, 32433, 32434}, ButtonLook{kRemove, 0, 32431, 32432},
    ButtonLook{kAdd, 0, 32429, 32430}, ButtonLook{kOk, 357, 32427, 32428},
    ButtonLook{kCancel, 358, 32426, 32426}};

/// A number's picture and label by its sub-type.
struct NumberLook
{
    std::uint32_t subType;
    int image;
    std::uint32_t label;
};

constexpr std::array kNumberLooks{
    NumberLook{32, 10, 33224}, NumberLook{33, 3, 33216}, NumberLook{34, 2, 33220},
    NumberLook{36, 4, 33224},  NumberLook{48, 1, 33224}, NumberLook{64, 4, 33223},
    NumberLook{65, 4, 33215},  NumberLook{66, 5, 33219}, NumberLook{80, 0, 33225},
    NumberLook{81, 0, 33217},  NumberLook{82, 0, 33221}, NumberLook{96, 11, 33226},
    NumberLook{97, 11, 33218}, NumberLook{98, 11, 33222}};

NumberLook numberLook(std::uint32_t subType)
{
    for (const NumberLook& look : kNumberLooks)
        if (look.subType == subType)
            return look;
    return {subType, 10, 33224};
}

bool isEmail(std::uint32_t subType)
{
    return subType >= phone::field::kGeneralEmail && subType <= phone::field::kBusinessEmail;
}

int emailImage(std::uint32_t subType)
{
    return subType == phone::field::kBusinessEmail ? 8 : 7;
}

/// A phone's contact as the picker shows it: read off the GUI thread into plain values.
struct PickerContact
{
    QString firstOrder;
    QString lastOrder;
    std::vector<std::pair<std::uint32_t, QString>> numbers;
    std::vector<std::pair<std::uint32_t, QString>> emails;
};

QString fieldText(const phone::CA_FIELD_RECORD& field)
{
    return field.value.text ? QString::fromUtf16(field.value.text) : QString();
}

PickerContact toPickerContact(const phone::CA_DATA_CONTACT& record)
{
    PickerContact contact{FormatContactName(record, 1), FormatContactName(record, 0), {}, {}};
    for (const phone::CA_FIELD_RECORD& number :
         std::span(record.numberFields, record.numberFields ? record.numberCount : 0u))
        contact.numbers.emplace_back(number.subType, fieldText(number));
    for (const phone::CA_FIELD_RECORD& address :
         std::span(record.addressFields, record.addressFields ? record.addressCount : 0u))
        if (isEmail(address.subType))
            contact.emails.emplace_back(address.subType, fieldText(address));
    return contact;
}

/// Every connected phone's contacts, one phone after the other; each item is freed as it is read.
std::vector<PickerContact> readContacts()
{
    std::vector<PickerContact> contacts;
    const phone::Result<std::vector<phone::Device>> devices = phone::connectedDevices();
    if (!devices)
        return contacts;
    for (const phone::Device& device : *devices) {
        if (device.serial.isEmpty())
            continue;
        const auto connection =
            phone::ContentConnection::open(device.serial, phone::Target::Contacts);
        if (!connection)
            continue;
        connection->readAll<phone::CA_DATA_CONTACT>(
            [&](const auto& item) { contacts.push_back(toPickerContact(item.record)); },
            {.skipUnreadable = true});
    }
    return contacts;
}

QString labelOf(std::uint32_t id)
{
    return Ostrel_LoadString(id) + u':';
}

} // namespace

/// What the picker holds while it runs.
struct CSeRecipentDlg::Parts : public phone::IDMAPIDeviceNotify
{
    std::unique_ptr<QDialog> dialog;
    CZeltWindowBackgroundSkin frameSkin;
    CZeltWindowBackgroundCtrl frame;
    std::array<CZeltCommonButtonCtrl, 5> buttons;
    std::array<CZeltStaticCtrl, 2> titles;
    QPointer<QTreeWidget> contacts;
    QPointer<QTreeWidget> recipients;
    std::array<QIcon, 14> images;
    QColor usedColour{0xC0, 0xC0, 0xC0};
    std::vector<PickerContact> phoneBook;
    std::optional<phone::DeviceManager> devices;
    std::optional<phone::Registration> listening;
    std::function<void()> reload;
    int loadGeneration = 0;
    /// Readings still running; the dialog waits for them before it goes.
    std::vector<QPointer<QThread>> readers;

    void waitForReaders()
    {
        for (const QPointer<QThread>& reader : readers)
            if (reader)
                reader->wait();
        readers.clear();
    }

    // The device service reports on its own thread: the reload is queued to the dialog's.
    void OnDeviceListUpdated() override {}
    void OnDeviceAdded(const char16_t*, std::uint32_t) override { queueReload(); }
    void OnDeviceRemoved(const char16_t*, std::uint32_t) override { queueReload(); }
    void OnDeviceUpdated(const char16_t*, std::uint32_t) override {}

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

CSeRecipentDlg::CSeRecipentDlg()
    : m_parts(std::make_unique<Parts>())
{
    const ModuleHandle previous = CZeltLib::m_hInstRes;
    CZeltLib::m_hInstRes = CResHandler::instance().GetThemeInstance();
    m_parts->frameSkin.Load();
    CZeltLib::m_hInstRes = previous;
}

CSeRecipentDlg::~CSeRecipentDlg()
{
    m_parts->listening.reset();
    m_parts->waitForReaders();
    m_parts->devices.reset();
    m_parts->frame.UnsubclassWindow(true);
    for (CZeltCommonButtonCtrl& button : m_parts->buttons)
        button.UnsubclassWindow(true);
    m_parts->dialog.reset();
    m_parts->frameSkin.Unload();
}

QDialog* CSeRecipentDlg::Dialog() const
{
    return m_parts->dialog.get();
}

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
    m_parts->reload = nullptr;
    m_parts->listening.reset();
    m_parts->waitForReaders();
    ++m_parts->loadGeneration;
    return result == kOk ? IDOK : IDCANCEL;
}

void CSeRecipentDlg::OnInitDialog()
{
    QDialog* dialog = m_parts->dialog.get();
    const ModuleHandle theme = CResHandler::instance().GetThemeInstance();
    const ModuleHandle previous = CZeltLib::m_hInstRes;
    CZeltLib::m_hInstRes = theme;

    dialog->setWindowTitle(Ostrel_LoadString(33501));
    dialog->setMinimumSize(400, 200);
    m_parts->frame.SetSkin(&m_parts->frameSkin);
    const CAPTIONAPPICONDATA icon{nullptr, theme, kCaptionIcon};
    m_parts->frame.SubclassWindow(dialog, dialog, &icon,
                                  CZeltWindowBackgroundCtrl::CAPTION_CLOSE
                                      | CZeltWindowBackgroundCtrl::CAPTION_APPICON
                                      | CZeltWindowBackgroundCtrl::CAPTION_ISDIALOG);
    for (std::size_t index = 0; index < kButtonLooks.size(); ++index) {
        const ButtonLook& look = kButtonLooks[index];
        QWidget* widget = dialogItem(dialog, std::uint32_t(look.id));
        if (!widget || !m_parts->buttons[index].SubclassWindow(widget, kCommonButtonMedium))
            continue;
        m_parts->buttons[index].SetButtonIcon(look.icon, look.disabledIcon, 0);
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
        m_parts->usedColour =
            QColor(int(used & 0xFF), int(used >> 8 & 0xFF), int(used >> 16 & 0xFF));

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
        const int width = (m_parts->contacts->viewport()->width() - 20) / 2;
        list->setColumnWidth(0, std::max(width, 100));
        list->installEventFilter(this);
        QObject::connect(list, &QTreeWidget::itemSelectionChanged, this,
                         [this] { UpdateButtons(); });
    }
    QObject::connect(m_parts->contacts, &QTreeWidget::itemActivated, this,
                     [this](QTreeWidgetItem* row) {
                         if (row->data(0, kImageRole).toInt() >= kClosedGroupImage)
                             ToggleGroup(row);
                         else
                             AddEntries();
                     });
    QObject::connect(m_parts->recipients, &QTreeWidget::itemActivated, this,
                     [this] { RemoveEntries(); });

    m_nameOrder = ReadNameOrder();
    if (phone::Result<phone::DeviceManager> manager = phone::DeviceManager::open()) {
        m_parts->devices.emplace(std::move(*manager));
        if (phone::Result<phone::Registration> registration =
                m_parts->devices->listen(m_parts.get()))
            m_parts->listening.emplace(std::move(*registration));
    }
    FillRecipientList();
    LoadContacts();
    UpdateRefreshButton();
    for (const int id : {kRemove, kAdd, kOk})
        if (QWidget* button = dialogItem(dialog, std::uint32_t(id)))
            button->setEnabled(false);
    CZeltLib::m_hInstRes = previous;
}

void CSeRecipentDlg::LoadContacts()
{
    // The phones are read on a thread of their own; the newest reading is the one shown.
    const int generation = ++m_parts->loadGeneration;
    QPointer<QDialog> dialog = m_parts->dialog.get();
    QThread* reader = QThread::create([this, dialog, generation] {
        std::vector<PickerContact> contacts = readContacts();
        QMetaObject::invokeMethod(
            dialog,
            [this, generation, contacts = std::move(contacts)]() mutable {
                if (generation != m_parts->loadGeneration)
                    return;
                m_parts->phoneBook = std::move(contacts);
                ShowContacts();
            },
            Qt::QueuedConnection);
    });
    QObject::connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    m_parts->readers.push_back(reader);
    reader->start();
}

void CSeRecipentDlg::ShowContacts()
{
    QTreeWidget* list = m_parts->contacts;
    list->clear();
    list->setEnabled(true);
    struct Row
    {
        QString name;
        std::size_t contact;
    };
    std::vector<Row> rows;
    for (std::size_t index = 0; index < m_parts->phoneBook.size(); ++index) {
        const PickerContact& contact = m_parts->phoneBook[index];
        rows.push_back({m_nameOrder == 1 ? contact.firstOrder : contact.lastOrder, index});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& first, const Row& second) {
        return first.name.compare(second.name, Qt::CaseInsensitive) < 0;
    });

    QList<QTreeWidgetItem*> items;
    for (const Row& row : rows) {
        const PickerContact& contact = m_parts->phoneBook[row.contact];
        const bool numbers = m_addressFilter & CSearchEngineControl::kPhoneNumbers;
        const bool emails = m_addressFilter & CSearchEngineControl::kEmailAddresses;
        const std::size_t listed =
            (numbers ? contact.numbers.size() : 0) + (emails ? contact.emails.size() : 0);
        if (listed == 0)
            continue;
        auto* item = new QTreeWidgetItem({row.name});
        item->setData(0, kNameRole, row.name);
        item->setData(0, kOtherNameRole, m_nameOrder == 1 ? contact.lastOrder : contact.firstOrder);
        item->setData(0, kContactRole, qulonglong(row.contact));
        item->setData(0, kCountRole, int(listed));
        int image = kClosedGroupImage;
        if (listed == 1) {
            const bool number = numbers && !contact.numbers.empty();
            const QString value =
                number ? contact.numbers.front().second : contact.emails.front().second;
            if (value.isEmpty()) {
                delete item;
                continue;
            }
            image = number ? numberLook(contact.numbers.front().first).image
                           : emailImage(contact.emails.front().first);
            item->setText(1, AddDirectionMarks(value, int(value.size()) + 16, IsRightToLeftUI()));
        }
        item->setData(0, kImageRole, image);
        item->setIcon(0, m_parts->images[std::size_t(image)]);
        items.append(item);
    }
    list->addTopLevelItems(items);
    if (items.isEmpty()) {
        auto* empty = new QTreeWidgetItem({Ostrel_LoadString(kEmptyRowString)});
        empty->setData(0, kImageRole, 0);
        list->addTopLevelItem(empty);
        empty->setFirstColumnSpanned(true);
        list->setEnabled(false);
    }
    // The rows already chosen are drawn used, and their recipients take the rows' pictures.
    for (int index = 0; index < m_parts->recipients->topLevelItemCount(); ++index)
        MatchContactName(m_parts->recipients->topLevelItem(index));
    for (QTreeWidgetItem* item : items)
        if (item->data(0, kImageRole).toInt() < kClosedGroupImage
            && IsRecipientListed(item->text(0), item->text(1), item->data(0, kImageRole).toInt()))
            MarkUsed(item, true);
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    UpdateButtons();
}

void CSeRecipentDlg::ToggleGroup(QTreeWidgetItem* row)
{
    const int image = row->data(0, kImageRole).toInt();
    if (image == kOpenGroupImage) {
        qDeleteAll(row->takeChildren());
        row->setData(0, kImageRole, kClosedGroupImage);
        row->setIcon(0, m_parts->images[kClosedGroupImage]);
        return;
    }
    if (image != kClosedGroupImage)
        return;
    const PickerContact& contact = m_parts->phoneBook[row->data(0, kContactRole).toULongLong()];
    const QString name = row->data(0, kNameRole).toString();
    auto addChild = [&](const QString& label, int picture, const QString& value) {
        auto* child = new QTreeWidgetItem({label, value});
        child->setData(0, kNameRole, name);
        child->setData(0, kImageRole, picture);
        child->setIcon(0, m_parts->images[std::size_t(picture)]);
        row->addChild(child);
        if (IsRecipientListed(name, value, picture))
            MarkUsed(child, true);
    };
    if (m_addressFilter & CSearchEngineControl::kPhoneNumbers)
        for (const auto& [subType, number] : contact.numbers)
            addChild(labelOf(numberLook(subType).label), numberLook(subType).image,
                     AddDirectionMarks(number, int(number.size()) + 16, IsRightToLeftUI()));
    if (m_addressFilter & CSearchEngineControl::kEmailAddresses)
        for (const auto& [subType, address] : contact.emails)
            addChild(labelOf(kEmailLabel), emailImage(subType), address);
    row->setData(0, kImageRole, kOpenGroupImage);
    row->setIcon(0, m_parts->images[kOpenGroupImage]);
    row->setExpanded(true);
}

bool CSeRecipentDlg::IsRecipientListed(const QString& name, const QString& value, int image)
{
    QTreeWidget* recipients = m_parts->recipients;
    for (int index = 0; index < recipients->topLevelItemCount(); ++index) {
        QTreeWidgetItem* recipient = recipients->topLevelItem(index);
        if (recipient->text(0).compare(name, Qt::CaseInsensitive) != 0
            || recipient->text(1) != value)
            continue;
        if (image != kNoImage && image >= 0 && image < kClosedGroupImage) {
            recipient->setData(0, kImageRole, image);
            recipient->setIcon(0, m_parts->images[std::size_t(image)]);
        }
        return true;
    }
    return false;
}

void CSeRecipentDlg::MatchContactName(QTreeWidgetItem* recipient)
{
    const QString name = recipient->text(0);
    const QString value = recipient->text(1);
    if (value.isEmpty())
        return;
    QTreeWidget* list = m_parts->contacts;
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* row = list->topLevelItem(index);
        const QString otherName = row->data(0, kOtherNameRole).toString();
        const bool inOtherOrder = !name.isEmpty() && !otherName.isEmpty() && name == otherName;
        if (!row->text(1).isEmpty()) {
            // A single row: the recipient is this contact when value and a name order agree.
            if (row->text(1) == value && (inOtherOrder || name == row->text(0))) {
                recipient->setText(0, row->text(0));
                return;
            }
            continue;
        }
        if (row->data(0, kImageRole).toInt() < kClosedGroupImage || !inOtherOrder)
            continue;
        const PickerContact& contact = m_parts->phoneBook[row->data(0, kContactRole).toULongLong()];
        for (const auto& [subType, number] : contact.numbers)
            if (AddDirectionMarks(number, int(number.size()) + 16, IsRightToLeftUI()) == value) {
                recipient->setText(0, row->text(0));
                return;
            }
    }
}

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

void CSeRecipentDlg::AddEntries()
{
    QTreeWidget* recipients = m_parts->recipients;
    for (QTreeWidgetItem* row : m_parts->contacts->selectedItems()) {
        const int image = row->data(0, kImageRole).toInt();
        if (image >= kClosedGroupImage || row->data(0, kUsedRole).toBool()
            || row->text(1).isEmpty())
            continue;
        auto* recipient = new QTreeWidgetItem({row->data(0, kNameRole).toString(), row->text(1)});
        recipient->setData(0, kImageRole, image);
        recipient->setIcon(0, m_parts->images[std::size_t(std::max(image, 0))]);
        recipients->addTopLevelItem(recipient);
        MarkUsed(row, true);
    }
    UpdateButtons();
}

void CSeRecipentDlg::RemoveEntries()
{
    QTreeWidget* recipients = m_parts->recipients;
    int lastRemoved = -1;
    for (QTreeWidgetItem* recipient : recipients->selectedItems()) {
        lastRemoved = recipients->indexOfTopLevelItem(recipient);
        // The contact's row may be chosen again.
        QTreeWidgetItemIterator row(m_parts->contacts);
        for (; *row; ++row)
            if ((*row)->data(0, kNameRole)
                        .toString()
                        .compare(recipient->text(0), Qt::CaseInsensitive)
                    == 0
                && (*row)->text(1) == recipient->text(1))
                MarkUsed(*row, false);
        delete recipient;
    }
    // The row that took the place of the last one removed is selected, else the last row.
    const int left = recipients->topLevelItemCount();
    if (lastRemoved >= 0 && left > 0) {
        QTreeWidgetItem* next = recipients->topLevelItem(std::min(lastRemoved, left - 1));
        recipients->setCurrentItem(next);
        next->setSelected(true);
    }
    if (QWidget* ok = dialogItem(m_parts->dialog.get(), kOk))
        ok->setEnabled(true);
    UpdateButtons();
}

void CSeRecipentDlg::UpdateButtons()
{
    QDialog* dialog = m_parts->dialog.get();
    bool addable = false;
    for (const QTreeWidgetItem* row : m_parts->contacts->selectedItems())
        addable = row->data(0, kImageRole).toInt() < kClosedGroupImage
                  && !row->data(0, kUsedRole).toBool() && !row->text(1).isEmpty();
    if (QWidget* add = dialogItem(dialog, kAdd))
        add->setEnabled(addable && m_parts->contacts->isEnabled());
    if (QWidget* remove = dialogItem(dialog, kRemove))
        remove->setEnabled(!m_parts->recipients->selectedItems().isEmpty());
    if (QWidget* ok = dialogItem(dialog, kOk); ok && m_parts->recipients->topLevelItemCount() > 0)
        ok->setEnabled(true);
}

void CSeRecipentDlg::UpdateRefreshButton()
{
    const phone::Result<std::vector<phone::Device>> devices =
        m_parts->devices ? m_parts->devices->devices()
                         : phone::Result<std::vector<phone::Device>>(phone::ESARV_NOT_INITIALIZED);
    if (QWidget* refresh = dialogItem(m_parts->dialog.get(), kRefresh))
        refresh->setEnabled(devices && !devices->empty());
}

void CSeRecipentDlg::FillRecipientList()
{
    QString text = m_text;
    TrimSpaces(text);
    if (text.isEmpty())
        return;
    if (!text.endsWith(u';'))
        text += u';';
    for (QString segment : text.split(u';')) {
        if (segment.isEmpty())
            continue;
        segment.replace(u'\n', u' ').remove(u'\r');
        NameAndAddress parts = CRecipientRules::GetNameAndAddress(segment);
        QString value = parts.address;
        if (!value.contains(u'@'))
            value = AddDirectionMarks(value, int(value.size()) + 16, IsRightToLeftUI());
        // A recipient written twice in the row is listed once.
        if (IsRecipientListed(parts.name, value, kNoImage))
            continue;
        auto* recipient = new QTreeWidgetItem({parts.name, value});
        recipient->setData(0, kImageRole, 10);
        recipient->setIcon(0, m_parts->images[10]);
        m_parts->recipients->addTopLevelItem(recipient);
    }
    ShowContacts();
}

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

std::intptr_t readInBackground(void* context)
{
    *static_cast<std::vector<PickerContact>*>(context) = readContacts();
    return 0;
}

} // namespace

void CSeRecipentDlg::Refresh()
{
    CCommonProgressDlg progress(Ostrel_LoadString(kRefreshCaption), {});
    std::vector<PickerContact> contacts;
    progress.DoModal(&readInBackground, &contacts, m_parts->dialog.get());
    ++m_parts->loadGeneration;
    m_parts->phoneBook = std::move(contacts);
    ShowContacts();
    UpdateRefreshButton();
}

void CSeRecipentDlg::OnCommand(int id)
{
    QDialog* dialog = m_parts->dialog.get();
    switch (id) {
    case kOk:
        BuildResult();
        dialog->done(kOk);
        break;
    case kCancel:
    case kDialogCancel:
        dialog->done(kCancel);
        break;
    case kAdd:
        AddEntries();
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

bool CSeRecipentDlg::eventFilter(QObject* watched, QEvent* event)
{
    QDialog* dialog = m_parts->dialog.get();
    if (watched == dialog) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            OnCommand(kCancel);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                OnCommand(kCancel);
                return true;
            }
            if (key == Qt::Key_F1) {
                platform::showHelp(u"Harvane_"_qs + CResHandler::instance().GetLanguageCode(),
                                   kHelpTopic);
                return true;
            }
        }
        if (event->type() == platform::MessageEvent::eventType()) {
            auto* message = static_cast<platform::MessageEvent*>(event);
            if (message->message() == WM_COMMAND) {
                const int id = int(message->wParam() & 0xFFFF);
                // Enter through the dialog (command 1) leaves it open.
                if (id != 1)
                    OnCommand(id);
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_parts->recipients.data() && key->key() == Qt::Key_Delete) {
            RemoveEntries();
            return true;
        }
        if (watched == m_parts->contacts.data()
            && (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left)) {
            for (QTreeWidgetItem* row : m_parts->contacts->selectedItems()) {
                const int image = row->data(0, kImageRole).toInt();
                if ((key->key() == Qt::Key_Right) == (image == kClosedGroupImage))
                    ToggleGroup(row);
            }
            return true;
        }
    }
    return false;
}

} // namespace ostrel
