/*
 * Lays out the choice pages, each as one column of rows, from the starting values it is given. The
 * radio button pages use the value itself as the button's id, so the checked id is the answer. The
 * associations page differs: it asks the desktop for the present state, remembers it, and later
 * changes only the types whose tick is no longer the same.
 */
#include "flickwell/dialogs/settingspages.h"

#include "flickwell/core/base/quality.h"
#include "flickwell/dialogs/associations.h"
#include "flickwell/dialogs/formparts.h"
#include "platform/fileassociations.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QRadioButton>

namespace flickwell {

namespace {

constexpr int kLongestLine = 534;

// Adding a row to the page's layout also makes the page its parent, and so its owner. The stretch
// at the end keeps the rows together at the top.
void layOut(QWidget* page, const QList<QWidget*>& rows, int spacing)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins({});
    column->setSpacing(spacing);
    for (QWidget* row : rows)
        column->addWidget(row);
    column->addStretch(1);
}

// The id is what checkedId() later returns. The group does not own the button; its parent comes
// from layOut().
QRadioButton* addChoice(QButtonGroup& group, int id, const QString& name, const QString& text)
{
    auto* button = new QRadioButton(text);
    button->setObjectName(name);
    group.addButton(button, id);
    return button;
}

QCheckBox* createCheckBox(const char* name, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

/// A check box does not wrap its text by itself.
QString wrapped(const QString& text, const QFontMetrics& metrics)
{
    QStringList lines;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        // The first word has no line to join, and last() needs a list that is not empty, so that
        // is tested first. A single word over the limit gets a line of its own.
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + word) < kLongestLine)
            lines.last() += ' ' + word;
        else
            lines.append(word);
    }
    return lines.join('\n');
}

// The position of a text is the index of its memory. One name gives the phone memory alone. Two
// names, or three on a basic phone, give a second entry that depends on whether names[1] is MMC.
// None, or more than three, give no choices, and the page's memory() stays -1.
QStringList memoryTexts(const QStringList& names, bool basicPhone)
{
    const qsizetype count = names.size();
    if (count == 0 || count > 3)
        return {};

    QStringList texts{MemoryPage::tr("Phone memory")};
    if (count == 3 && !basicPhone)
        texts << MemoryPage::tr("Mass memory") << MemoryPage::tr("Memory card");
    else if (count > 1)
        texts << (names[1] == u"MMC" ? MemoryPage::tr("Memory Card (MMC)")
                                     : MemoryPage::tr("Mass memory"));
    return texts;
}

} // namespace

QualityPage::QualityPage(int quality, int highest)
{
    layOut(this,
           {named("qtitleLabel",
                  createTextLabel(tr("Select the desired quality for video conversion."))),
            addChoice(m_choices, QualityHigh, "radio_highQuality",
                      tr("High quality\nIdeal playback quality, large file sizes")),
            addChoice(m_choices, QualityMedium, "radio_mediumQuality",
                      tr("Medium quality\nGood video playback, moderate file sizes")),
            addChoice(m_choices, QualityLow, "radio_lowQuality",
                      tr("Low quality\nBasic video playback, small file sizes"))},
           20);

    // Low stays available whatever the limit. A quality that is not allowed is not replaced by a
    // lower one: with high stored and medium as the limit, no button is checked.
    for (QAbstractButton* button : m_choices.buttons()) {
        const int level = m_choices.id(button);
        const bool allowed = level == QualityLow || level <= highest;
        button->setEnabled(allowed);
        button->setChecked(allowed && level == quality);
    }
}

MemoryPage::MemoryPage(int memory, const QStringList& names, bool basicPhone)
{
    const QStringList texts = memoryTexts(names, basicPhone);
    QList<QWidget*> rows{
        named("mtitlelabel",
              createTextLabel(tr("Select the location for storing videos on the phone.")))};
    for (int index = 0; index < texts.size(); ++index)
        rows.append(addChoice(m_choices, index, u"rb%1"_qs.arg(index), texts[index]));
    layOut(this, rows, 20);

    // A basic phone has no button 2, so a stored 2 selects 1 instead. Any other index without a
    // button finds null and leaves the page without a choice.
    if (QAbstractButton* chosen = m_choices.button(basicPhone && memory == 2 ? 1 : memory))
        chosen->setChecked(true);
}

AssociationsPage::AssociationsPage()
{
    QList<QWidget*> rows{named(
        "atitleLabel",
        createTextLabel(tr("Use Kavrel Flickwell as a default viewer for the following files.")))};
    const auto add = [&](const char* name, const QString& text, const QStringList& extensions) {
        m_types.append({createCheckBox(name, text, false), extensions});
        rows.append(m_types.last().box);
    };
    add("cB3gp", tr("3gp"), {".3gp"});
    add("cBmp4", tr("mp4"), {".mp4"});
    // Playlists are not associated: the box keeps its place in the form and is never shown.
    QCheckBox* playlists = createCheckBox("cBasx", tr("asx"), false);
    // It is not in m_types either, so reading and applying pass it by.
    playlists->hide();
    rows.append(playlists);
    add("cBavi", tr("avi"), {".avi"});
    add("cBmpg", tr("mpeg"), {".mpg", ".mpeg"});
    add("cBmov", tr("mov"), {".mov"});
    add("cBqt", tr("qt"), {".qt"});
    add("cBwmv", tr("wmv"), {".wmv"});
    layOut(this, rows, 11);
    // Needs the boxes and their extensions, so it comes after the last add().
    readAssociations();
}

void AssociationsPage::readAssociations()
{
    // A type of two extensions shows the state of its first.
    for (Type& type : m_types) {
        type.wasAssociated = isAssociatedToZorv(type.extensions.first());
        type.box->setChecked(type.wasAssociated);
    }
}

// Compares with the state last read, and changes all extensions of a type together, so mpeg covers
// .mpg and .mpeg. The remembered state is not updated here; readAssociations() does that.
void AssociationsPage::applyAssociations() const
{
    for (const Type& type : m_types) {
        if (type.box->isChecked() != type.wasAssociated)
            std::ranges::for_each(type.extensions, type.box->isChecked() ? associate : dissociate);
    }
    platform::mirrorFileAssociations();
}

TransfersPage::TransfersPage(bool newToPc, bool collectionToPhone)
{
    const QString dragText =
        tr("When I drag files to My video collection, transfer them also to the connected phone.");
    m_newToPc = createCheckBox(
        "cBnew2pc",
        tr("When there are new videos on my phone, automatically transfer them to the PC."),
        newToPc);
    // The page is not yet inside the dialog and has not taken over its font, so the text is
    // measured with the font that the dialog sets on its frame.
    m_collectionToPhone = createCheckBox(
        "cBcoldrag2phone", wrapped(dragText, QFontMetrics(dialogFont(9))), collectionToPhone);
    QLabel* note = named(
        "dlLabel",
        createTextLabel(
            tr("Kavrel Flickwell automatically converts videos to a size suitable for your mobile "
               "phone. You can define your quality preferences in Video quality settings.")));
    layOut(this, {m_newToPc, m_collectionToPhone, note}, 20);
}

bool TransfersPage::newToPc() const
{
    return m_newToPc->isChecked();
}

bool TransfersPage::collectionToPhone() const
{
    return m_collectionToPhone->isChecked();
}

} // namespace flickwell
