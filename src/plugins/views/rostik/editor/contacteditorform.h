#pragma once

#include <QList>

#include <array>

class CContactsLineEdit;
class CContactsTextEdit;
class CNameEdit;
class CSimpleTab;
class CThumbnailButton;
class QCheckBox;
class QDateEdit;
class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBox;
class QWidget;

/// Where a number, e-mail or postal address belongs; the order of the Advanced page's tabs.
enum class Location { General, Home, Business };
inline constexpr std::array kLocations = {Location::General, Location::Home, Location::Business};

/// The fields that the General, Home and Business tabs have alike. The Simple page has the same
/// kinds, less the video-call, web and VOIP addresses, for the location that it mirrors.
struct LocationFields
{
    QWidget* tab = nullptr;
    CContactsLineEdit* mobile = nullptr;
    CContactsLineEdit* phone = nullptr;
    CContactsLineEdit* email = nullptr;
    CContactsLineEdit* fax = nullptr;
    CContactsLineEdit* videoCall = nullptr;
    CContactsLineEdit* webAddress = nullptr;
    CContactsLineEdit* voipAddress = nullptr;
    CContactsLineEdit* extension = nullptr;
    CContactsTextEdit* street = nullptr;
    CContactsLineEdit* poBox = nullptr;
    CContactsLineEdit* postalCode = nullptr;
    CContactsLineEdit* city = nullptr;
    CContactsLineEdit* state = nullptr;
    CContactsLineEdit* country = nullptr;
};

/// The widgets of the contact editor, each under its object name, as `setupUi` builds them on a
/// dialog. The dialog owns them all.
class CContactEditorForm
{
public:
    void setupUi(QDialog* dialog);

    LocationFields& location(Location where) { return locations[std::size_t(where)]; }
    const LocationFields& location(Location where) const { return locations[std::size_t(where)]; }

    QToolBox* toolBox = nullptr;
    QWidget* simplePage = nullptr;
    QWidget* advancedPage = nullptr;
    CSimpleTab* tabSimple = nullptr;
    QWidget* tab = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* commonTab = nullptr;

    // The Simple page.
    QPushButton* nameButton = nullptr;
    QFrame* nameFrame = nullptr;
    CNameEdit* fnameEdit = nullptr;
    CContactsLineEdit* fNameProncunciationEdit = nullptr;
    CNameEdit* lnameEdit = nullptr;
    CContactsLineEdit* lNameProncunciationEdit = nullptr;
    CContactsLineEdit* titleEdit = nullptr;
    CContactsLineEdit* companyEdit = nullptr;
    LocationFields simple;
    CThumbnailButton* thumbnailButton = nullptr;

    // The Common tab.
    QPushButton* commonNameButton = nullptr;
    QFrame* commonNameFrame = nullptr;
    CNameEdit* commonFNameEdit = nullptr;
    CContactsLineEdit* commonFNameProncunciationEdit = nullptr;
    CNameEdit* commonLNameEdit = nullptr;
    CContactsLineEdit* commonLNameProncunciationEdit = nullptr;
    CContactsLineEdit* commonTitleEdit = nullptr;
    CContactsLineEdit* commonCompanyEdit = nullptr;
    QCheckBox* commonBirthdayCheckBox = nullptr;
    QDateEdit* commonBirthdayEdit = nullptr;
    CContactsLineEdit* commonSipEdit = nullptr;
    CContactsLineEdit* commonPushToTalkEdit = nullptr;
    CContactsLineEdit* commonShareViewEdit = nullptr;
    CContactsLineEdit* commonUserIDEdit = nullptr;
    CContactsTextEdit* commonNotesEdit = nullptr;
    CThumbnailButton* commonThumbnailButton = nullptr;
    /// The Push-to-talk and Share view rows, which the contact view hides.
    QList<QWidget*> pushToTalkAndShareViewRows;

    std::array<LocationFields, 3> locations;

    // The bottom bar.
    QFrame* frame = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* callButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* closeButton = nullptr;

    /// The field labels of the Simple grid and of the Common grid, whose widths decide the
    /// padding of the name buttons.
    QList<QLabel*> simpleLabels;
    QList<QLabel*> commonLabels;

private:
    void setupSimplePage(QWidget* page);
    void setupCommonTab(QWidget* page);
    void setupLocationTab(Location where, QWidget* page);
    void setupBottomBar(QDialog* dialog);
    void setupTabOrder();
};
