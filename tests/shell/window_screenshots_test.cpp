// Every window of the running program opened in each of its states, offscreen, in the font the
// program gets on a desktop without settings of its own (DejaVu Sans, 9 points, 96 DPI): each
// text shows whole, and a picture of each state lands in <build>/screenshots for a person to look
// at.
#include "alarm/enforcement_question.h"
#include "core/app_state.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/recording_prefs_host.h"
#include "prefs/small_dialogs.h"
#include "prefs/sound_panel.h"
#include "prefs/wake_up_page.h"
#include "prefs/window_fit.h"
#include "reminders/reminder_display_window.h"
#include "reminders/reminder_line.h"
#include "reminders/set_reminder_window.h"
#include "shell/question_dialog.h"
#include "shell/skin_buttons.h"
#include "shell/wiring.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"
#include "support/fake_clock.h"
#include "support/fake_sound_services.h"
#include "support/temp_program_folder.h"
#include "wizard/setup_wizard.h"
#include "wizard/wizard_steps.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The macro has to expand to a string literal, because it is joined to the suffix at compile time.
// The pictures therefore stay in the build tree and do not go away with the temporary program
// folder of a test.
QString shotFolder()
{
    return QStringLiteral(SOLVANE_BINARY_DIR "/screenshots");
}

// The windows of the program that show now, but the one given.
QList<QWidget*> otherWindowsShown(const QWidget* except)
{
    // Tips and dialogs are top-level widgets of their own, so this finds them without knowing
    // their classes. Windows that exist but are hidden are left out.
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible())
            shown << w;
    return shown;
}

// A wizard host that answers at once; the standby test is not run here.
class StillWizardHost final : public WizardHost {
public:
    void playDefaultSound() override { }
    void revive() override { }
    // The continuation runs inside the call, so a wizard step that waits for an OK goes on with
    // nobody there to press it. It is called without a check, so it must not be an empty function.
    void showNotice(const QString&, std::function<void()> afterOk) override { afterOk(); }
    bool suspendAllowed() override { return true; }
    void saveAndStartMainWindow() override { }
    void quitProgram() override { }
    void openProgramPage(const QString&) override { }
    void openNetworkSettings() override { }
    QStringList dialers() override
    {
        // One fixed entry keeps the page the same on every computer, whatever connections that
        // computer has.
        return { QStringLiteral("Use my default Dial-Up Networking Connection") };
    }
    QString supportContact() override { return QStringLiteral("help@example.org"); }
};

// The program as a desktop user starts it, after the first run.
class WindowScreenshots : public ::testing::Test {
protected:
    // The order matters: the old font is read before it is replaced, and the fake players and the
    // settings file are in place before the program is built and started. The events processed at
    // the end carry out what the start only queued, so a test begins with a settled program.
    void SetUp() override
    {
        AppState::instance().TestMode = true;
        m_font = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        folder.installSupplied();
        installSoundPlayer(&player);
        installWavPlayer(&wav);
        // The settings file makes this a later start. Without one the start opens the setup wizard
        // and the main window stays hidden.
        folder.write(QStringLiteral("news.ini"), "#FirstTimer =3 #vDontShow = True #TipsOn = 1\r\n");
        program = std::make_unique<RunningProgram>();
        program->start();
        QCoreApplication::processEvents();
    }
    // Windows a test left open are hidden while the program still exists. The players are taken
    // out only after it is gone, so its destruction still finds them installed.
    void TearDown() override
    {
        for (QWidget* w : otherWindowsShown(&program->window()))
            w->hide();
        program.reset();
        // Windows given to deleteLater are deleted now. Otherwise they could still be among the
        // top-level widgets when the next test looks for its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installSoundPlayer(nullptr);
        installWavPlayer(nullptr);
        QApplication::setFont(m_font);
    }

