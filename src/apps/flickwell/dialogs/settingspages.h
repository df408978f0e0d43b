#pragma once

// The pages of the settings dialog that hold choices. They neither read nor write the store.

#include <QButtonGroup>
#include <QWidget>

class QCheckBox;

namespace flickwell {

class QualityPage : public QWidget
{
    Q_OBJECT

public:
    /// Qualities above `highest` are disabled.
    QualityPage(int quality, int highest);

    /// -1 while none is chosen.
    int quality() const { return m_choices.checkedId(); }

private:
    QButtonGroup m_choices;
};

class MemoryPage : public QWidget
{
    Q_OBJECT

public:
    /// `names` are the phone's own for its memories. A basic phone offers only the first two.
    MemoryPage(int memory, const QStringList& names, bool basicPhone);

    /// -1 while none is chosen.
    int memory() const { return m_choices.checkedId(); }

private:
    QButtonGroup m_choices;
};

class AssociationsPage : public QWidget
{
    Q_OBJECT

public:
    AssociationsPage();

    /// Ticks the box of each type that the desktop opens with this program now, and remembers it.
    void readAssociations();
    /// Registers or removes the types whose box the user has changed.
    void applyAssociations() const;

private:
    struct Type
    {
        QCheckBox* box;
        QStringList extensions;
        bool wasAssociated = false;
    };

    QList<Type> m_types;
};

class TransfersPage : public QWidget
{
    Q_OBJECT

public:
    TransfersPage(bool newToPc, bool collectionToPhone);

    bool newToPc() const;
    bool collectionToPhone() const;

private:
    QCheckBox* m_newToPc;
    QCheckBox* m_collectionToPhone;
};

} // namespace flickwell
