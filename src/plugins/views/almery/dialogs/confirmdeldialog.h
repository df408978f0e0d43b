#pragma once

#include <QDialog>

#include <memory>

class CCommonDialogFrame;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

/// Asks whether a command on a recurring entry means the chosen occurrence or the whole series.
class CConfirmDelDialog : public QDialog
{
    Q_OBJECT

public:
    /// The results of `exec`.
    enum Choice { Cancelled = 0, Series = 1, Occurrence = 2 };

    /// Deletion, or else opening. Built hidden; run it with `exec`.
    CConfirmDelDialog(QWidget* parent, bool deleteMode);
    ~CConfirmDelDialog() override;

    void setEntryName(const QString& name);

private slots:
    void on_buttonOK_clicked();
    void on_buttonCancel_clicked();

private:
    void setupUi();
    void applyTexts();

    QLabel* labelWarning = nullptr;
    QLabel* labelConfirmDelete = nullptr;
    QRadioButton* radioOccurence = nullptr;
    QRadioButton* radioSeries = nullptr;
    QFrame* frameButtons = nullptr;
    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
    std::unique_ptr<CCommonDialogFrame> mp_frame;
    bool m_deleteMode;
};
