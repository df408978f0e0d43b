#pragma once

#include <QDialog>

class CAsyncManager;
class CAsyncOperation;
class CCommonDialogFrame;
class CContext;
class QLabel;
class QProgressBar;
class QPushButton;

/// Runs one conversion under a small modal dialog with a progress bar and Cancel. It queues the
/// operation when it is first shown and ends accepted when the output was written.
class CMEE_ConversionProgressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CMEE_ConversionProgressDialog(QWidget* parent = nullptr);
    ~CMEE_ConversionProgressDialog() override;

    /// Binds the dialog to the operation, which must send the conversion signals. Nothing happens
    /// without a manager or an operation.
    void SetOperation(CAsyncManager* manager, CContext* context, CAsyncOperation* operation,
                      const QString& title);
    /// The last error code that the operation reported.
    int errorCode() const { return m_errorCode; }

public slots:
    /// Cancels the operation unless it has finished.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Progress(int a_iProgress);
    void Finished(bool a_bResult);
    void Error(int a_error);
    void RemoveFile(QString ar_strPath);
    void ActivateAction_Cancel();

private:
    void buildForm();

    CCommonDialogFrame* mp_frame = nullptr;
    QLabel* mp_labelTitle = nullptr;
    QProgressBar* mp_progress = nullptr;
    QPushButton* mp_buttonCancel = nullptr;
    CAsyncManager* mp_manager = nullptr;
    CContext* mp_context = nullptr;
    CAsyncOperation* mp_operation = nullptr;
    bool m_started = false;
    bool m_finished = false;
    int m_errorCode = 0;
    int m_operationId = 0;
};
