/*
 * Builds the contact editor's widgets in code: a tool box with a Simple and an Advanced page above
 * a bar of buttons. `setupUi` creates the containers and hands them to the other setup methods,
 * which keep the widgets in the form's members for the editor to fill, read and connect.
 * `GridBuilder` lays out the labelled rows, and the three location tabs come from shared tables,
 * so they differ in wording and object names but not in structure. Page titles, tab titles and
 * button texts stay empty here. The keyboard order is chained last, when the widgets exist and
 * share one window.
 */
#include "rostik/editor/contacteditorform.h"

#include "rostik/editor/contactstextedit.h"
#include "rostik/editor/nameedit.h"
#include "rostik/editor/simpletab.h"
#include "rostik/editor/thumbnailbutton.h"
#include "rostik/model/list/contactlistview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

// In characters. `QLineEdit` cuts a longer text to this length, also one that is set from code.
constexpr int kNameLength = 50;
constexpr QSize kPictureSize(80, 96);
// In pixels, as an upper limit: without it the text field, which can grow, would take height from
// the single-line rows around it.
constexpr int kStreetHeight = 54;

// Looks the text up under the "Label text" context; without a translation Qt returns the English
// source text, which is therefore also what the user sees.
QString labelText(const char* text)
{
    return QCoreApplication::translate("Label text", text);
}

/// Fills one four-column grid: label, colon, a gap, field.
class GridBuilder
{
public:
    // The builder borrows its three pointers and owns none of the widgets, so it can be a local
    // variable and two builders can serve one grid in turn. `labels` may be null; then the labels
    // made are not collected.
    GridBuilder(QWidget* page, QGridLayout* grid, QList<QLabel*>* labels)
        : m_page(page)
        , m_grid(grid)
        , m_labels(labels)
    {
        m_grid->setSpacing(4);
        m_grid->setContentsMargins({});
    }

    // Makes the label in column 0 and adds it to the list, if there is one. The page is its parent
    // and deletes it.
    QLabel* label(int row, const QString& name, const QString& text)
    {
        auto* label = new QLabel(text, m_page);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        m_grid->addWidget(label, row, 0);
        if (m_labels)
            m_labels->append(label);
        return label;
    }

    // Kept out of the label list. With `minimumPolicy` false the colon keeps the size policy that
    // `QLabel` has by default; the Simple page's address rows ask for that.
    QLabel* colon(int row, const QString& name, bool minimumPolicy = true)
    {
        auto* colon = new QLabel(labelText(":"), m_page);
        colon->setObjectName(name);
        colon->setLineWidth(0);
        colon->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        if (minimumPolicy)
            colon->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        m_grid->addWidget(colon, row, 1);
        return colon;
    }

    // Puts the field into column 3, past the column that `gap` keeps open. `Widget` must be
    // constructible from a parent alone.
    template<typename Widget>
    Widget* field(int row, const QString& name)
    {
        auto* widget = new Widget(m_page);
        widget->setObjectName(name);
        m_grid->addWidget(widget, row, 3);
        return widget;
    }

    /// A labelled row; the label's buddy is its field.
    template<typename Widget>
    Widget* row(int row, const QString& labelName, const QString& text, const QString& colonName,
                const QString& fieldName, bool minimumColon = true)
    {
        QLabel* rowLabel = label(row, labelName, text);
        colon(row, colonName, minimumColon);
        auto* widget = field<Widget>(row, fieldName);
        // Makes a mnemonic in the label's text move the focus to the field.
        rowLabel->setBuddy(widget);
        return widget;
    }

    // One spacer is enough for the whole grid, because a grid column has one width for its rows: 5
    // pixels in a single row set the fields apart in the others too.
    void gap(int row)
    {
        m_grid->addItem(new QSpacerItem(5, 20, QSizePolicy::Minimum, QSizePolicy::Minimum), row, 2);
    }

    QWidget* page() const { return m_page; }

private:
    QWidget* m_page;
    QGridLayout* m_grid;
    // Points to a list of the form, such as `simpleLabels`, or is null.
    QList<QLabel*>* m_labels;
};

