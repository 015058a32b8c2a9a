/*
 * Builds the setup wizard's one window and moves it from step to step. The questions share one set
 * of widgets: ToShow asks wizardView how the step named in Step looks and shows, hides and fills
 * the widgets to match. Nextbtn_Click passes the answer to wizardNext, stores the step it names
 * and calls ToShow again. The standby test reports its outcome through TestHost, which sets Step
 * and redraws in the same way. Form_Load blocks saving before the first question, and
 * QuitAndStartSLV must lift that block before it starts the main window; quitting the program
 * leaves the block in place.
 */
#include "wizard/setup_wizard.h"

#include "core/app_state.h"
#include "core/trap.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace WizardSteps;

namespace {

// A placeholder target. The slots connected to linkActivated ignore it, and QLabel opens nothing
// itself because openExternalLinks stays off.
const QString kLinkHref = QStringLiteral("#");

// A link of the wizard: a Tab stop that Enter or Space takes, as a click does, and that a
// screen reader can press. The window's default button does not get the key.
class LinkLabel final : public QLabel {
public:
    // The text is set here, not by QLabel's constructor: a screen reader's view of a widget is
    // made the first time it changes, and it must be made of a link.
    LinkLabel(const QString& text, QWidget* parent)
        : QLabel(parent)
    {
        // The text is escaped because it goes into markup: an ampersand in a caption would
        // otherwise be read as the start of an entity.
        setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%2</a>")
                    .arg(kLinkHref, text.toHtmlEscaped()));
        setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // Must come after setTextInteractionFlags, which sets the focus policy itself and leaves a
        // label with mouse-only links at NoFocus. In the other order Tab would skip the link.
        setFocusPolicy(Qt::TabFocus);
        // The plain text, without the markup that text() returns. paintEvent measures this name
        // too, so it has to stay equal to the visible words.
        setAccessibleName(text);
    }

    // Sends the same signal as a mouse click, so one connection serves the mouse, the keyboard and
    // assistive tools.
    void press() { emit linkActivated(kLinkHref); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            && event->modifiers() == Qt::NoModifier) {
            // An accepted key stops here. If it went on to the dialog, Enter would also click the
            // default button and leave the step.
            event->accept();
            press();
            return;
        }
        QLabel::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        // The label is painted first so that the focus frame lies on top of it.
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        // The style's focus mark, shown as it shows on the buttons: once the keyboard moved the focus.
        QStylePainter painter(this);
        QStyleOptionFocusRect mark;
        mark.initFrom(this);
        // The frame follows the words, not the whole label, which may be stretched across the row.
        // It is 2 pixels wider on each side and 1 higher above and below: words of 200 by 16 get a
        // frame of 204 by 18.
        mark.rect
            = style()
                  ->itemTextRect(fontMetrics(), contentsRect(), int(alignment()), true, accessibleName())
                  .adjusted(-2, -1, 2, 1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, mark);
    }
};

// Presents a LinkLabel to assistive tools as a link with a press action. Other actions are left to
// the base class.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link)
        : QAccessibleWidget(link, QAccessible::Link)
    {
    }
    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        // The cast holds because the constructor takes nothing but a LinkLabel.
        if (name == pressAction())
            static_cast<LinkLabel*>(widget())->press();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Called by Qt for objects that need an accessible interface. LinkLabel has no Q_OBJECT, so its
// reported class name is just QLabel; the dynamic_cast tells the two apart.
QAccessibleInterface* linkFactory(const QString&, QObject* object)
{
    if (auto* link = dynamic_cast<LinkLabel*>(object))
        return new LinkAccessible(link);
    // Null means "not mine", and Qt goes on to its other factories. Plain labels keep their usual
    // interface this way.
    return nullptr;
}

// Creates the wizard's links. The factory has to be installed before the first LinkLabel exists,
// because the label's first change may already create its interface; the static initializer runs
// once, ahead of the constructor call below.
QLabel* link(const QString& text, QWidget* parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    (void)factoryInstalled;
    return new LinkLabel(text, parent);
}

