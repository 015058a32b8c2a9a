/*
 * Moves the main window to and from the system tray and decides what closing it means. FaireFermer
 * either saves and quits or falls through to CreateIcon, which adds the icon and hides the window;
 * a double-click or the menu's Display brings it back. The icon object is made on first use and
 * afterwards only shown and hidden, while the menu exists from construction on.
 */
#include "shell/tray_icon.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/support_contact.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "shell/main_window_actions.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <new>

// The window may be null, and m_window, a QPointer, also turns null when the window is destroyed;
// this is why the methods test it before each use.
TrayIcon::TrayIcon(QWidget* window, MainWindowActions& actions, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_actions(actions)
    , m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("mnuSystemTray"));
    m_display = m_menu->addAction(QStringLiteral("Display"));
    m_display->setObjectName(QStringLiteral("Display"));
    m_close = m_menu->addAction(QStringLiteral("Close"));
    m_close->setObjectName(QStringLiteral("Close"));
    connect(m_display, &QAction::triggered, this, &TrayIcon::Display_Click);
    connect(m_close, &QAction::triggered, this, [this] { m_actions.Close_Click(); });
    // A window that already has an icon keeps it, and addIcon then shows that same picture in the
    // tray.
    if (m_window && m_window->windowIcon().isNull())
        m_window->setWindowIcon(clockIcon());
}

// Defined here, where QMenu is a complete type, because the header only declares it and unique_ptr
// needs the full type to delete it. m_icon is declared after m_menu and so is destroyed first,
// before the menu it points to.
TrayIcon::~TrayIcon() = default;

QString TrayIcon::tipText()
{
    return QStringLiteral("Solvane - to reactivate, double-click here");
}

QIcon TrayIcon::clockIcon()
{
    QIcon icon;
    // Each size is drawn on its own instead of being scaled from one picture, so the line widths
    // suit the small ones: at 16 pixels the rim is 16 / 14 = 1.14 wide and the hands 16 / 11 =
    // 1.45.
    for (const int size : { 16, 22, 24, 32, 48, 64 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        // The 6% margin leaves room for the outer half of the rim's pen: at 16 pixels 0.96 against
        // 0.57.
        const QRectF face(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
        p.setPen(QPen(QColor(150, 150, 160), qMax<qreal>(1.0, s / 14)));
        p.setBrush(QColor(20, 20, 24));
        p.drawEllipse(face);
        const QPointF centre = face.center();
        p.setPen(QPen(QColor(235, 40, 30), qMax<qreal>(1.2, s / 11), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, centre + QPointF(0, -s * 0.30)); // minute hand at twelve
        p.drawLine(centre, centre + QPointF(s * 0.20, s * 0.08)); // hour hand near four
        icon.addPixmap(pixmap);
    }
    return icon;
}

bool TrayIcon::addIcon(const QString& tip)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        m_icon->setIcon(m_window && !m_window->windowIcon().isNull() ? m_window->windowIcon() : clockIcon());
        // setContextMenu does not take ownership; the menu stays with m_menu.
        m_icon->setContextMenu(m_menu.get());
        connect(m_icon.get(), &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    }
    // The tip is set only when the icon is about to appear, so a different tip passed while it
    // shows is ignored.
    if (!m_icon->isVisible()) {
        m_icon->setToolTip(tip);
        m_icon->show();
    }
    return true;
}

void TrayIcon::removeIcon()
{
    // Hiding keeps the object with its menu and connection, so the next addIcon only has to show
    // it again.
    if (m_icon)
        m_icon->hide();
}

bool TrayIcon::iconShown() const
{
    return m_icon && m_icon->isVisible();
}

void TrayIcon::CreateIcon()
{
    int errn = 0;
    try {
        if (addIcon(tipText())) {
            if (m_window)
                m_window->hide();
        } else if (m_window) {
            // No tray to come back from: a hidden window could never be reached again.
            m_window->showMinimized();
        }
        // Both ordinary outcomes leave here; what follows the handlers runs only after a caught
        // error, shows its number and ends the program with exit code 1.
        return;
    } catch (const AppError& e) {
        errn = e.number;
    } catch (const std::bad_alloc&) {
        errn = ErrorNumber::OutOfMemory;
    }
    UiPort::instance().showMessage(QStringLiteral("An error occured.")
        + SupportContact::offer(
            QStringLiteral(
                " PLEASE notify me of that error and the circumstances in which it has occured at '"),
            QStringLiteral("' and please mention the following error code in your message:"))
        + QStringLiteral("\n\nError Code = ") + QString::number(errn)
        + QStringLiteral("\n\nThe program will now terminate."));
    UiPort::instance().endAtOnce(1);
}

void TrayIcon::FaireFermer()
{
    const QVariant& xferme = AppState::instance().settings.Xferme;
    if (settingTrue(xferme)) {
        // The settings are saved before quitting, and the return keeps the tray path below from
        // running.
        m_actions.SaveChanges();
        m_actions.QuitDefinitively();
        return;
    }
    // Only state 1 is stopped; any other AlarmState is left as it is when the window goes to the
    // tray.
    if (AppState::instance().AlarmState == 1)
        m_actions.StopperAlarme();
    CreateIcon();
}

void TrayIcon::bringToFront()
{
    if (!m_window)
        return;
    m_window->raise();
    m_window->activateWindow();
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    trapped(QStringLiteral("Form_MouseMove"), [&](int& line) {
        line = 1;
        if (reason == QSystemTrayIcon::DoubleClick && m_window) {
            line = 2;
            // Clears the maximized flag as well as the minimized one, whereas Display_Click clears
            // only the minimized one. The tray icon also stays after a double-click.
            m_window->setWindowState(m_window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
            m_window->show();
            bringToFront();
        } else if (reason == QSystemTrayIcon::Context) {
            // The tray shows the menu itself; a hidden window stays hidden.
            line = 3;
            if (m_window && m_window->isVisible())
                bringToFront();
        }
        line = 4;
        // Runs for every activation reason, including a single click, which neither branch above
        // handles.
        m_actions.RemoveButs();
    });
}

void TrayIcon::Display_Click()
{
    trapped(QStringLiteral("Display_click"), [&](int& line) {
        line = 1;
        if (m_window) {
            m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
            m_window->show();
            bringToFront();
        }
        // The icon is removed last, after the window is visible again, and also when there is no
        // window.
        line = 2;
        removeIcon();
    });
}
