#pragma once

#include "installer/controls/windowbase.h"

#include <QEventLoop>
#include <QImage>

#include <memory>
#include <vector>

namespace installer {

class CImageButton;

/// One button of a dialog's style: its identifier (also the result), text and icon.
struct DialogButton
{
    int id;
    int textId;
    int iconId;
};

/// What the alert and the language dialog share: the skinned frame of three pieces with the
/// logo and the caption band, a row of image buttons with a Close cross, and the modal loop that
/// ends with a result.
class CDialogFrame : public CWindowBase
{
public:
    static constexpr int kWidth = 368;
    static constexpr int kCloseId = 103;

protected:
    CDialogFrame();
    ~CDialogFrame() override;

    /// Runs the dialog over the owner until a button ends it; the owner is disabled meanwhile.
    int RunModal(QWidget* owner, const QString& caption, int height, int positionHeight);
    /// Ends the modal loop with `result`.
    void Quit(int result);
    /// Ends it with the result as it stands.
    void Quit();

    void CreateButtons(const std::vector<DialogButton>& buttons);
    void CreateCloseButton();
    /// The buttons in their order, then the Close cross.
    const std::vector<std::unique_ptr<CImageButton>>& Buttons() const { return m_buttons; }
    CImageButton* CloseButton() const { return m_close.get(); }
    CImageButton* FocusedButton() const;

    void PaintFrame(QPainter& painter) const;
    void PaintCaption(QPainter& painter) const;

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    int m_result = 2;
    QString m_caption;

private:
    std::vector<std::unique_ptr<CImageButton>> m_buttons;
    std::unique_ptr<CImageButton> m_close;
    QEventLoop* m_loop = nullptr;
};

} // namespace installer
