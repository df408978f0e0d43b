#pragma once

#include <QDate>
#include <QFrame>
#include <QTime>

class CCalendarItem;
class CDateEditPopup;
class CLineEdit;
class CSystemDateTime;
class CTextEdit;
class CTimeEdit;
class QComboBox;
class QGridLayout;
class QLabel;

/// The fields of one calendar entry in the entry editor. The editor chooses the fields once with
/// `setupFrame` and fills them once with `loadFromItem`; from then on every change the user makes
/// goes straight into the entry that `setupFrame` was given, and fields that depend on each other
/// follow: the end and the alarm follow the start, the repeat rows come and go, the days of birth
/// follow the month.
class CCalendarItemFrame : public QFrame
{
    Q_OBJECT

public:
    enum Field : unsigned {
        FieldSubject = 0x1,
        FieldLocation = 0x2,
        FieldDescription = 0x4,
        FieldYearOfBirth = 0x10,
        FieldDateOfBirth = 0x20,
        FieldStartDate = 0x100,
        FieldStartTime = 0x200,
        FieldEndDate = 0x400,
        FieldEndTime = 0x800,
        FieldAlarm = 0x1000,
        FieldRecurrence = 0x10000,
        FieldRecurrenceInterval = 0x20000,
    };
    Q_DECLARE_FLAGS(Fields, Field)

    // The fields of each kind of entry.
    static constexpr unsigned MeetingFields = 0x11F07;
    static constexpr unsigned BirthdayFields = 0x1031;
    static constexpr unsigned MemoFields = 0x1501;
    static constexpr unsigned ReminderFields = 0x11301;

    explicit CCalendarItemFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CCalendarItemFrame() override;

    /// Builds the fields, once. `imei` names the phone whose limits apply; on a phone with the
    /// reduced calendar (`limitedDevice`) there is no repeat interval and no silent alarm.
    void setupFrame(Fields fields, CCalendarItem* item, const QString& imei, bool limitedDevice);
    void loadFromItem(const CCalendarItem& item);
    void setSubjectLabel(const QString& text);
    void setInitialFocus();
    Fields fields() const { return m_fields; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    /// The frame has taken the size of its contents; false when a Meeting keeps a larger size
    /// that the user gave it.
    void ResizeEvent(bool force_minimum);

private slots:
    void onSubjectChanged(QString text);
    void onLocationChanged(QString text);
    void onInfoChanged();
    void onRecurrenceTypeChange(int index);
    void onRecurrenceIndefiniteChange(int index);
    void onRecurrenceIntervalChange(int index);
    void onAlarmStateChange(int index);
    void onComboBoxYearOfBirth(int index);
    void onComboBoxMonthOfBirth(int index);
    void onComboBoxDayOfBirth(int index);
    void onStartDateChanged(QDate date);
    void onStartTimeChanged(QTime time);
    void onEndDateChanged(QDate date);
    void onEndTimeChanged(QTime time);
    void onAlarmDateChanged(QDate date);
    void onAlarmTimeChanged(QTime time);
    void onRecurrenceDateChanged(QDate date);

private:
    // calendaritemframe.cpp
    QLabel* createLabel(const char* name, const char* text, int minimumWidth = 120);
    QComboBox* createCombo(const char* name);
    CTimeEdit* createTimeEdit(const char* name);
    CDateEditPopup* createDateEdit(const char* name);
    void addTextRows(QLabel* label, QWidget* editor, int& row);
    void buildTexts(int& row);
    void buildBirth(int& row);
    void buildDates(int& row);
    void buildAlarm(int& row);
    void buildRecurrence(int& row);
    void setIntervalLabelText(std::uint32_t word);
    void fillIntervalCombo(int maximum);

    // calendaritemframeload.cpp
    void loadTexts(const CCalendarItem& item);
    void loadBirth(const CCalendarItem& item);
    void loadAlarm(const CCalendarItem& item);
    void loadDates(const CCalendarItem& item);
    void loadRecurrence(const CCalendarItem& item);
    void updateFrameSize();
    void modifyDOBCombo(const QDate& newDate, const QDate& oldDate);
    void showAlarmMoment(bool visible);
    void showRecurrenceEnd(bool visible);
    int intervalMaximum(std::uint32_t word) const;
    bool isBirthday() const;
    QDate floorOfDates(QDate date) const;

    CSystemDateTime* mp_formats;
    CCalendarItem* mp_item = nullptr;
    bool m_limitedDevice = false;
    bool m_setUp = false;
    bool m_loaded = false;
    Fields m_fields;
    QGridLayout* mp_grid = nullptr;

    QLabel* labelSubject = nullptr;
    QLabel* labelLocation = nullptr;
    QLabel* labelDescription = nullptr;
    QLabel* labelStartTime = nullptr;
    QLabel* labelEndTime = nullptr;
    QLabel* labelDateOfBirth = nullptr;
    QLabel* labelYearOfBirth = nullptr;
    QLabel* labelAlarmState = nullptr;
    QLabel* labelAlarmTime = nullptr;
    QLabel* labelRecurrenceState = nullptr;
    QLabel* labelRecurrenceIndefinite = nullptr;
    QLabel* labelRecurrenceInterval = nullptr;
    QLabel* labelRecurrenceEndDate = nullptr;

    CLineEdit* lineEditSubject = nullptr;
    CLineEdit* lineEditLocation = nullptr;
    CTextEdit* textEditDescription = nullptr;
    QComboBox* comboYearOfBirth = nullptr;
    QComboBox* comboMonthOfBirth = nullptr;
    QComboBox* comboDayOfBirth = nullptr;
    QComboBox* comboAlarmState = nullptr;
    QComboBox* comboRecurrenceState = nullptr;
    QComboBox* comboRecurrenceIndefinite = nullptr;
    QComboBox* comboRecurrenceInterval = nullptr;
    CDateEditPopup* startDate = nullptr;
    CDateEditPopup* endDate = nullptr;
    CDateEditPopup* alarmDate = nullptr;
    CDateEditPopup* recurrenceEndDate = nullptr;
    CTimeEdit* startTime = nullptr;
    CTimeEdit* endTime = nullptr;
    CTimeEdit* alarmTime = nullptr;

    QString m_fieldInfo;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CCalendarItemFrame::Fields)