    // The window in its present state: its picture saved, and every text of it (and of the
    // windows standing over it) whole.
    void look(QWidget* window, const QString& name, const QList<QWidget*>& over = {})
    {
        // The assertion returns from this function only; the calling test goes on with its next
        // line.
        ASSERT_NE(window, nullptr) << name.toStdString();
        if (!window->isVisible())
            window->show();
        // Showing a window only queues part of its layout and painting. The picture and the text
        // check need the finished geometry.
        QCoreApplication::processEvents();
        const QString path = WindowFit::saveScreenshot(window, shotFolder(), name, over);
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        // Cut texts are reported without stopping, so one run names all of them, in the window and
        // in those standing over it.
        for (QWidget* w : QList<QWidget*> { window } + over)
            for (const QString& cut : WindowFit::textsCutOff(w))
                ADD_FAILURE() << name.toStdString() << ": " << cut.toStdString();
    }

    TempProgramFolder folder;
    // The time stands still at 22:10:30 on 21 December 2026. The reminders fired below carry 10:00
    // PM and 10:10 PM of that evening, so both are already due.
    FakeClock clock { QDateTime(QDate(2026, 12, 21), QTime(22, 10, 30), QTimeZone("Europe/Berlin")) };
    FakeMediaPlayer player;
    FakeWavPlayer wav;
    FakeSoundCard card;
    RecordingPrefsHost host;
    // Declared after the fakes, so that it is destroyed before them even if TearDown did not reset
    // it.
    std::unique_ptr<RunningProgram> program;
    QFont m_font;
};

TEST_F(WindowScreenshots, TheMainWindowAndEachOfItsTips)
{
    MainWindow& sv = program->window();
    look(&sv, QStringLiteral("main-window"));
    SkinButtons& buttons = program->alarmClock().buttons();
    // The names follow the button numbers, and the loop indexes them up to kBigButtonCount. A new
    // button needs its name here at the same position.
    const char* big[] = { "countdown", "cancel-timer", "set", "stop", "snooze", "play" };
    for (int i = 0; i < kBigButtonCount; ++i) {
        buttons.SkinBut_MouseMove(i);
        // The tip is a window of its own. It is handed over as standing above the main window, so
        // that it is in the picture and its text is checked too.
        look(&sv, QStringLiteral("main-window-tip-%1").arg(QLatin1String(big[i])), otherWindowsShown(&sv));
    }
    const char* small[] = { "help", "minimize", "quit", "standby" };
    for (int i = 0; i < kSmallButtonCount; ++i) {
        buttons.SkinCerBut_MouseMove(i);
        look(&sv, QStringLiteral("main-window-tip-%1").arg(QLatin1String(small[i])), otherWindowsShown(&sv));
    }
    buttons.RemoveButs();
}

TEST_F(WindowScreenshots, EveryTabOfThePreferences)
{
    program->preferences().MontrerSetup();
    PrefsDialog* d = program->preferences().dialog();
    ASSERT_NE(d, nullptr);
    // Position in this list is the tab number given to Onglet_Click, so a reordered tab would get
    // the wrong picture name.
    const char* names[]
        = { "wake-up-alarm", "newspapers", "reminders", "preferences", "sleep-to-music", "playlists" };
    for (int tab = 0; tab < 6; ++tab) {
        d->Onglet_Click(tab);
        look(d, QStringLiteral("preferences-%1").arg(QLatin1String(names[tab])));
    }
    // The loop above ended on tab 5, so the wake-up page has to be brought back before its link is
    // clicked.
    d->Onglet_Click(0);
    d->wakeUpPage()->toggleLink()->click();
    look(d, QStringLiteral("preferences-wake-up-alarm-weekly"));
    // The sound panel with each kind of row chosen: a file, a preset, the radio.
    SoundPanel* panel = d->soundPanel();
    // A row number serves both as index into rows() and as row of the list widget, so the two must
    // run in parallel.
    for (int row = 0; row < int(panel->rows().size()); ++row) {
        const SoundPanel::Row& r = panel->rows()[size_t(row)];
        if (r.kind != SoundKind::SingleFile && r.kind != SoundKind::Radio && r.kind != SoundKind::Preset)
            continue;
        panel->presets()->setCurrentRow(row);
        const QString kind = r.kind == SoundKind::Preset ? QStringLiteral("preset")
            : r.kind == SoundKind::Radio                 ? QStringLiteral("radio")
                                                         : QStringLiteral("file");
        look(d, QStringLiteral("preferences-sound-%1").arg(kind));
        // The selector is a separate window opened from the radio row. It is hidden again so that
        // it does not stay open over the rows that follow.
        if (r.kind == SoundKind::Radio) {
            panel->ASelectFile_Click();
            look(panel->radioWindow(), QStringLiteral("radio-selector"));
            panel->radioWindow()->hide();
        }
        // The first preset ends the walk, as further presets would only write the same picture
        // again. Radio and file rows are pictured when they stand before it.
        if (r.kind == SoundKind::Preset)
            break;
    }
}

