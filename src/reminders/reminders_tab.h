#pragma once

#include "prefs/settings_page.h"

#include <QStringList>

#include <functional>

class QListWidget;
class QPushButton;

// The preferences' "Reminders" tab: the pending reminders in due order, "Add New" and "Delete".
class RemindersTab final : public SettingsPage {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> addNew; // opens the Set-a-reminder window
        std::function<void()> changed; // a reminder was deleted: the program's lists changed
    };
    explicit RemindersTab(Actions actions, QWidget* parent = nullptr);

    void Load(AppState& state) override;
    // Refills the list from the sorted reminders.
    void UpdaterAlSetRems();
    // The lines the list shows, in its order.
    const QStringList& shownLines() const { return m_shown; }

private:
    void Save(AppState&) override { }
    void RemDel_Click();

    Actions m_actions;
    QStringList m_shown;
    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
};