// Shared by the Simple page and the location tabs, so that their street fields behave alike.
void setUpStreet(CContactsTextEdit* street)
{
    street->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    street->setMaximumHeight(kStreetHeight);
    street->setFocusPolicy(Qt::StrongFocus);
    // Makes the Tab key move on to the next field; a text edit would otherwise insert a tab
    // character and break the chain of `setupTabOrder`.
    street->setTabChangesFocus(true);
}

// Stands where other rows have their label, in column 0 of the name row. It gets no text here.
QPushButton* makeNameButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    button->setMaximumHeight(30);
    return button;
}

CThumbnailButton* pictureButton(QWidget* parent, const char* name)
{
    auto* button = new CThumbnailButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Makes a right click emit `customContextMenuRequested` instead of opening a built-in menu;
    // the editor has slots for that signal.
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    button->setAcceptDrops(true);
    button->setIconSize(kPictureSize);
    return button;
}

/// The four name fields in a frame: first name, its pronunciation, last name, its pronunciation.
struct NameFrame
{
    QFrame* frame;
    CNameEdit* first;
    CContactsLineEdit* firstPronunciation;
    CNameEdit* last;
    CContactsLineEdit* lastPronunciation;
};

// `fieldNames` must hold four names in the order of the struct: first name, its pronunciation,
// last name, its pronunciation. They are read by index, so a shorter list would be read past its
// end.
NameFrame makeNameFrame(QWidget* parent, const QString& frameName, const QString& layoutName,
                        const QStringList& fieldNames)
{
    NameFrame names{};
    names.frame = new QFrame(parent);
    names.frame->setObjectName(frameName);
    names.frame->setFrameShape(QFrame::NoFrame);
    auto* row = new QHBoxLayout(names.frame);
    row->setObjectName(layoutName);
    row->setSpacing(10);
    row->setContentsMargins({});
    names.first = new CNameEdit(names.frame);
    names.firstPronunciation = new CContactsLineEdit(names.frame);
    names.last = new CNameEdit(names.frame);
    names.lastPronunciation = new CContactsLineEdit(names.frame);
    // Fixes the order from left to right and matches the widgets with `fieldNames` by position.
    QWidget* fields[] = {names.first, names.firstPronunciation, names.last,
                         names.lastPronunciation};
    for (int i = 0; i < 4; ++i) {
        fields[i]->setObjectName(fieldNames.at(i));
        row->addWidget(fields[i]);
    }
    return names;
}

/// One tab's prefix, label word and the names of its colon labels, row by row (row 7 has none).
struct LocationTab
{
    // Begins the object names of the tab's labels and fields: "home" gives `homeCityLabel` and
    // `homeCityEdit`.
    const char* prefix;
    // The first word of the English source text of the tab's labels. It is part of the key for the
    // translation, so changing it loses the translated labels.
    const char* word;
    const char* tabName;
    const char* gridName;
    const char* emptyLabel;
    std::array<int, 15> colonNumbers; ///< By grid row; row 7 has none.
};

// Indexed by the value of `Location`, so the entries must stay in the order general, home,
// business. The colon numbers follow no rule and are listed by grid row: home has 54 in row 8, 55
// in row 9 and 53 in row 10.
constexpr LocationTab kTabs[] = {
    {"general",
     "General",
     "generalTab",
     "gridLayout2",
     "generalPoBoxLabel_4",
     {0, 3, 4, 5, 6, 7, 8, -1, 9, 48, 10, 49, 50, 51, 52}},
    {"home",
     "Home",
     "homeTab",
     "gridLayout3",
     "homePoBoxLabel_2",
     {11, 12, 13, 14, 15, 16, 17, -1, 54, 55, 53, 56, 57, 58, 59}},
    {"business",
     "Business",
     "businessTab",
     "gridLayout4",
     "businessPoBoxLabel_3",
     {18, 19, 20, 21, 22, 23, 24, -1, 61, 62, 60, 63, 64, 65, 66}},
};

// Number 0 stands for the name without a suffix: 0 gives `colonLabel` and 3 gives `colonLabel_3`.
// The -1 of row 7 is not passed in, since that row has no colon.
QString colonName(int number)
{
    return number == 0 ? QStringLiteral("colonLabel") : QStringLiteral("colonLabel_%1").arg(number);
}

