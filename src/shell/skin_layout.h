#pragma once

#include <QHash>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

// Where the controls of the clock face lie. The face is laid out in pixels at 96 DPI
// (15 twips per pixel); a control is placed by its position in twips, which comes out in other
// pixels on another resolution, and the rescaling brings the listed controls back.
namespace SkinLayout {

constexpr int kWindowWidthTwips = 5880;
constexpr int kWindowHeightTwips = 5970;
constexpr int kReferenceLeftTwips = 5505; // 367 px: pictures moved here are off the face
constexpr int kParkingLeftTwips = 8910; // 594 px: parked hover and pressed pictures
constexpr int kReferenceLeft = 367;
constexpr int kParkingLeft = 594;
constexpr int kBannerDesignLeft = 73;
constexpr QSize kWindowSize { 392, 398 };
constexpr QSize kFaceSize { 371, 371 };
constexpr QPoint kFacePos { -1, -1 };

struct Control {
    QString name; // "SkinBut2", "Hdig0", "MainPMsign", ...
    QPoint design; // left, top in pixels at 96 DPI (relative to the face unless onWindow)
    QSize size;
    bool rescaled; // brought back by the rescaling; otherwise it keeps its twips
    bool onWindow = false;
};

// Every placed control of the face, in the order the rescaling treats them.
const QList<Control>& controls();
const Control* control(const QString& name);

// The result of the rescaling at a screen of the given twips per pixel (15 at 96 DPI).
struct Placement {
    double ScaleFactor = 1;
    double OrigMainPMLeft = 0; // the scaled left of the lit PM sign
    int bannerHomeLeft = 0; // the scaled left of the alarm-off banner, rounded
    double fontScale = 1; // point sizes of the wake-up labels and the scroller
    QHash<QString, QPointF> positions; // pixels
};

// f = 367 / the reference left in pixels. A reference left of zero or less gives
// ScaleFactor 0 and *ok false (the caller reports it).
Placement placeControls(double twipsPerPixel, bool* ok = nullptr);

// The window region: a circle whose box runs from left 5, top c + 4 to right 372, bottom
// c + 371 (exclusive), c the caption height.
QRect ellipseBox(int captionHeight);

// (screen − window) / 2 for each axis, in whole twips, the remainder dropped.
QPoint centredTopLeftTwips(QSize screenTwips, QSize windowTwips);

}
