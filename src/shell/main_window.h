#pragma once

#include "platform/timer_wake.h"
#include "shell/scroller.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>

class MainWindowHost;
class QDateTime;

// A picture or label of the face that reports a left click.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The round, frameless main window: the clock face and its controls. Controls are public so
// the button, tray and countdown code can wire and move them; positions are pixels relative
// to the face picture `Fonds` (the standby button's pictures lie on the window itself).
class MainWindow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(MainWindow)
public:
    // host must outlive the window.
    explicit MainWindow(MainWindowHost& host, QWidget* parent = nullptr);

    // Shape, rescaling and centring, run once at start before the window is first shown.
    void RepositionControls();
    // Centres the window on the screen that holds the pointer.
    void Centrer();

    // The LED clock.
    bool DisplayCurTime();
    void DisplayWupAMPM(const QDateTime& d);
    void AfficherAlarme();
    // Redraws the wake-up time, its PM sign and the banner from the application state.
    void refreshWakeUpDisplay();

    // The message line.
    void AddLabMess(const QString& m, const QString& level);
    void ResetDisplay();
    void LabScroller_Click();
    Scroller& scroller() { return m_scroller; }

    // A message box with an OK button that returns at once (the host's).
    void messageBox(const QString& text);
    // Parks the skin buttons' hover and pressed pictures (the host's).
    void RemoveButs();

    // The scheduler timer (precise), off until the start-up enables it. Once the start-up has
    // run its first tick (startScheduler), each tick runs the host's Timer1_Timer. It comes just
    // after each full second while the host needs the second ticks, otherwise just after the
    // next full minute of the Clock.
    QTimer Timer1;
    // The start-up's step: enables Timer1 and runs one tick of the scheduler at once.
    void startScheduler();
    // One tick of the scheduler, once the start-up has started it (before, nothing).
    void tickScheduler();
    // A tick now and the wait for the next one: the timer's own, and what a resume runs so the
    // minute is looked at at once.
    void runTimer1Now();
    // The wait for the next tick again, for when the seconds become needed or no longer are.
    void rearmTimer1();
    static int msUntilNextTimer1Tick(const QDateTime& now, bool everySecond);

    // Controls of the face.
    QLabel* Fonds = nullptr;
    std::array<QLabel*, 6> SkinBut {};
    std::array<QLabel*, 6> SkinButRollover {};
    std::array<QLabel*, 6> SkinButDown {};
    std::array<QLabel*, 4> SkinCerBut {};
    std::array<QLabel*, 4> SkinCerButRoll {};
    std::array<QLabel*, 4> SkinCerButDown {};
    std::array<QLabel*, 2> Hdig {};
    std::array<QLabel*, 2> Mdig {};
    std::array<QLabel*, 2> CMdig {};
    std::array<QLabel*, 2> CSdig {};
    ClickLabel* SkinTheures = nullptr;
    ClickLabel* SkinTminutes = nullptr;
    QLabel* MainPMsign = nullptr;
    QLabel* PMPlaceHolder = nullptr;
    ClickLabel* Heures = nullptr;
    QLabel* Colon = nullptr;
    ClickLabel* Minutes = nullptr;
    std::array<QLabel*, 2> SmallAMPMSign {};
    QLabel* MasqueCloche = nullptr;
    QWidget* ScrollWin = nullptr;
    ClickLabel* LabScroller = nullptr;

    double OrigMainPMLeft = 0;
    int bannerHomeLeft = 0;

    // The digit picture each clock box shows (Hdig 0, 1, Mdig 0, 1): 0..9, 10 blank.
    int digitShown(int box) const { return m_digits.at(box); }
    // A clock box as it shows digit n (10 the blank digit): drawn once, then kept.
    QPixmap digitBox(int n);
    // The lit PM sign stands on the face.
    bool pmSignOnFace() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLabel* picture(QWidget* parent, const QString& control, const QString& skinName);
    void setDigit(int box, int n);
    void wakeUpTimeClicked(const QString& handler);
    void applyScrollerLabel();

    MainWindowHost& m_host;
    Scroller m_scroller;
    std::array<int, 4> m_digits { 10, 10, 10, 10 };
    std::array<QPixmap, 11> m_digitBoxes;
    bool m_timer1EverySecond = true;
    bool m_schedulerStarted = false;
    TimerWake m_timer1Wake; // the minute's tick on time
    bool m_dragging = false;
    QPoint m_dragOffset;
};

// Gives the window its round region: a circle of diameter 367 placed by the caption height,
// set on the native window (windowHandle()->mask()). Our window has no caption, so the
// start-up passes 0.
void CreateEllipseFromWindow(QWidget* oWindow, int captionHeight = 0);
