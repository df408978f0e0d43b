#pragma once

#include "ostrel/controls/comboboxlistctrl.h"
#include "ostrel/controls/comboboxskin.h"
#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/zeltwindow.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace ostrel {

/// The item role of a row's indent, in steps of 10 pixels; with the item's icon it stands for
/// an extended combo box's items.
inline constexpr int kComboIndentRole = Qt::UserRole + 0x7F00;

/// A skinned combo box: painted from its skin over the parent's background, its rows drawn flat
/// with a light blue selection, an item's icon and indent, and a tooltip for rows too long to
/// show. Items, their data, selection, keys and the drop-down stay the combo box's. The control
/// owns its skin, a handed one too.
class KAVREL_EXPORT CZeltComboBoxCtrl : public CZeltWindowImpl<CZeltComboBoxSkin>
{
public:
    CZeltComboBoxCtrl();
    ~CZeltComboBoxCtrl() override;

    /// False when already attached or for a widget that is no combo box.
    bool SubclassWindow(QWidget* widget) override;
    QWidget* UnsubclassWindow(bool force) override;
    void SetSkin(CZeltComboBoxSkin* skin) override;

    /// The normal state's height, the list below it and the edit field between the caps.
    virtual void SizeToContent();
    virtual int AddItem(const QString& text);
    /// −1 without a selection.
    virtual int GetCurSel() const;
    /// The index, or −1 for one outside the list (which clears the selection).
    virtual int SetCurSel(int index);
    virtual int GetCount() const;
    /// The text's length, −1 for an index outside the list.
    virtual int GetLBText(int index, QString& text) const;
    virtual int GetLBTextLen(int index) const;
    virtual void ResetContent();
    /// The box's font, and its tooltip's.
    virtual void SetFont(const QFont& font, bool redraw);

    EComboBoxState GetState() const { return m_state; }
    bool HasFocus() const { return m_focused; }
    QComboBox* comboBox() const;
    QLineEdit* editWindow() const;
    CZeltComboBoxListCtrl& dropList() { return m_dropList; }

    /// Row colours (0x00BBGGRR).
    static constexpr COLORREF kRowColour = 0xFFFFFF;
    static constexpr COLORREF kSelectedRowColour = 0xFFBE73;

protected:
    bool WindowProc(QEvent* event) override;
    void OnPaint(QPaintEvent* event) override;

private:
    void setState(EComboBoxState state);
    /// The edit field between the caps, and the drop list as wide as the box.
    void placeParts();
    void attachDropList();

    std::unique_ptr<CZeltComboBoxSkin> m_ownedSkin;
    CZeltComboBoxListCtrl m_dropList;
    EComboBoxState m_state = kComboNormal;
    bool m_focused = false;
};

} // namespace ostrel