/// A row of a location tab: the object names' middle part and the label text after the word.
struct LocationRow
{
    const char* name;
    const char* text;
    // Tells `setupLocationTab` which member of the tab's `LocationFields` receives the new field.
    CContactsLineEdit* LocationFields::*field;
};

// Rows 0 to 6, then 8 and 10 to 14; the street (row 9) is a text field.
constexpr LocationRow kLocationRows[] = {
    {"Mobile", "mobile", &LocationFields::mobile},
    {"Phone", "phone", &LocationFields::phone},
    {"Email", "email", &LocationFields::email},
    {"Fax", "fax", &LocationFields::fax},
    {"VideoCall", "video call", &LocationFields::videoCall},
    {"WebAddress", "web address", &LocationFields::webAddress},
    {"VOIPAddress", "VOIP address", &LocationFields::voipAddress},
    {"Extension", "extension", &LocationFields::extension},
    {"PoBox", "P.O.Box", &LocationFields::poBox},
    {"PostalCode", "postal/ZIP code", &LocationFields::postalCode},
    {"City", "city", &LocationFields::city},
    {"State", "state/province", &LocationFields::state},
    {"Country", "country/region", &LocationFields::country},
};
// Runs parallel to `kLocationRows`, entry by entry, so a row added there needs its grid row here.
// Entry 7, the extension, goes to grid row 8, and entry 8, the P.O. box, to row 10, which leaves 7
// and 9 free.
constexpr int kLocationGridRows[] = {0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14};
// Separates the numbers and net addresses above from the postal address below.
constexpr int kEmptyRow = 7;
constexpr int kStreetRow = 9;

QString locationLabelText(const char* word, const char* rest)
{
    // The label texts are translated whole, such as "Home mobile".
    const QString text = QString::fromLatin1(word) + u' ' + QString::fromLatin1(rest);
    // The Latin-1 copy is a temporary that lives until `translate` has returned, so the pointer
    // must not be kept any longer than this call.
    return QCoreApplication::translate("Label text", text.toLatin1().constData());
}

} // namespace

// The order matters: the containers come first, then their contents, then the button bar, and the
// tab order at the end. The pages are made without a parent because `addItem` and `addTab` give
// them one.
void CContactEditorForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ContactEditorClass"));
    dialog->resize(593, 574);
    dialog->setSizeGripEnabled(false);

    auto* column = new QVBoxLayout(dialog);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setContentsMargins({});

    toolBox = new QToolBox(dialog);
    toolBox->setObjectName(QStringLiteral("toolBox"));
    simplePage = new QWidget;
    simplePage->setObjectName(QStringLiteral("simplePage"));
    advancedPage = new QWidget;
    advancedPage->setObjectName(QStringLiteral("advancedPage"));
    toolBox->addItem(simplePage, {});
    toolBox->addItem(advancedPage, {});
    column->addWidget(toolBox);

    setupSimplePage(simplePage);

    auto* advancedRow = new QHBoxLayout(advancedPage);
    advancedRow->setObjectName(QStringLiteral("hboxLayout2"));
    advancedRow->setSpacing(0);
    advancedRow->setContentsMargins({});
    tabWidget = new QTabWidget(advancedPage);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    advancedRow->addWidget(tabWidget);

    commonTab = new QWidget;
    commonTab->setObjectName(QStringLiteral("commonTab"));
    tabWidget->addTab(commonTab, {});
    // The tab is filled after `addTab`. Common is added before the locations and so has index 0.
    setupCommonTab(commonTab);
    for (Location where : kLocations) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(kTabs[std::size_t(where)].tabName));
        tabWidget->addTab(page, {});
        setupLocationTab(where, page);
    }

    // Creates `frame`, which the next line places under the tool box; swapping the two would add a
    // widget that does not exist yet.
    setupBottomBar(dialog);
    column->addWidget(frame);
    // `setTabOrder` needs both widgets in the same window, which holds once the pages have been
    // added to the dialog.
    setupTabOrder();

    // Starts on the Advanced page, index 1. In `tabWidget` index 3 is the last of the location
    // tabs, as Common takes index 0.
    toolBox->setCurrentIndex(1);
    tabSimple->setCurrentIndex(0);
    tabWidget->setCurrentIndex(3);
}

