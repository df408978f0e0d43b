#pragma once

#include "quenlolv/toolkit/skinbutton.h"
#include "quenlolv/toolkit/skindlg.h"

#include <QLabel>

#include <array>
#include <memory>

namespace quenlolv {

/// The template that the message box and the tabbed sheet are run from: an empty pop-up of
/// 250 × 100 dialog units in "MS Shell Dlg".
platform::DialogTemplate InMemoryTemplate();

/// The system's message box for the same text, caption and type flags; the id of the button
/// pressed, as a message box answers.
int SystemMessageBox(QWidget* owner, const QString& text, const QString& caption,
                     std::uint32_t type);

/// A message box in the skin of the dialog that opens it: its frame pictures and caption
/// colours, its own layout of icon, text and buttons, and the id of the button pressed.
class CSkinMessageBox : public CSkinDlg
{
public:
    static constexpr int kMargin = 10;
    static constexpr int kIconSize = 32;
    static constexpr int kButtonWidth = 100;
    static constexpr std::int32_t kIconControlId = 39320;
    static constexpr std::int32_t kTextControlId = 39321;

    explicit CSkinMessageBox(CSkinDlg* opener);
    ~CSkinMessageBox() override;

    void SetCaption(const QString& caption) { m_caption = caption; }
    void SetText(const QString& text) { m_text = text; }
    void SetType(std::uint32_t type) { m_type = type; }

    int DoModal() override;

    /// The lines that the text is measured by: a line feed ends each line but the last, whose
    /// own closing line feed stays with it.
    static QStringList SplitLines(const QString& text);
    CSkinButton* button(int index) const { return m_buttons[std::size_t(index)].get(); }
    QLabel* iconStatic() const { return m_icon.get(); }
    QLabel* textStatic() const { return m_textStatic.get(); }

    void SkinCaptionButton(CSkinButton* button, int index) override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange() override;
    bool OnCommand(std::uint32_t id) override;

private:
    struct Layout;

    Layout measure() const;
    void createButtons(const QRect& textArea, const CSkinButton& sample);
    void createStatics(QRect textArea);

    CSkinDlg* m_opener;
    std::uint32_t m_type = 0;
    QString m_caption;
    QString m_text;
    std::unique_ptr<QLabel> m_icon;
    std::unique_ptr<QLabel> m_textStatic;
    std::array<std::unique_ptr<CSkinButton>, 3> m_buttons;
};

} // namespace quenlolv
