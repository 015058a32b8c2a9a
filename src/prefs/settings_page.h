#pragma once

#include <QList>
#include <QWidget>

struct AppState;

// One tab page of the preferences dialog. Load fills the controls from the state; Accept takes
// over what the page keeps until the commit. Controls that write their setting at once do so
// in their own handlers.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }

    virtual void Load(AppState& state) = 0;
    void Accept(AppState& state) { Save(state); }

private:
    virtual void Save(AppState& state) = 0;
};

// Sets the Tab order to `after`, then the parts in the order given: each part brings its own Tab
// stops (itself, or the controls inside it) in the order they already have among themselves.
void chainTabStops(QWidget* after, const QList<QWidget*>& parts);

// The page of a tab whose feature is not built yet: its heading only.
class HeadingPage final : public SettingsPage {
    Q_OBJECT
public:
    explicit HeadingPage(const QString& heading, QWidget* parent = nullptr);
    void Load(AppState&) override { }

private:
    void Save(AppState&) override { }
};
