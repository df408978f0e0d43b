#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace flickwell {

/// The two folders that the program works with.
struct ProgramFolders
{
    static ProgramFolders defaults();
    /// With the default for one that is not stored.
    static ProgramFolders stored();
    void store() const;

    QString collection;
    QString scan;
};

/// The fields for these folders, in the first-run wizard and in the settings.
class FoldersPage : public QWidget
{
    Q_OBJECT

public:
    /// Lets the user choose a folder; empty for none.
    using Browser = std::function<QString(const QString& caption, const QString& start)>;

    /// The object names of the page's two explanations: the wizard and the settings name them
    /// differently.
    struct LabelNames
    {
        const char* intro;
        const char* scan;
    };

    FoldersPage(const ProgramFolders& folders, Browser browser, LabelNames names);

    ProgramFolders folders() const;
    /// Reports each field that holds no absolute path of a folder, and resets it to its fallback.
    bool validate(const ProgramFolders& fallbacks);

private:
    void addField(QVBoxLayout* column, QLineEdit* field, const char* buttonName,
                  void (FoldersPage::*browseSlot)());
    void on_mcfbBrowse_clicked();
    void on_sbBrowse_clicked();
    /// Puts the chosen folder into the field; a cancelled choice leaves it as it was.
    void browseInto(QLineEdit* field, const QString& caption);

    Browser m_browser;
    QLineEdit* m_collectionField;
    QLineEdit* m_scanField;
};

} // namespace flickwell