// Lays out one tab with the grid of fields on the left and the picture on the right. The rows from
// 3 down hold the fields of `simple`, which the editor mirrors with one of the location tabs.
void CContactEditorForm::setupSimplePage(QWidget* page)
{
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setObjectName(QStringLiteral("vboxLayout"));
    pageColumn->setSpacing(0);
    pageColumn->setContentsMargins({});
    tabSimple = new CSimpleTab(page);
    tabSimple->setObjectName(QStringLiteral("tabSimple"));
    pageColumn->addWidget(tabSimple);

    tab = new QWidget;
    tab->setObjectName(QStringLiteral("tab"));
    tabSimple->addTab(tab, {});
    auto* tabColumn = new QVBoxLayout(tab);
    tabColumn->setObjectName(QStringLiteral("vboxLayout1"));
    tabColumn->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->setSpacing(10);
    tabColumn->addLayout(row);
    // Takes up the spare height, so that the rows stay together at the top when the dialog is
    // taller than they need.
    tabColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    row->addLayout(grid);
    // This builder collects no labels: the name row begins with a button and has just a colon to
    // add. `labelled` below works on the same grid and fills `simpleLabels`.
    GridBuilder cells(tab, grid, nullptr);

    nameButton = makeNameButton(tab, "nameButton");
    grid->addWidget(nameButton, 0, 0);
    cells.colon(0, QStringLiteral("colonLabel_40"));
    const NameFrame names =
        makeNameFrame(tab, QStringLiteral("nameFrame"), QStringLiteral("hboxLayout1"),
                      {QStringLiteral("fnameEdit"), QStringLiteral("fNameProncunciationEdit"),
                       QStringLiteral("lnameEdit"), QStringLiteral("lNameProncunciationEdit")});
    grid->addWidget(names.frame, 0, 3);
    nameFrame = names.frame;
    fnameEdit = names.first;
    fNameProncunciationEdit = names.firstPronunciation;
    lnameEdit = names.last;
    lNameProncunciationEdit = names.lastPronunciation;
    fnameEdit->setMaxLength(kNameLength);
    lnameEdit->setMaxLength(kNameLength);

    GridBuilder labelled(tab, grid, &simpleLabels);
    titleEdit = labelled.row<CContactsLineEdit>(1, "jobTitleLabel", labelText("Job title"),
                                                "colonLabel_38", "titleEdit");
    companyEdit = labelled.row<CContactsLineEdit>(2, "companyLabel", labelText("Company"),
                                                  "colonLabel_37", "companyEdit");
    simple.mobile = labelled.row<CContactsLineEdit>(3, "mobileLabel", labelText("Mobile"),
                                                    "colonLabel_33", "mobileEdit");
    simple.phone = labelled.row<CContactsLineEdit>(4, "phoneLabel", labelText("Phone"),
                                                   "colonLabel_34", "phoneEdit");
    simple.email = labelled.row<CContactsLineEdit>(5, "emailLabel", labelText("Email"),
                                                   "colonLabel_36", "emailEdit");
    simple.fax = labelled.row<CContactsLineEdit>(6, "faxLabel", labelText("Fax"), "colonLabel_35",
                                                 "faxEdit");
    // An empty label without a colon or field holds row 7, as in the location tabs, so that the
    // address starts in row 8 on each of them.
    labelled.label(7, QStringLiteral("faxLabel_2"), {});
    simple.extension = labelled.row<CContactsLineEdit>(8, "extensionLabel", labelText("Extension"),
                                                       "colonLabel_42", "extensionEdit", false);
    simple.street = labelled.row<CContactsTextEdit>(9, "streetLabel", labelText("Street"),
                                                    "colonLabel_43", "streetEdit", false);
    // Height limit and Tab key are set after the row is made, since `row` treats text fields and
    // line edits alike.
    setUpStreet(simple.street);
    simple.poBox = labelled.row<CContactsLineEdit>(10, "poBoxLabel", labelText("P.O.Box"),
                                                   "colonLabel_41", "poBoxEdit", false);
    simple.postalCode =
        labelled.row<CContactsLineEdit>(11, "postalCodeLabel", labelText("Postal/ZIP code"),
                                        "colonLabel_44", "postalCodeEdit", false);
    simple.city = labelled.row<CContactsLineEdit>(12, "cityLabel", labelText("City"),
                                                  "colonLabel_45", "cityEdit", false);
    simple.state = labelled.row<CContactsLineEdit>(13, "stateLabel", labelText("State/Province"),
                                                   "colonLabel_46", "stateEdit", false);
    simple.country = labelled.row<CContactsLineEdit>(
        14, "countryLabel", labelText("Country/Region"), "colonLabel_47", "countryEdit", false);
    labelled.gap(3);

    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->setObjectName(QStringLiteral("vboxLayout2"));
    pictureColumn->setSpacing(6);
    thumbnailButton = pictureButton(tab, "thumbnailButton");
    pictureColumn->addWidget(thumbnailButton);
    // Pushes the picture button to the top of its column.
    pictureColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    row->addLayout(pictureColumn);
}

