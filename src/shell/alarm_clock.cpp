#include "shell/alarm_clock.h"

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/settings_store.h"
#include "core/support_contact.h"
#include "core/ui_port.h"
#include "platform/media_player.h"
#include "platform/registry.h"
#include "shell/main_window.h"
#include "sound/dispatcher.h"
#include "sound/file_player.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"
#include "sound/sound_hooks.h"
#include "sound/volume.h"

#include <QApplication>
#include <QLabel>

void SystemAlarmSound::Jouer()
{
    ::Jouer();
}

void SystemAlarmSound::JouerUnSilence()
{
    ::JouerUnSilence();
}

void SystemAlarmSound::closePlayer()
{
    closeMediaPlayer();
}

void SystemAlarmSound::AjusterVolume(qint32 level)
{
    ::AjusterVolume(level);
}

void SystemAlarmSound::UnMute()
{
    ::UnMute();
}

int SystemAlarmSound::playState() const
{
    return mediaPlayerState();
}

void SystemAlarmSound::writeDdetest(const QString& text)
{
    ::writeDdetest(text);
}

void SystemAlarmSound::mciCommand(const QString& command)
{
    if (SoundHooks::mciSendString)
        SoundHooks::mciSendString(command);
}

void SystemAlarmSound::CDRandomJouer()
{
    // Random CD tracks come with the audio CD player; until then the dispatcher never starts one.
}

void SystemAlarmSound::beep()
{
    UiPort::instance().beep();
}

namespace {

AlarmServices alarmServices(PowerService& power, MainWindow& sv)
{
    AlarmServices services;
    services.SetTimer4NextAlarm = [] { SetTimer4NextAlarm(); };
    services.PrepareStandBy = [](bool checkedtoday, bool skipchecks) { PrepareStandBy(checkedtoday, skipchecks); };
    services.declareSystemInUse = [&power] { power.declareSystemInUse(); };
    services.holdAwakeForAlarm = [&power](bool on) { power.holdAwakeForAlarm(on); };
    services.DisplayCurTime = [&sv] { sv.DisplayCurTime(); };
    services.screenSaverIsSecure = [] {
        return ReadRegValue(RegRoot::CurrentUser, Registry::kDesktopKey, QStringLiteral("ScreenSaverIsSecure"))
            .toString();
    };
    services.supportAddress = SupportContact::address();
    return services;
}

}

AlarmClock::AlarmClock(MainWindow& sv, QObject* parent)
    : QObject(parent), m_sv(sv),
      m_question([this](const QString& answer) { m_engine.OK_Click(answer); }, &sv),
      m_engine(m_sound, alarmServices(m_power, sv), &m_keys, &m_question),
      m_buttons(m_actions, 594), m_tray(&sv, m_actions), m_quit(&sv, m_actions),
      m_secondTimer([this] {
          m_engine.TimerAlarme_Timer();
          TimerSetTimer_Timer();
      })
{
    m_standby.power = &m_power;
    m_standby.resumeTimer = &m_resumeTimer;
    m_standby.GetTargTime = [] { return GetTargTime(); };
    installStandbyServices(&m_standby);

    SoundHooks::StopperAlarme = [this] { m_engine.StopperAlarme(); };
    qApp->installEventFilter(&m_spaceLatch);

    wireActions();
    wireButtons();
    m_keysHandler = std::make_unique<MainKeys>(&sv, m_actions);
    m_quit.installSignalHandlers();
    QApplication::setQuitOnLastWindowClosed(false);
    startTimers();
    // The first playback of a run sets up the whole media pipeline, which takes a while: do it
    // now with the silent file, not at the wake-up minute. Straight to the player, so nothing
    // is posted or logged for it.
    QTimer::singleShot(0, this, [] { soundPlayer().setUrl(silenceSoundPath()); });
}

AlarmClock::~AlarmClock()
{
    installStandbyServices(nullptr);
    SoundHooks::StopperAlarme = nullptr;
}

void AlarmClock::wireActions()
{
    m_actions.StopperAlarme = [this] { m_engine.StopperAlarme(); };
    m_actions.SnoozerAlarme = [this] { m_engine.SnoozerAlarme(); };
    m_actions.DoPlayButton = [this] { m_engine.DoPlayButton(); };
    m_actions.UnclogWaitableTimer = [] { UnclogWaitableTimer(); };
    m_actions.PrepareStandBy = [](bool checkedtoday, bool skipchecks) { PrepareStandBy(checkedtoday, skipchecks); };
    m_actions.ChangeAlarm = [](int increment, double fromtime, int shiftCode) {
        return ChangeAlarm(increment, fromtime, shiftCode);
    };
    m_actions.DisplayWUPTime = [] { DisplayWUPTime(); };
    m_actions.ResetDisplay = [this] { m_sv.ResetDisplay(); };
    m_actions.playWav = [](const QString& path) { PlayWav(path); };
    m_actions.MontrerSetup = m_sv.MontrerSetup;
    wireShellControls(m_actions, &m_buttons, &m_tray, &m_quit);

    m_sv.RemoveButs = m_actions.RemoveButs;
    // The quit sequence sees the close request first; the window itself only lets it happen.
    m_sv.onClose = [] {};
}

void AlarmClock::wireButtons()
{
    const auto tipBox = [](QWidget* parent) {
        auto* tip = new QLabel(parent);
        tip->hide();
        return tip;
    };
    for (int i = 0; i < 6; ++i) {
        QWidget* parent = m_sv.SkinBut[i] ? m_sv.SkinBut[i]->parentWidget() : &m_sv;
        m_bigTips[i] = tipBox(parent);
        m_buttons.setBigButton(i, {m_sv.SkinBut[i], m_sv.SkinButRollover[i], m_sv.SkinButDown[i], m_bigTips[i]});
    }
    for (int i = 0; i < 4; ++i) {
        QWidget* parent = m_sv.SkinCerBut[i] ? m_sv.SkinCerBut[i]->parentWidget() : &m_sv;
        m_smallTips[i] = tipBox(parent);
        m_buttons.setSmallButton(i, {m_sv.SkinCerBut[i], m_sv.SkinCerButRoll[i], m_sv.SkinCerButDown[i], m_smallTips[i]});
    }
    if (m_sv.Fonds)
        m_buttons.addBackground(m_sv.Fonds);
    m_buttons.addBackground(&m_sv);
}

void AlarmClock::startTimers()
{
    m_secondTimer.start();

    m_minuteTimer.setInterval(60000);
    connect(&m_minuteTimer, &QTimer::timeout, this, [this] { m_engine.Timer2Minutes_Timer(); });
    m_minuteTimer.start();

    m_stayAliveTimer.setInterval(15000);
    connect(&m_stayAliveTimer, &QTimer::timeout, this, [this] { m_engine.TimerStayingAlive_Timer(); });
    m_stayAliveTimer.start();
}

StartupHooks AlarmClock::startupHooks()
{
    StartupHooks hooks;
    hooks.CreateIcon = [this] { m_tray.CreateIcon(); };
    // The start's second tray record names the same icon, which CreateIcon has added already.
    hooks.addDisplayTrayIcon = [] {};
    hooks.removeTrayIcon = [this] { m_tray.removeIcon(); };
    hooks.DisplayWUPTime = [] { DisplayWUPTime(); };
    hooks.Timer1_Timer = [this] { m_engine.Timer1_Timer(); };
    hooks.TestSSaver = [this] { m_engine.TestSSaver(); };
    hooks.MontrerSetup = m_sv.MontrerSetup;
    return hooks;
}