TEST_F(WindowScreenshots, EveryPageOfTheSetupWizard)
{
    // The wizard is given this host by reference, so the host is declared first and outlives it.
    StillWizardHost wizardHost;
    SetupWizard wizard(wizardHost, program->alarmClock().standby());
    wizard.Form_Load();
    // Its banner is its own, not the face's "alarm is off" picture.
    const QLabel* banner = nullptr;
    // The banner is recognised as the first label that has a picture, so a label with a picture
    // placed before it would be compared instead.
    for (const QLabel* l : wizard.findChildren<QLabel*>())
        if (!banner && !l->pixmap().isNull())
            banner = l;
    ASSERT_NE(banner, nullptr);
    // Images of unequal size or format count as different whatever they show. The skin's picture
    // is therefore scaled to the banner's width, and the banner converted to its format, so that
    // the comparison is about the drawing.
    const QImage alarmOff = QPixmap(QStringLiteral(":/skin/banner.svg"))
                                .scaledToWidth(banner->pixmap().width(), Qt::SmoothTransformation)
                                .toImage();
    EXPECT_NE(banner->pixmap().toImage().convertToFormat(alarmOff.format()), alarmOff);
    using namespace WizardSteps;
    for (const QString& step : LiveSteps) {
        // The step is set first, since ToShow takes no argument and shows the page of the step
        // already set.
        wizard.setStep(step);
        wizard.ToShow();
        look(&wizard, QStringLiteral("wizard-%1").arg(step));
    }
    // The flag lives in the shared AppState, not in the wizard, so it is cleared by hand before
    // the program is torn down.
    AppState::instance().SaveBlocked = false;
}

TEST_F(WindowScreenshots, TheSmallDialogs)
{
    showQuickReference(host, &program->window());
    showSleepChecklist(host);
    showScreenSaverAlert(host);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        // The quick reference is pictured but skips the height check below, which is for the two
        // dialogs sized to their text.
        if (qobject_cast<QuickReference*>(w)) {
            look(w, QStringLiteral("quick-reference"));
            continue;
        }
        if (qobject_cast<SleepChecklist*>(w))
            look(w, QStringLiteral("sleep-mode-checklist"));
        else if (qobject_cast<ScreenSaverAlert*>(w))
            look(w, QStringLiteral("screen-saver-alert"));
        else
            continue;
        // No empty area where nothing is drawn: the window is as tall as its text.
        EXPECT_LE(w->height(), w->layout()->totalHeightForWidth(w->width()))
            << w->windowTitle().toStdString();
    }
}

template <typename W> W* byName(QWidget* root, const QString& name)
{
    // Controls are found by the name a screen reader gets, so a changed label has to be changed
    // here too. The first match wins, and null comes back when there is none.
    for (W* w : root->findChildren<W*>())
        if (w->accessibleName() == name)
            return w;
    return nullptr;
}