// Holds the fields that do not depend on a location. `storeForm` reads the names, job title and
// company from here and not from the Simple page.
void CContactEditorForm::setupCommonTab(QWidget* page)
{
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setObjectName(QStringLiteral("vboxLayout3"));
    pageColumn->setSpacing(0);
    auto* inner = new QWidget(page);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    pageColumn->addWidget(inner);
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setObjectName(QStringLiteral("vboxLayout4"));
    innerColumn->setSpacing(6);
    innerColumn->setContentsMargins({});
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("hboxLayout3"));
    row->setSpacing(10);
    innerColumn->addLayout(row);

    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout1"));
    row->addLayout(grid);
    GridBuilder cells(inner, grid, nullptr);

    commonNameButton = makeNameButton(inner, "commonNameButton");
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would then take the Enter key in place of Save.
    commonNameButton->setAutoDefault(false);
    grid->addWidget(commonNameButton, 0, 0);
    cells.colon(0, QStringLiteral("colonLabel_39"));
    const NameFrame names = makeNameFrame(
        inner, QStringLiteral("commonNameFrame"), QStringLiteral("hboxLayout4"),
        {QStringLiteral("commonFNameEdit"), QStringLiteral("commonFNameProncunciationEdit"),
         QStringLiteral("commonLNameEdit"), QStringLiteral("commonLNameProncunciationEdit")});
    grid->addWidget(names.frame, 0, 3);
    commonNameFrame = names.frame;
    commonFNameEdit = names.first;
    commonFNameProncunciationEdit = names.firstPronunciation;
    commonLNameEdit = names.last;
    commonLNameProncunciationEdit = names.lastPronunciation;
    commonFNameEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    GridBuilder labelled(inner, grid, &commonLabels);
    commonTitleEdit = labelled.row<CContactsLineEdit>(
        1, "commonJobTitleLabel", labelText("Job title"), "colonLabel_26", "commonTitleEdit");
    commonCompanyEdit = labelled.row<CContactsLineEdit>(
        2, "commonCompanyLabel", labelText("Company"), "colonLabel_27", "commonCompanyEdit");

    // Put together by hand instead of with `row`, because the field column holds a frame with two
    // widgets, the check box and the date. The label has no buddy here.
    labelled.label(3, QStringLiteral("birthdayLabel"), labelText("Birthday"));
    labelled.colon(3, QStringLiteral("colonLabel_28"));
    auto* birthday = labelled.field<QFrame>(3, QStringLiteral("commonBirthdayFrame"));
    birthday->setFrameShape(QFrame::NoFrame);
    auto* birthdayRow = new QHBoxLayout(birthday);
    birthdayRow->setObjectName(QStringLiteral("_2"));
    // The check box stays next to the date edit, which the editor hides while the box is
    // unchecked.
    birthdayRow->setSpacing(10);
    birthdayRow->setContentsMargins({});
    commonBirthdayCheckBox = new QCheckBox(birthday);
    commonBirthdayCheckBox->setObjectName(QStringLiteral("commonBirthdayCheckBox"));
    commonBirthdayCheckBox->setIconSize({0, 0});
    commonBirthdayCheckBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    commonBirthdayEdit = new QDateEdit(birthday);
    commonBirthdayEdit->setObjectName(QStringLiteral("commonBirthdayEdit"));
    commonBirthdayEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    commonBirthdayEdit->setCalendarPopup(true);
    birthdayRow->addWidget(commonBirthdayCheckBox);
    birthdayRow->addWidget(commonBirthdayEdit);

    commonSipEdit = labelled.row<CContactsLineEdit>(4, "sipLabel", labelText("SIP address"),
                                                    "colonLabel_25", "commonSipEdit");
    commonPushToTalkEdit = labelled.row<CContactsLineEdit>(
        5, "pushToTalkLabel", labelText("Push-to-talk"), "colonLabel_30", "commonPushToTalkEdit");
    commonShareViewEdit = labelled.row<CContactsLineEdit>(
        6, "shareViewLabel", labelText("Share view"), "colonLabel_29", "commonShareViewEdit");
    commonUserIDEdit = labelled.row<CContactsLineEdit>(7, "userIDLabel", labelText("User ID"),
                                                       "colonLabel_31", "commonUserIDEdit");
    commonNotesEdit = labelled.row<CContactsTextEdit>(8, "notesLabel", labelText("Notes"),
                                                      "colonLabel_32", "commonNotesEdit");
    commonNotesEdit->setFocusPolicy(Qt::StrongFocus);
    commonNotesEdit->setTabChangesFocus(true);
    // Found by object name, and the result is used without a test, so the two names must match
    // those given to the notes row just above. Top alignment keeps the label level with the first
    // line of the tall field.
    for (const char* name : {"notesLabel", "colonLabel_32"})
        inner->findChild<QLabel*>(QString::fromLatin1(name))
            ->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    // Row 9 lies below the last field and absorbs the height that is left over.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 3);
    labelled.gap(4);

    // Gathers the label, colon and field of two rows, six widgets in all, so that the editor can
    // handle the rows as one group. The lookup goes by object name, and a name changed in the rows
    // above but not here would put a null pointer into the list.
    for (const char* name : {"pushToTalkLabel", "colonLabel_30", "commonPushToTalkEdit",
                             "shareViewLabel", "colonLabel_29", "commonShareViewEdit"})
        pushToTalkAndShareViewRows.append(inner->findChild<QWidget*>(QString::fromLatin1(name)));

    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->setObjectName(QStringLiteral("vboxLayout5"));
    pictureColumn->setSpacing(6);
    commonThumbnailButton = pictureButton(inner, "commonThumbnailButton");
    commonThumbnailButton->setAutoDefault(false);
    pictureColumn->addWidget(commonThumbnailButton);
    pictureColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    row->addLayout(pictureColumn);
}

