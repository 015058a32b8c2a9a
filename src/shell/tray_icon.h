#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class QAction;
class QMenu;
class QWidget;
class MainWindowActions;

// The tray icon of the main window, its menu ("Display", "Close") and the close-button
// behaviour. There is at most one icon; adding it again while it shows changes nothing.
// Where the desktop has no tray, going to the tray minimizes the window instead, so that it
// can always be reached again.
class TrayIcon final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(TrayIcon)

public:
    // actions must outlive the controller.
    TrayIcon(QWidget* window, MainWindowActions& actions, QObject* parent = nullptr);
    ~TrayIcon() override;

    static QString tipText(); // "Solvane - to reactivate, double-click here"
    // A small round clock face, drawn here at the sizes trays ask for.
    static QIcon clockIcon();

    // Adds the icon and hides the main window (minimizes it when there is no tray).
    void CreateIcon();
    // The close button and Alt+F4: quits when Xferme is 1 or -1, else (stopping a ringing
    // alarm first) goes to the tray.
    void FaireFermer();
    // The menu's "Display": shows the main window and removes the icon.
    void Display_Click();

    // Adds the icon with the given tip; nothing when there is no tray or it shows already.
    // False when the desktop has no tray.
    bool addIcon(const QString& tip);
    void removeIcon();
    bool iconShown() const;

    // The address named in the message CreateIcon shows when it fails.
    void setSupportAddress(const QString& address) { m_supportAddress = address; }

    QSystemTrayIcon* trayIcon() const { return m_icon.get(); }
    QMenu* menu() const { return m_menu.get(); }
    QAction* displayAction() const { return m_display; }
    QAction* closeAction() const { return m_close; }

    // What the tray reports of the mouse on the icon.
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    void bringToFront();

    QPointer<QWidget> m_window;
    MainWindowActions& m_actions;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QAction* m_display = nullptr;
    QAction* m_close = nullptr;
    QString m_supportAddress;
};