// Builds one end panel: title, paragraphs, optional warning, closing line. The list needs at least
// two paragraphs, and a third when withStandbyButton is set, since at() does not tolerate a
// missing index.
QWidget* endPanel(
    const QStringList& paragraphs, const QString& warning, bool withStandbyButton, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    // Adds one row, with the picture to the left if a path is given, and returns the text label so
    // that the title and the warning can be styled afterwards.
    const auto paragraph = [&](const QString& text, const QString& picture = {}) {
        auto* row = new QHBoxLayout;
        if (!picture.isEmpty()) {
            auto* pic = new QLabel(panel);
            pic->setPixmap(QPixmap(picture).scaledToHeight(40, Qt::SmoothTransformation));
            pic->setAccessibleName(QStringLiteral("Picture"));
            row->addWidget(pic, 0, Qt::AlignTop);
        }
        auto* label = new QLabel(text, panel);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        layout->addLayout(row);
        return label;
    };
    auto* title = paragraph(QStringLiteral("Congratulations!"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    paragraph(paragraphs.at(0));
    paragraph(paragraphs.at(1), QStringLiteral(":/skin/but2_normal.svg"));
    if (withStandbyButton)
        paragraph(paragraphs.at(2), QStringLiteral(":/skin/cer3_normal.svg"));
    if (!warning.isEmpty())
        paragraph(warning)->setStyleSheet(QStringLiteral("color: #c00000"));
    paragraph(QStringLiteral("Click finish to start using Solvane..."));
    return panel;
}

}

// The standby test reaches the program through the wizard's host, and hands its outcome to the
// wizard.
class SetupWizard::TestHost final : public StandbyTestHost {
public:
    // Keeps just the reference. The wizard is still being constructed at this point and its
    // widgets do not exist yet.
    explicit TestHost(SetupWizard& wizard)
        : m_wizard(wizard)
    {
    }
    void playDefaultSound() override { m_wizard.m_host.playDefaultSound(); }
    void revive() override { m_wizard.m_host.revive(); }
    void showWizard() override
    {
        m_wizard.show();
        m_wizard.raise();
    }
    void showNotice(const QString& text, std::function<void()> afterOk) override
    {
        m_wizard.m_host.showNotice(text, std::move(afterOk));
    }
    void stepDecided(const QString& step) override
    {
        // Step is set before ToShow because ToShow draws whatever Step names. This replaces the
        // current step whichever one is on screen.
        m_wizard.Step = step;
        m_wizard.ToShow();
    }

private:
    SetupWizard& m_wizard;
};

// m_test holds a reference to *m_testHost, so m_testHost must stay declared before m_test in the
// class. The parameter is written ::Standby because WizardSteps also has a Standby, the name of a
// step. The window flags leave a title bar without a close box.
SetupWizard::SetupWizard(WizardHost& host, ::Standby& standby, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_host(host)
    , m_testHost(std::make_unique<TestHost>(*this))
    , m_test(*m_testHost, standby, this)
{
    setWindowTitle(QStringLiteral("Solvane quick setup wizard"));
    setAccessibleName(windowTitle());
    build();
}

SetupWizard::~SetupWizard() = default;

// Creates every widget once, as children of the dialog, which deletes them. Which of them a step
// shows is decided later by ToShow. The size is fitted last, when the layout is complete.
void SetupWizard::build()
{
    auto* layout = new QVBoxLayout(this);

    auto* banner = new QLabel(this);
    banner->setPixmap(
        QPixmap(QStringLiteral(":/skin/wizard_banner.svg")).scaledToWidth(496, Qt::SmoothTransformation));
    banner->setAccessibleName(QStringLiteral("Solvane"));
    layout->addWidget(banner);

    Label7 = new QLabel(QStringLiteral("Setup Wizzard"), this);
    QFont tf = Label7->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    Label7->setFont(tf);
    layout->addWidget(Label7);

    auto* questionRow = new QHBoxLayout;
    Alert = new QLabel(this);
    Alert->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Alert->setAccessibleName(QStringLiteral("Warning"));
    questionRow->addWidget(Alert, 0, Qt::AlignTop);
    Question = new QLabel(this);
    Question->setWordWrap(true);
    Question->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    Question->setObjectName(QStringLiteral("Question"));
    questionRow->addWidget(Question, 1);
    layout->addLayout(questionRow);

    StandbyTS = link(QStringLiteral("Try my 7 solutions to fix this problem"), this);
    connect(StandbyTS, &QLabel::linkActivated, this, [this] { StandbyTS_Click(); });
    layout->addWidget(StandbyTS);

    // One button for two steps: ToShow changes its caption, and TestStandby_Click reads the
    // caption to know what to do.
    TestStandby = new QPushButton(TestStandbyCaption, this);
    connect(TestStandby, &QPushButton::clicked, this, [this] { TestStandby_Click(); });
    layout->addWidget(TestStandby, 0, Qt::AlignLeft);

    // Radio buttons with the same parent exclude each other, so the state of Rep[0] alone tells
    // which answer was chosen.
    for (int i = 0; i < 2; ++i) {
        Rep[i] = new QRadioButton(this);
        Rep[i]->setObjectName(QStringLiteral("Rep%1").arg(i));
        layout->addWidget(Rep[i]);
    }
    Conxions = new QComboBox(this);
    // Editable so that ToShow can display a prompt that is not a list item. The user can type here
    // as well, so the text need not match any entry.
    Conxions->setEditable(true);
    Conxions->setAccessibleName(QStringLiteral("Internet Service Provider"));
    layout->addWidget(Conxions);

    // The index is the endPanel number of wizardView: 0 when standby works (YesPowerMan), 1 when
    // the computer stays on (NoPowerMan). Panel 1 has two paragraphs and the red warning, panel 0
    // three and no warning.
    for (int i = 0; i < 2; ++i) {
        const bool standbyWorks = i == 0;
        const QStringList texts = standbyWorks
            ? QStringList { QStringLiteral("Your computer can go on silent standby at night and recover just "
                                           "in time to wake you up. All you need to know is:"),
                  QStringLiteral("Use this button from the main window (this is just a picture) to set your "
                                 "preferences, including your wake up time."),
                  QStringLiteral("Before going to sleep, click the half moon button. It will put your "
                                 "computer in silent standby for the night and resume in the morning.") }
            : QStringList { QStringLiteral("You are ready to use Solvane. Here is what you need to know:"),
                  QStringLiteral("Use this button from the main window (this one is just a picture) to set "
                                 "your preferences including your wake up time.") };
        const QString warning = standbyWorks
            ? QString()
            : QStringLiteral(
                "IMPORTANT: According to your settings, your computer has to STAY ON at night (otherwise, "
                "the alarm "
                "won't work). But to reduce noise, you can have it shut down the monitor and hard drive, "
                "making "
                "the computer virtually off. Open your desktop's settings and go to 'Power' to adjust these "
                "options.");
        Slide[i] = endPanel(texts, warning, standbyWorks, this);
        Slide[i]->setObjectName(QStringLiteral("Slide%1").arg(i));
        Slide[i]->hide();
        layout->addWidget(Slide[i]);
    }
    // The window is as tall as its longest step; the stretch takes up the spare height of shorter
    // ones and keeps the buttons at the bottom.
    layout->addStretch(1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto* bottom = new QHBoxLayout;
    SkipLab = link(QStringLiteral("Skip this setup wizzard (not recommended)"), this);
    connect(SkipLab, &QLabel::linkActivated, this, [this] { SkipLab_Click(); });
    bottom->addWidget(SkipLab, 1);
    BackBtn = new QPushButton(QStringLiteral("Start Over..."), this);
    connect(BackBtn, &QPushButton::clicked, this, [this] { BackBtn_Click(); });
    bottom->addWidget(BackBtn);
    Nextbtn = new QPushButton(QStringLiteral("&Next"), this);
    Nextbtn->setDefault(true);
    connect(Nextbtn, &QPushButton::clicked, this, [this] { Nextbtn_Click(); });
    bottom->addWidget(Nextbtn);
    layout->addLayout(bottom);
    fitLongestStep();
}

void SetupWizard::fitLongestStep()
{
    // Wide enough for the widest answer, tall enough for the longest question or end panel,
    // and no smaller than designed.
    QSize size(520, 470);
    const QString contact = m_host.supportContact();
    // Two passes, because the height of wrapped text depends on the width. If the widest step
    // needs 560, the first pass ends at 560 and the second measures every height at 560, not at
    // the initial 520.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString& step : LiveSteps) {
            // Passing true keeps the Standby step as it is. With false, wizardView would return
            // the instructions in its place and the real step would go unmeasured.
            const WizardView v = wizardView(step, true, contact);
            Question->setText(v.question);
            Question->setVisible(v.questionVisible);
            Alert->setVisible(v.alertVisible);
            StandbyTS->setVisible(v.troubleshooterVisible);
            TestStandby->setVisible(!v.actionButton.isEmpty());
            Conxions->setVisible(v.providersVisible);
            Rep[0]->setText(v.firstAnswer);
            Rep[1]->setText(v.secondAnswer);
            for (QRadioButton* r : Rep)
                r->setVisible(v.answersVisible && v.endPanel < 0);
            for (int i = 0; i < 2; ++i)
                Slide[i]->setVisible(v.endPanel == i);
            QLayout* l = this->layout();
            // Makes the layout take in the changed texts and visibility now, without waiting for
            // the event loop.
            l->activate();
            if (pass == 0)
                size.setWidth(std::max(size.width(), l->totalMinimumSize().width()));
            else
                size.setHeight(std::max(size.height(), l->totalHeightForWidth(size.width())));
        }
    }
    // The widgets still hold the last measured step; ToShow fills them again for the real one.
    setFixedSize(size);
}

void SetupWizard::Centrer()
{
    // The available area leaves out panels and docks. With 1920 by 1040 at the origin, its centre
    // (959, 519) minus the wizard's (259, 234) puts the corner at (700, 285). Without a screen the
    // window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SetupWizard::Form_Load()
{
    // The body writes its progress into line, which it gets from trapped by reference, so each
    // number has to be set before the statements it marks.
    trapped(
        QStringLiteral("FORM_Load"),
        [&](int& line) {
            line = 2;
            // A second load closes at once; it must not block the saves of the running wizard's end.
            if (DoneSetup) {
                hide();
                return;
            }
            line = 1;
            AppState& s = AppState::instance();
            // Set before the first change to the settings below. The answers given on the way
            // change the settings in memory while this flag is up.
            s.SaveBlocked = true;
            line = 3;
            DoneSetup = true;
            s.FirstSetupRunning = true;
            Centrer();
            show();
            line = 4;
            s.settings.PlayBackMethod = QStringLiteral("built-in");
            Step = ConnectYesNo;
            ToShow();
        },
        TrapPolicy::UnlessTestMode, TrapText::Ligne);
}

void SetupWizard::ToShow()
{
    trapped(
        QStringLiteral("ToShow"),
        [&](int& line) {
            line = 1;
            const WizardView v = wizardView(Step, m_host.suspendAllowed(), m_host.supportContact());
            // wizardView may return another step than the one asked for, such as
            // InstructionsStandby for Standby. It has to be stored, or Nextbtn_Click would judge
            // the answer by a step that is not on screen.
            Step = v.step;
            line = 2;
            Conxions->setVisible(v.providersVisible);
            if (v.providersVisible) {
                Conxions->clear();
                Conxions->addItems(m_host.dialers());
                // Filling the box selects its first item. Clearing the selection before setting
                // the prompt means that Next without a choice passes on the prompt, not a dialer
                // nobody picked.
                Conxions->setCurrentIndex(-1);
                Conxions->setEditText(ProviderPrompt);
            }
            Question->setVisible(v.questionVisible);
            Question->setText(v.question);
            Question->setAccessibleName(v.question);
            Alert->setVisible(v.alertVisible);
            StandbyTS->setVisible(v.troubleshooterVisible);
            TestStandby->setVisible(!v.actionButton.isEmpty());
            TestStandby->setText(v.actionButton);
            TestStandby->setAccessibleName(v.actionButton);
            Rep[0]->setText(v.firstAnswer);
            Rep[1]->setText(v.secondAnswer);
            for (int i = 0; i < 2; ++i) {
                // Drops the mnemonic mark, so "&Yes" is read out as "Yes".
                Rep[i]->setAccessibleName(QString(Rep[i]->text()).remove(QLatin1Char('&')));
                // endPanel is tested too because wizardView does not turn answersVisible off for
                // the end steps.
                Rep[i]->setVisible(v.answersVisible && v.endPanel < 0);
            }
            // Each step starts on its first answer, so a choice made in one step does not carry
            // over to the next.
            Rep[0]->setChecked(true);
            line = 3;
            for (int i = 0; i < 2; ++i)
                Slide[i]->setVisible(v.endPanel == i);
            Label7->setVisible(v.endPanel < 0);
            // The caption is not set back here; BackBtn_Click does that when the user starts over.
            if (v.endPanel >= 0)
                Nextbtn->setText(QStringLiteral("Finish"));
            Nextbtn->setAccessibleName(QString(Nextbtn->text()).remove(QLatin1Char('&')));
            Nextbtn->setFocus();
        },
        TrapPolicy::Always, TrapText::Ligne);
}

void SetupWizard::Nextbtn_Click()
{
    trapped(
        QStringLiteral("Setup-next-button"),
        [&](int& line) {
            line = 1;
            StandbyTS->hide();
            line = 2;
            // Besides choosing the next step, this call writes the answer into the settings.
            const WizardMove m = wizardNext(
                Step, Rep[0]->isChecked(), Conxions->currentText(), AppState::instance().settings);
            if (m.finish) {
                QuitAndStartSLV();
                return;
            }
            if (m.quitProgram) {
                // Leaves without QuitAndStartSLV, so SaveBlocked is still set and the answers are
                // not saved.
                m_host.quitProgram();
                return;
            }
            line = 3;
            if (Step == WizardSteps::Standby)
                TestStandby->hide();
            Step = m.next;
            ToShow();
        },
        TrapPolicy::Always);
}

// Returns to the first question from any step. Answers already written to the settings stay there
// until the same question is answered again.
void SetupWizard::BackBtn_Click()
{
    trapped(
        QStringLiteral("BackBtn_Click"),
        [&](int& line) {
            line = 1;
            Nextbtn->setText(QStringLiteral("&Next"));
            show();
            Label7->show();
            for (QWidget* panel : Slide)
                panel->hide();
            TestStandby->hide();
            Step = ConnectYesNo;
            ToShow();
        },
        TrapPolicy::UnlessTestMode, TrapText::Ligne);
}

void SetupWizard::SkipLab_Click()
{
    // Skipping ends just like finishing: the settings are saved with whatever has been answered so
    // far.
    QuitAndStartSLV();
}

void SetupWizard::StandbyTS_Click()
{
    m_host.openProgramPage(QStringLiteral("slvhelp-standby-ts.htm"));
}

void SetupWizard::TestStandby_Click()
{
    // The comparison works because wizardView hands out this same constant as the caption. A
    // caption changed in one place only would start the standby test instead.
    if (TestStandby->text() == InternetSettingsCaption) {
        m_host.openNetworkSettings();
        return;
    }
    m_test.TestStandby_Click();
}

void SetupWizard::QuitAndStartSLV()
{
    trapped(
        QStringLiteral("QuitAndStartSLV"),
        [&](int& line) {
            // The wizard lives on for a second after finishing, and another call in that time must
            // not start the main window twice. closeEvent reads the same flag.
            if (m_finishing)
                return;
            m_finishing = true;
            line = 1;
            // Has to be cleared before the next call, which saves the settings.
            AppState::instance().SaveBlocked = false;
            line = 2;
            m_host.saveAndStartMainWindow();
            line = 3;
            hide();
            // The wizard goes a second later, without holding up the main window's start.
            QTimer::singleShot(1000, this, [this] {
                hide();
                // The wizard deletes itself, so it must live on the heap. If it is destroyed
                // sooner, the timer is dropped with it, since the wizard is its context object.
                deleteLater();
            });
        },
        TrapPolicy::UnlessTestMode, TrapText::Ligne);
}

void SetupWizard::closeEvent(QCloseEvent* event)
{
    // There is no close box; a close the desktop asks for anyway leaves as the quit answers do,
    // with nothing saved, so that the next start asks again.
    event->accept();
    // Once finished, the main window is starting or running, and a late close of the wizard must
    // not end the program.
    if (!m_finishing)
        m_host.quitProgram();
}