// Fills one tab from the tables. For home, entry 8 of `kLocationRows` is "PoBox" in grid row 10,
// which gives `homePoBoxLabel`, the text "Home P.O.Box", `colonLabel_53` and `homePoBoxEdit`.
void CContactEditorForm::setupLocationTab(Location where, QWidget* page)
{
    const LocationTab& spec = kTabs[std::size_t(where)];
    LocationFields& fields = location(where);
    fields.tab = page;
    const QString prefix = QString::fromLatin1(spec.prefix);

    auto* pageColumn = new QVBoxLayout(page);
    // Gives `vboxLayout6` for general, 7 for home and 8 for business, carrying on from the numbers
    // used on the other pages.
    pageColumn->setObjectName(QStringLiteral("vboxLayout%1").arg(6 + int(where)));
    pageColumn->setSpacing(0);
    auto* grid = new QGridLayout;
    grid->setObjectName(QString::fromLatin1(spec.gridName));
    pageColumn->addLayout(grid);
    pageColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    GridBuilder cells(page, grid, nullptr);
    for (std::size_t i = 0; i < std::size(kLocationRows); ++i) {
        const LocationRow& row = kLocationRows[i];
        const int gridRow = kLocationGridRows[i];
        const QString name = QString::fromLatin1(row.name);
        // Stores the field through the member pointer of the table row, so this one loop sets
        // thirteen members without naming them.
        fields.*row.field =
            cells.row<CContactsLineEdit>(gridRow, prefix + name + QStringLiteral("Label"),
                                         locationLabelText(spec.word, row.text),
                                         colonName(spec.colonNumbers[std::size_t(gridRow)]),
                                         prefix + name + QStringLiteral("Edit"));
    }
    cells.label(kEmptyRow, QString::fromLatin1(spec.emptyLabel), {});
    // Outside the loop because the table's member pointers are of the line edit type, while the
    // street is a text edit.
    fields.street = cells.row<CContactsTextEdit>(
        kStreetRow, prefix + QStringLiteral("StreetLabel"), locationLabelText(spec.word, "street"),
        colonName(spec.colonNumbers[kStreetRow]), prefix + QStringLiteral("StreetEdit"));
    setUpStreet(fields.street);
    cells.gap(2);
}

