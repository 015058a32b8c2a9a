#include "prefs/connection_page.h"

#include "core/app_state.h"
#include "core/number_text.h"
#include "prefs/prefs_host.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QLabel* boldLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

}

ConnectionPage::ConnectionPage(PrefsHost& host, Calls calls, QWidget* parent)
    : SettingsPage(parent)
    , m_host(host)
    , m_calls(std::move(calls))
    , m_kinds { new QRadioButton(QStringLiteral("Use my default dial-up or mobile broadband connection (its "
                                                "password must be stored)"),
                    this),
        new QRadioButton(QStringLiteral("Permanent connection (LAN, xDSL, Cable-modem, etc)"), this),
        new QRadioButton(QStringLiteral("Launch special dialer (for AOL, ATT, NetZero, etc...):"), this) }
    , m_group(new QButtonGroup(this))
    , m_isp(new QPushButton(QStringLiteral("&Change"), this))
    , m_changeExe(new QPushButton(QStringLiteral("S&elect"), this))
    , m_programText(boldLabel(this))
    , m_faiText(boldLabel(this))
    , m_delay(new QLineEdit(this))
    , m_navLab(boldLabel(this))
    , m_cbrowser(new QPushButton(QStringLiteral("Chan&ge"), this))
{
    m_kinds[0]->setAccessibleName(QStringLiteral("Use my default dial-up or mobile broadband connection"));
    m_kinds[1]->setAccessibleName(QStringLiteral("Permanent connection"));
    m_kinds[2]->setAccessibleName(QStringLiteral("Launch special dialer"));
    m_isp->setAccessibleName(QStringLiteral("Change the network connection settings"));
    m_changeExe->setAccessibleName(QStringLiteral("Select the dialer program"));
    m_programText->setAccessibleName(QStringLiteral("Dialer program"));
    m_faiText->setAccessibleName(QStringLiteral("Dial-up connection"));
    m_delay->setAccessibleName(QStringLiteral("Estimated time required to connect to the Internet"));
    m_navLab->setAccessibleName(QStringLiteral("Solvane will use this browser:"));
    m_cbrowser->setAccessibleName(QStringLiteral("Change the browser"));
    for (int i = 0; i < 3; ++i)
        m_group->addButton(m_kinds[i], i);
    // The connection's name and the connection time lie below the visible part of the pane.
    m_faiText->setVisible(false);
    m_delay->setVisible(false);

    auto* title = boldLabel(this);
    title->setText(QStringLiteral("Internet Connection Options"));
    auto* grid = new QGridLayout;
    grid->addWidget(m_kinds[0], 0, 0);
    grid->addWidget(m_isp, 0, 1);
    grid->addWidget(m_kinds[1], 1, 0);
    grid->addWidget(m_kinds[2], 2, 0);
    grid->addWidget(m_changeExe, 2, 1);
    grid->addWidget(m_programText, 3, 0, 1, 2);
    auto* browserLine = new QHBoxLayout;
    browserLine->addWidget(new QLabel(QStringLiteral("Solvane will use this browser:"), this));
    browserLine->addWidget(m_navLab, 1);
    browserLine->addWidget(m_cbrowser);
    grid->addLayout(browserLine, 4, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(title);
    layout->addLayout(grid);

    // toggled, not clicked: keys and screen readers choose an option without a click.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Connection_Click(id);
    });
    connect(m_isp, &QPushButton::clicked, this, [this] {
        QString why;
        if (m_calls.openSettings && !m_calls.openSettings(&why))
            m_host.showMessage(this, why);
    });
    connect(m_changeExe, &QPushButton::clicked, this, [this] { ChangeEXE_Click(); });
    connect(m_cbrowser, &QPushButton::clicked, this, [this] {
        m_host.chooseFile(this, QStringLiteral("programs (*)"), true, [this](const QString& path) {
            if (!path.isEmpty() && m_calls.changeBrowser && m_calls.changeBrowser(path))
                showBrowser();
        });
    });
    connect(m_delay, &QLineEdit::editingFinished, this, [this] { DelaisConn_LostFocus(); });
}

// A stored kind outside 0 to 2 would index past m_kinds, so it is skipped, and the buttons and
// connectionOption stay as they were. AfficherFAI comes last because it asks whether the first
// button is checked.
void ConnectionPage::Load(AppState& state)
{
    const int kind = state.settings.ChoixConnexion;
    if (kind >= 0 && kind <= 2) {
        m_kinds[kind]->setChecked(true);
        state.connectionOption = kind;
    }
    m_delay->setText(QString::number(state.settings.Dconn));
    showBrowser();
    AfficherFAI();
}

void ConnectionPage::Save(AppState& state)
{
    // The commit may come while the field still has the focus, before its text was brought into
    // range, so that is done here first. A stored time of 0 that nobody touched is thus saved as
    // 1.
    DelaisConn_LostFocus();
    state.settings.Dconn = static_cast<int>(NumberText::leadingNumber(m_delay->text()));
}

// The kind is the settings' at once, so a save before the commit keeps it too.
void ConnectionPage::Connection_Click(int index)
{
    AppState& state = AppState::instance();
    {
        const QSignalBlocker block(m_group);
        m_kinds[index]->setChecked(true);
    }
    state.settings.ChoixConnexion = index;
    state.connectionOption = index;
    AfficherFAI();
}

void ConnectionPage::ChangeEXE_Click()
{
    // Until a program is chosen the permanent connection is the choice: a cancelled chooser
    // leaves it so.
    Connection_Click(1);
    m_host.chooseFile(this, QStringLiteral("programs (*)"), true, [this](const QString& path) {
        if (path.isEmpty() || path == QLatin1String("cancel"))
            return;
        // The path is stored before the kind is switched, since Connection_Click refreshes the
        // label that shows it.
        AppState::instance().settings.ISPwithClient = path;
        Connection_Click(2);
    });
}

void ConnectionPage::AfficherFAI()
{
    const LineSettings& s = AppState::instance().settings;
    m_faiText->setText(!s.FAI.isEmpty() && m_kinds[0]->isChecked() ? s.FAI : kNoneSelected);
    m_programText->setText(s.ISPwithClient.isEmpty() ? kNoneSelected : s.ISPwithClient);
}

void ConnectionPage::DelaisConn_LostFocus()
{
    // A time out of range goes to 1, not to the nearer limit: both 0 and 150 become 1, while 99
    // stays.
    const double v = NumberText::leadingNumber(m_delay->text());
    m_delay->setText(v > 99 || v < 1 ? QStringLiteral("1") : QString::number(v));
}

void ConnectionPage::showBrowser()
{
    const QString& name = AppState::instance().settings.BrowserDisplayName;
    m_navLab->setText(name.isEmpty() ? kNoBrowser : name);
}
