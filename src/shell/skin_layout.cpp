/*
 * Keeps one fixed table of the face's controls and turns it into pixel positions for a given
 * screen density. placeControls derives a single factor from the reference left, walks the table
 * once and fills a Placement, while control looks up one entry of the same table by name. The
 * table is built once and then only read, so calls may come in any order.
 */
#include "shell/skin_layout.h"

#include <cmath>

namespace SkinLayout {

// The lambda runs on the first call only and the list is constant from then on, which is why
// control can hand out pointers into it.
const QList<Control>& controls()
{
    static const QList<Control> list = [] {
        QList<Control> c;
        auto add = [&c](const char* name, int l, int t, int w, int h, bool rescaled, bool onWindow = false) {
            c.append(Control { QLatin1String(name), QPoint(l, t), QSize(w, h), rescaled, onWindow });
        };
        // Big buttons and their tips
        add("SkinBut0", 108, 61, 53, 53, true);
        add("SkinBut1", 758, 89, 3, 3, true);
        add("SkinBut2", 240, 136, 76, 75, true);
        add("SkinBut3", 90, 239, 55, 57, true);
        add("SkinBut4", 148, 245, 76, 76, true);
        add("SkinBut5", 228, 243, 52, 52, true);
        add("Tips0", 147, 100, 135, 43, true);
        add("Tips1", 381, 116, 71, 17, true);
        add("Tips2", 95, 198, 176, 17, true);
        add("Tips3", 128, 282, 32, 20, true);
        add("Tips4", 202, 300, 47, 19, true);
        add("Tips5", 266, 280, 61, 19, true);
        // Small buttons on the bezel and their tips
        add("SkinCerBut0", 176, 9, 20, 20, true);
        add("SkinCerBut1", 254, 27, 29, 29, true);
        add("SkinCerBut2", 314, 88, 29, 28, true);
        add("SkinCerBut3", 8, 174, 20, 20, true, true);
        add("TipsCer0", 193, 17, 31, 18, true);
        add("TipsCer1", 261, 51, 48, 18, true);
        add("TipsCer2", 323, 111, 27, 18, true);
        add("TipsCer3", 29, 143, 176, 31, true);
        // Message line, LED areas, banner, digits, wake-up time, PM signs
        add("ScrollWin", 66, 218, 239, 18, true);
        add("SkinTheures", 64, 143, 56, 45, true);
        add("SkinTminutes", 131, 143, 56, 45, true);
        add("MasqueCloche", 266, 190, 147, 12, true);
        add("Mdig0", 131, 144, 28, 45, true);
        add("Mdig1", 160, 144, 28, 45, true);
        add("Hdig0", 63, 144, 28, 45, true);
        add("Hdig1", 92, 144, 28, 45, true);
        add("CMdig0", 172, 72, 20, 33, true);
        add("CMdig1", 193, 72, 20, 33, true);
        add("CSdig0", 221, 72, 12, 21, true);
        add("CSdig1", 234, 72, 12, 21, true);
        add("Heures", 159, 188, 20, 16, true);
        add("Minutes", 182, 188, 19, 15, true);
        add("PMPlaceHolder", 189, 165, 30, 20, true);
        add("Colon", 178, 187, 4, 15, true);
        add("MainPMsign", 193, 145, 28, 19, true);
        // Not rescaled: they keep their twips
        add("SmallAMPMSign1", 203, 192, 18, 10, false);
        add("SmallAMPMSign0", 202, 191, 19, 10, false);
        return c;
    }();
    return list;
}

// Names are compared case-sensitively in table order; an unknown one gives nullptr, so callers
// must test the result.
const Control* control(const QString& name)
{
    for (const Control& c : controls())
        if (c.name == name)
            return &c;
    return nullptr;
}

Placement placeControls(double twipsPerPixel, bool* ok)
{
    Placement p;
    // A zero, negative or NaN argument fails this comparison and becomes 0, so nothing is divided
    // by it and the early return below leaves positions empty.
    const double referenceLeft = twipsPerPixel > 0 ? kReferenceLeftTwips / twipsPerPixel : 0;
    if (ok)
        *ok = referenceLeft > 0;
    if (referenceLeft <= 0) {
        p.ScaleFactor = 0;
        return p;
    }
    // At 12 twips per pixel the reference left is 5505 / 12 = 458.75, so f = 367 / 458.75 = 0.8.
    const double f = kReferenceLeft / referenceLeft;
    p.ScaleFactor = f;
    p.fontScale = f;
    for (const Control& c : controls()) {
        // Where the control comes out on this screen before the rescaling.
        const QPointF atScreen = QPointF(c.design) * 15.0 / twipsPerPixel;
        // At 12 twips per pixel SkinBut2's left of 240 becomes 300 and f brings it back to 240,
        // while SmallAMPMSign1's 203 stays at 253.75.
        QPointF placed = c.rescaled ? atScreen * f : atScreen;
        if (c.name == QLatin1String("MasqueCloche")) {
            // Replaces the left taken from the table; the top still comes from it. With f = 0.8
            // the left is 58.4 and bannerHomeLeft 58.
            placed.setX(kBannerDesignLeft * f);
            p.bannerHomeLeft = static_cast<int>(std::nearbyint(placed.x())); // halves to even
        }
        if (c.name == QLatin1String("MainPMsign"))
            p.OrigMainPMLeft = placed.x();
        p.positions.insert(c.name, placed);
    }
    return p;
}

QRect ellipseBox(int captionHeight)
{
    return QRect(5, captionHeight + 4, 367, 367);
}

QPoint centredTopLeftTwips(QSize screenTwips, QSize windowTwips)
{
    // A window larger than the screen gives a negative corner: (5000 - 5880) / 2 = -440.
    return QPoint(
        (screenTwips.width() - windowTwips.width()) / 2, (screenTwips.height() - windowTwips.height()) / 2);
}

}
