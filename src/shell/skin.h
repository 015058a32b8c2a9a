#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the main window, drawn by scripts/make-skin.py and compiled in as resources.
namespace Skin {

// The picture of that name (without ".svg") at its own size; a null pixmap when unknown.
QPixmap picture(const QString& name);

// Names of the picture families.
QString ledDigit(int n); // 0..9, 10 the blank digit: 26 x 43
QString countdownMinuteDigit(int n); // 20 x 33
QString countdownSecondDigit(int n); // 12 x 21
QString bigButton(int i, const QString& state); // state "normal", "hover" or "down"
QString smallButton(int i, const QString& state);

}
