#pragma once

#include <QLineEdit>

#include <cstdint>

namespace glimmet {

/// The path field of the folder chooser: it shows the chosen folder and takes no typing.
class CFolderEdit : public QLineEdit
{
public:
    /// The theme's colour table whose first entry is the field's ground.
    static constexpr std::uint32_t kBackgroundTable = 6002;
    /// The colour of the field's ground when the theme has no such table.
    static constexpr QRgb kDefaultBackground = 0xCDD8E8;

    explicit CFolderEdit(QWidget* parent = nullptr);

    /// Gives a plain edit the field's looks and keeps it from being typed in.
    static void ApplyLooks(QLineEdit* edit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace glimmet
