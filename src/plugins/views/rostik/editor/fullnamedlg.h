#pragma once

#include <QDialog>

class CCommonDialogFrame;
class QLineEdit;
class QPushButton;

/// The dialog in which the five parts of a contact's name are edited: title, first, middle and
/// last name, and suffix.
class CFullNameDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CFullNameDlg(QWidget* parent = nullptr);

    /// Builds the dialog; without `editable` the fields are shown disabled and only Close is
    /// offered.
    void init(const QString& title, const QString& first, const QString& middle,
              const QString& last, const QString& suffix, bool editable);
    /// A part that the user did not edit comes back as it was given, also when it is longer than
    /// its field takes.
    void getNames(QString& title, QString& first, QString& middle, QString& last,
                  QString& suffix) const;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_closeButton_clicked();

private:
    struct Part
    {
        QLineEdit* edit = nullptr;
        QString given;
    };

    void setupUi();
    QString partText(const Part& part) const;

    CCommonDialogFrame* m_frame = nullptr;
    Part m_title, m_first, m_middle, m_last, m_suffix;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
