#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class FocusRing;
class QLabel;
class QWidget;
class MainWindowActions;

// The three pictures and the tip box of one skin button. The hover and pressed pictures stand at
// the parking left when not in use; which button is hovered or pressed is only where they stand.
struct SkinButtonPictures {
    QLabel* normal = nullptr;
    QLabel* hover = nullptr;
    QLabel* pressed = nullptr;
    // A tip box made on the button's surface; its label is the box itself when it is a QLabel.
    // It becomes a window of its own, placed beside the button when shown.
    QWidget* tip = nullptr;
};

struct SkinButtonTip {
    QRect geometry; // on the surface of its button, pixels
    QString text;
};

// The six big buttons: countdown timer, cancel timer, SET, stop, snooze, play.
constexpr int kBigButtonCount = 6;
// The four small ones on the bezel: help, minimize, quit, standby.
constexpr int kSmallButtonCount = 4;

const std::array<SkinButtonTip, kBigButtonCount>& bigButtonTips();
const std::array<SkinButtonTip, kSmallButtonCount>& smallButtonTips();

// What the release of a button runs.
void runBigButtonAction(MainWindowActions& actions, int i);
void runSmallButtonAction(MainWindowActions& actions, int i);

// Hover, press and release handling of the skin's picture buttons. The main window hands over
// the pictures of each button; the controller watches them with event filters:
//   mouse move on the normal picture -> hover (hover picture over the button, tip shown),
//   the pointer off the button       -> its tip hidden,
//   press on the hover picture       -> click sound, pressed picture over the button,
//   release after that press (wherever the mouse is let go) -> the button's action, parking.
// The buttons on the face are Tab stops too, in the order they stand on it, with a ring around
// the one that has the focus; Enter presses it as a click does.
class SkinButtons final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(SkinButtons)

public:
    // actions must outlive the controller; parkingLeft is the left every parked picture takes.
    SkinButtons(MainWindowActions& actions, int parkingLeft, QObject* parent = nullptr);

    // Takes over the pictures of big button i (0..5) or small button i (0..3): parks the hover
    // and pressed pictures, places the tip box, gives it its colours and text, and hides it.
    void setBigButton(int i, const SkinButtonPictures& pictures);
    void setSmallButton(int i, const SkinButtonPictures& pictures);
    // A surface (the skin background, the window) whose mouse moves end every hover.
    void addBackground(QWidget* surface);
    // Another control of the face that Tab reaches (the message line, between the upper buttons
    // and the lower row) and Enter presses with `press`.
    void addKeyStop(QWidget* control, std::function<void()> press);
    FocusRing* focusRing() const;

    void SkinBut_MouseMove(int i);
    void SkinButRollover_MouseDown(int i);
    void SkinButRollover_MouseUp(int i);
    void SkinCerBut_MouseMove(int i);
    void SkinCerButRoll_MouseDown(int i);
    void SkinCerButRoll_MouseUp(int i);
    // Parks every hover and pressed picture and hides every tip.
    void RemoveButs();
    void PlayClickSound();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Button {
        QPointer<QLabel> normal;
        QPointer<QLabel> hover;
        QPointer<QLabel> pressed;
        QPointer<QWidget> tip;
    };
    enum class Role { Normal, Hover, Pressed, Tip, Background };
    struct Watched {
        bool big = true;
        int index = -1;
        Role role = Role::Background;
    };

    struct KeyStop {
        QPointer<QWidget> control;
        int rank = 0; // the place in the Tab order
        std::function<void()> press;
    };

    void takeOver(bool big, int i, const SkinButtonPictures& pictures, const SkinButtonTip& tip);
    void addStop(QWidget* control, int rank, std::function<void()> press);
    bool keyOnStop(QObject* watched, QEvent* event);
    void watch(QWidget* w, const Watched& what);
    void park(QLabel* picture) const;
    void hoverOn(Button& b, bool showHover);
    // Shows the tip of a button where it belongs beside the button.
    void showTip(bool big, int i);
    // A tip goes once the pointer is on neither picture of its button.
    void hideTipIfLeft(bool big, int i);

    MainWindowActions& m_actions;
    int m_parkingLeft;
    std::array<Button, kBigButtonCount> m_big;
    std::array<Button, kSmallButtonCount> m_small;
    QHash<QObject*, Watched> m_watched;
    std::vector<KeyStop> m_stops;
    QPointer<FocusRing> m_ring;
};
