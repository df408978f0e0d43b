#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

class CCommonDialogFrame;
class CDateEditPopup;
class QFrame;
class QLabel;
class QPushButton;

/// Asks for the days whose occurrences of recurring entries an export writes, for the formats
/// that cannot hold a recurrence. The start never lies after the end.
class CExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CExportDialog(QWidget* parent = nullptr);
    ~CExportDialog() override;

    /// Call once; the range is shown as given.
    void setDateRange(QDate from, QDate to);
    void dateRange(QDate& from, QDate& to) const;

private slots:
    void onDateFromChanged(QDate newDate);
    void onDateToChanged(QDate newDate);

private:
    void setupUi();
    void applyTexts();
    bool rangeIsValid() const;

    QFrame* frameTop = nullptr;
    QLabel* labelMessage = nullptr;
    QLabel* labelExportBetween = nullptr;
    CDateEditPopup* dateEditFrom = nullptr;
    CDateEditPopup* dateEditTo = nullptr;
    QFrame* frameButtons = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
    std::unique_ptr<CCommonDialogFrame> mp_frame;
};
