#pragma once

class CAlmeryClient;
class CBlankWidget;
class CCalendarListView;
class CCalendarSearchLineEdit;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

/// The widgets of the calendar's plug-in widget: a title bar with the view buttons and the search,
/// the stack of the list, month, week and day pages above a blank placeholder, and a bar of
/// command buttons. It owns nothing; every widget belongs to its Qt parent. The texts that the user
/// reads are set by the plug-in after `setupUi`.
class Ui_Almery
{
public:
    /// The stack's pages, in order.
    enum Page { ListPage = 0, MonthPage = 1, WeekPage = 2, DayPage = 3 };

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QVBoxLayout* vboxLayout = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* labelTitle = nullptr;
    QSpacerItem* titleSpacer = nullptr;
    QPushButton* buttonMonthView = nullptr;
    QPushButton* buttonWeekView = nullptr;
    QPushButton* buttonDayView = nullptr;
    QPushButton* buttonListView = nullptr;
    QSpacerItem* searchSpacer = nullptr;
    QLabel* labelSearch = nullptr;
    CCalendarSearchLineEdit* editSearch = nullptr;
    QPushButton* buttonClearSearch = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* list_view_page = nullptr;
    QGridLayout* gridLayout = nullptr;
    CCalendarListView* listView = nullptr;
    QWidget* month_view_page = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    CAlmeryClient* monthView = nullptr;
    QWidget* week_view_page = nullptr;
    QGridLayout* gridLayout2 = nullptr;
    CAlmeryClient* weekView = nullptr;
    QWidget* day_view_page = nullptr;
    QGridLayout* gridLayout3 = nullptr;
    CAlmeryClient* dayView = nullptr;
    CBlankWidget* blankWidget = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QPushButton* buttonHelp = nullptr;
    QFrame* line_6 = nullptr;
    QPushButton* buttonRefresh = nullptr;
    QFrame* line_3 = nullptr;
    QPushButton* buttonNew = nullptr;
    QSpacerItem* commandSpacer = nullptr;
    QHBoxLayout* hboxLayout3 = nullptr;
    QPushButton* buttonEdit = nullptr;
    QFrame* line_4 = nullptr;
    QPushButton* buttonDelete = nullptr;

private:
    void setupTitleBar(QWidget* form);
    void setupPages(QWidget* form);
    void setupCommandBar(QWidget* form);
    QPushButton* createViewButton(const char* name);
    QPushButton* createCommandButton(const char* name);
    CAlmeryClient* addClientPage(const char* pageName, const char* layoutName,
                                 const char* clientName, QGridLayout** layout, QWidget** page);
};
