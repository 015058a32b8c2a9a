/*
 * Shows the sorted pending reminders as rows and deletes the one selected. UpdaterAlSetRems fills
 * m_shown and the rows together from AlSetSort, so a row number is also an index into m_shown. A
 * deletion hands the line kept there to DelRem, runs ClasserRems, tells the owner through its
 * callback and then refills both.
 */
#include "reminders/reminders_tab.h"

#include "reminders/reminder_line.h"
#include "reminders/reminder_list.h"

#include "core/app_state.h"
#include "core/trap.h"
#include "prefs/prefs_pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

RemindersTab::RemindersTab(Actions actions, QWidget* parent)
    : SettingsPage(parent)
    , m_actions(std::move(actions))
{
    auto* heading = new QLabel(PrefsPages::heading(PrefsPages::Reminders), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_list = new QListWidget(this);
    m_list->setAccessibleName(QStringLiteral("Pending reminders"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_add = new QPushButton(QStringLiteral("&Add New"), this);
    m_add->setAccessibleName(QStringLiteral("Add New"));
    m_delete = new QPushButton(QStringLiteral("D&elete"), this);
    m_delete->setAccessibleName(QStringLiteral("Delete"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 4, 8, 4);
    l->addWidget(heading);
    l->addWidget(m_list, 1);
    l->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, [this] {
        trapped(
            QStringLiteral("RemAddNew_Click"),
            [this](int& line) {
                line = 1;
                // Calling an empty std::function throws, so an owner that sets no callback gets a
                // button that does nothing.
                if (m_actions.addNew)
                    m_actions.addNew();
            },
            TrapPolicy::UnlessTestMode, TrapText::Ligne);
    });
    connect(m_delete, &QPushButton::clicked, this, &RemindersTab::RemDel_Click);
}

void RemindersTab::Load(AppState&)
{
    UpdaterAlSetRems();
}

void RemindersTab::UpdaterAlSetRems()
{
    trapped(
        QStringLiteral("UpdaterAlSetRems"),
        [this](int& line) {
            line = 1;
            // The member is a list of its own, so later changes to AlSetSort do not move the lines
            // under the rows until the next refill.
            m_shown = AppState::instance().AlSetSort;
            m_list->clear();
            for (const QString& item : std::as_const(m_shown))
                m_list->addItem(ReminderTextuel(item));
        },
        TrapPolicy::UnlessTestMode, TrapText::Ligne);
}

void RemindersTab::RemDel_Click()
{
    trapped(
        QStringLiteral("RemDel_Click"),
        [this](int& line) {
            line = 1;
            // The selected row, which a screen reader sets without moving the current one.
            const QList<QListWidgetItem*> chosen = m_list->selectedItems();
            const int row = chosen.isEmpty() ? -1 : m_list->row(chosen.first());
            // Row -1 stands for no selection; the upper bound keeps at() inside m_shown.
            if (row < 0 || row >= m_shown.size())
                return;
            // The line the user saw at that row, whatever the program's list did meanwhile.
            line = 2;
            DelRem(m_shown.at(row));
            ClasserRems();
            if (m_actions.changed)
                m_actions.changed();
            // Refilled last, so the rows show AlSetSort as DelRem, ClasserRems and the owner's
            // callback left it.
            UpdaterAlSetRems();
        },
        TrapPolicy::UnlessTestMode, TrapText::Ligne);
}
