// The least an idle Qt Widgets window can cost here: one window with one picture that changes at
// every minute boundary, nothing else. bench/report.sh measures it next to Solvane's idle, so the
// clock's own share of a minute can be told from what the toolkit, the X server and this
// machine take for any repaint.
//   idle_reference        (started by bench/report.sh on the private display)

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTime>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // About the face's size, and one box about a clock digit's size.
    QWidget window;
    window.resize(300, 300);
    QPixmap pictures[2] = { QPixmap(28, 45), QPixmap(28, 45) };
    pictures[0].fill(Qt::darkBlue);
    pictures[1].fill(Qt::darkGreen);
    QLabel digit(&window);
    digit.setGeometry(130, 120, 28, 45);
    digit.setPixmap(pictures[0]);
    window.show();

    QTimer minute;
    minute.setTimerType(Qt::PreciseTimer);
    minute.setSingleShot(true);
    int shown = 0;
    const auto armForNextMinute = [&minute] {
        const QTime now = QTime::currentTime();
        minute.start(60000 - (now.second() * 1000 + now.msec()) + 5);
    };
    QObject::connect(&minute, &QTimer::timeout, [&] {
        shown = 1 - shown;
        digit.setPixmap(pictures[shown]);
        armForNextMinute();
    });
    armForNextMinute();
    return app.exec();
}