// Creates the bar but leaves it to `setupUi` to place it in the dialog's column.
void CContactEditorForm::setupBottomBar(QDialog* dialog)
{
    frame = new QFrame(dialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    auto* row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("hboxLayout5"));
    row->setSpacing(0);
    row->setContentsMargins({});

    // Needs `frame` to exist, as it is the buttons' parent. Auto-default is switched off so that
    // Enter does not click whichever button has the focus; Save is made the default below.
    const auto button = [this](const char* name) {
        auto* pushButton = new QPushButton(frame);
        pushButton->setObjectName(QString::fromLatin1(name));
        pushButton->setIconSize({24, 24});
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    helpButton = button("helpButton");
    row->addWidget(helpButton);
    // The expanding spacer keeps Help at the left edge and pushes the other four buttons to the
    // right.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    callButton = button("callButton");
    deleteButton = button("deleteButton");
    saveButton = button("saveButton");
    closeButton = button("closeButton");
    for (QPushButton* each : {callButton, deleteButton, saveButton, closeButton})
        row->addWidget(each);
    // Call, Delete and Save start disabled, since the form knows neither contact nor phone; the
    // editor enables them. Help and Close can be used from the start.
    callButton->setEnabled(false);
    deleteButton->setEnabled(false);
    saveButton->setEnabled(false);
    saveButton->setDefault(true);
}

// Chains the widgets in the order in which the Tab key visits them. A new field has to be added
// here too, or it keeps the place that its creation gave it.
void CContactEditorForm::setupTabOrder()
{
    QList<QWidget*> chain{fnameEdit,
                          fNameProncunciationEdit,
                          lnameEdit,
                          lNameProncunciationEdit,
                          titleEdit,
                          companyEdit,
                          simple.mobile,
                          simple.phone,
                          simple.email,
                          simple.fax,
                          simple.extension,
                          simple.street,
                          simple.poBox,
                          simple.postalCode,
                          simple.city,
                          simple.state,
                          simple.country,
                          thumbnailButton,
                          helpButton,
                          callButton,
                          deleteButton,
                          saveButton,
                          closeButton,
                          commonFNameEdit,
                          commonFNameProncunciationEdit,
                          commonLNameEdit,
                          commonLNameProncunciationEdit,
                          commonTitleEdit,
                          commonCompanyEdit,
                          commonBirthdayCheckBox,
                          commonBirthdayEdit,
                          commonSipEdit,
                          commonPushToTalkEdit,
                          commonShareViewEdit,
                          commonUserIDEdit,
                          commonNotesEdit,
                          commonThumbnailButton,
                          commonNameButton};
    for (Location where : kLocations) {
        const LocationFields& fields = location(where);
        // Follows the grid from top to bottom: the street, row 9, comes between the extension in
        // row 8 and the P.O. box in row 10.
        chain << fields.mobile << fields.phone << fields.email << fields.fax << fields.videoCall
              << fields.webAddress << fields.voipAddress << fields.extension << fields.street
              << fields.poBox << fields.postalCode << fields.city << fields.state << fields.country;
        // The Simple page's name button has its place right after the home fields and not among
        // the fields of its own page.
        if (where == Location::Home)
            chain << nameButton;
    }
    chain << tabWidget << tabSimple;
    // Links neighbours, so it starts at the second entry: three widgets need two calls. The
    // pointers must be set by now, which is why `setupUi` calls this last among the setup methods.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}
