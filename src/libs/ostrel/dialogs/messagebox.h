#pragma once

#include "ostrel/dialogs/commonmessagebox.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QDialog;

namespace ostrel {

class CZeltButtonSkin;
class CZeltStaticBitmapSkin;

/// The message box in a caller's look: the caller's background and button skins and, if it
/// likes, its own captions and text colour, in the system's caption and frame. Until both skins
/// are given, Show is the system's box. GUI thread only.
class KAVREL_EXPORT CZeltMessageBox : public CZeltWindow
{
public:
    /// The pressed button's id, as CZeltCommonMessageBox::Show answers.
    static int Show(QWidget* owner, const QString& text, const QString& caption,
                    std::uint32_t type);
    /// Each skin is taken once; later calls change nothing. The caller keeps them.
    static void SetButtonSkin(CZeltButtonSkin* skin);
    static void SetBackgroundSkin(CZeltStaticBitmapSkin* skin);
    /// The captions' strings in a language module of the caller's.
    static void SetButtonCaptions(ModuleHandle module, std::uint32_t ok, std::uint32_t cancel,
                                  std::uint32_t yes, std::uint32_t no);
    static void SetTextColor(COLORREF colour);

    CZeltMessageBox(const QString& text, const QString& caption, std::uint32_t type);
    ~CZeltMessageBox() override;

    /// The dialog, laid out but not shown; it lives as long as the box.
    QDialog* CreateDialog(QWidget* owner);
    /// The four captions: OK, Cancel, Yes, No.
    const std::array<QString, 4>& Captions() const { return m_captions; }

    /// The common box's template, with right-to-left reading beside the layout in a
    /// right-to-left library.
    static platform::DialogTemplate CreateDialogTemplate();

protected:
    bool WindowProc(QEvent* event) override;

    /// As the common box's: widens the box only.
    void ResizeDialog(int currentWidth, int width, int height, QRect* client);
    /// Destroys each of the four buttons that still exists.
    void FreeResources();

private:
    struct Parts;
    class CMessageBoxBackground;

    static int ShowSystemBox(QWidget* owner, const QString& text, const QString& caption,
                             std::uint32_t type);
    void OnInitDialog();
    void LoadStrings();
    void CreateButtons();
    void SetDialogIcon();
    void ArrangeButtons(int buttonWidth, int buttonHeight);
    void EndDialog(int id);

    static CZeltButtonSkin* m_pButtonSkin;
    static CZeltStaticBitmapSkin* m_pBackgroundSkin;
    static ModuleHandle m_hLanguageModule;
    static std::uint32_t m_uOk;
    static std::uint32_t m_uCancel;
    static std::uint32_t m_uYes;
    static std::uint32_t m_uNo;
    static COLORREF m_clrText;

    QString m_text;
    QString m_caption;
    std::uint32_t m_type = 0;
    std::array<QString, 4> m_captions{QStringLiteral("OK"), QStringLiteral("Cancel"),
                                      QStringLiteral("Yes"), QStringLiteral("No")};
    std::unique_ptr<Parts> m_parts;
};

} // namespace ostrel