TEST_F(WindowScreenshots, TheSetAReminderWindowInEachOfItsStates)
{
    program->reminders().newReminder();
    SetReminderWindow* w = program->reminders().setReminderWindow();
    ASSERT_NE(w, nullptr);
    look(w, QStringLiteral("set-a-reminder"));
    // A sentence that the window tells back on two lines, then a date that does not exist, whose
    // line shows under it.
    auto* sentence = byName<QLineEdit>(w, QStringLiteral("Type reminder in natural language here:"));
    ASSERT_NE(sentence, nullptr);
    // June has 30 days, so the sentence can be understood word by word and still be refused once
    // OK checks the date.
    sentence->setText(QStringLiteral("Each year on June 31 at 10:30pm remind me with the extreme alarm to "
                                     "call grandmother"));
    look(w, QStringLiteral("set-a-reminder-understood"));
    byName<QPushButton>(w, QStringLiteral("OK"))->click();
    look(w, QStringLiteral("set-a-reminder-refused"));
    // The window stays open after a refusal, so the same pointer serves for the next one: a letter
    // among the digits of the hour.
    byName<QLineEdit>(w, QStringLiteral("Time (hours):"))->setText(QStringLiteral("9a"));
    byName<QPushButton>(w, QStringLiteral("OK"))->click();
    look(w, QStringLiteral("set-a-reminder-illegal-characters"));
    w->close();
}

TEST_F(WindowScreenshots, TheReminderDisplayInEachOfItsStates)
{
    ReminderAlarms& r = program->alarmClock().reminders();
    // Firing is what opens the display, so the window is asked for afterwards. This record is of
    // the regular kind and has nothing after #X and #F; the second is extreme and has "everyday"
    // there.
    r.FireThis(QStringLiteral("#M December #D 2026-12-21 10:00:00 PM #L Call mom about the flight to Lisbon "
                              "on Friday #H 10 #S 00 #S 0 #T regular #O 0 #Y 2026 #X  #F  #R 0"));
    ReminderDisplayWindow* w = r.displayWindow();
    ASSERT_NE(w, nullptr);
    look(w, QStringLiteral("reminder-display"));
    r.FireThis(QStringLiteral("#M December #D 2026-12-21 10:10:00 PM #L Take the pills #H 10 #S 10 #S 0 "
                              "#T extreme #O 1 #Y - #X everyday #F d #R 0"));
    look(w, QStringLiteral("reminder-display-extreme-repeating"));
    // A count of zero is refused, and the display stays open to say so instead of putting the
    // reminder off.
    byName<QLineEdit>(w, QStringLiteral("Remind me again in..."))->setText(QStringLiteral("0"));
    byName<QPushButton>(w, QStringLiteral("Procrastinate"))->click();
    look(w, QStringLiteral("reminder-display-count-refused"));
    w->close();
}

TEST_F(WindowScreenshots, TheCountdownBoxAndTheEnforcementQuestion)
{
    program->reminders().SetterTimer();
    // SetterTimer returns with the box still open; one that waited for its answer would never let
    // the test reach this line.
    QInputDialog* box = program->reminders().countdownBox();
    look(box, QStringLiteral("countdown"));
    // Sized to its text, not to the length of its longest line.
    EXPECT_LE(box->width(), 560);
    box->reject();

    QuestionDialog& question = program->alarmClock().questionWindow();
    EnforcementQuestion ask(&question);
    // A fixed number in place of chance gives the same question, and so the same picture, in each
    // run.
    ask.random = [] { return 0.61; };
    ask.AskStr();
    look(&question, QStringLiteral("question-series"));
    // buildFormula returns a pair, of which the text is joined to the prompt. The four numbers are
    // given here, so this question does not depend on chance either.
    ask.AskThis(EnforcementQuestion::kFormulaPrompt + QStringLiteral("\n\n")
            + EnforcementQuestion::buildFormula(2, 47, 83, 9).first,
        QString());
    look(&question, QStringLiteral("question-formula"));
    question.hideWindow();
}

} // namespace
