#pragma once

#include <QString>
#include <QtGlobal>

// The checks and conversions of the preferences' text fields, kept apart from the widgets.
namespace PrefsFields {

// A text that reads as a number as a whole: blanks around it allowed, nothing else.
bool isNumber(const QString& text, double* value = nullptr);

// The hour check on leaving an hour field.
struct HourCheck {
    QString text; // what the field shows afterwards
    bool selectPM = false; // a 24-hour hour of the afternoon: PM is to be selected
    bool invalid = false; // above 24: the user is told and the field goes back to lastGood
};
// Empty, not a whole number or below 1 gives "7"; 13..24 gives the 12-hour hour with PM;
// above 24 is refused and gives lastGood.
HourCheck checkHour(const QString& text, const QString& lastGood);
// Empty, not a whole number or below 0 gives "00"; one digit gets a "0" in front. No upper bound.
QString checkMinute(const QString& text);

// The leading number of a text written back as text ("7x" -> "7", "abc" -> "0").
QString leadingNumberText(const QString& text);
// Snooze delay on leaving its field: outside 1..99 becomes "1".
QString normaliseSnoozeDelay(const QString& text);
// Sleep-music minutes on leaving their field: outside 0..120 becomes "2".
QString normaliseSleepMinutes(const QString& text);
// A text converted to a 16-bit setting: its leading number rounded halves to even, clamped to
// the 16-bit range; a text with no number gives 0.
qint16 toInt16(const QString& text);
// Cut or padded with blanks to width characters.
QString fixedText(const QString& text, int width);
// v when it lies in lo..hi, else fallback.
int clampIndex(qint64 v, int lo, int hi, int fallback);
// The tab Ctrl+Tab goes to: the next one, and 0 after the fifth (the test-mode tab is never
// reached this way).
int nextTab(int current);

// A preset file's name as the sound list shows it: cut before its first "." (after the first
// character), then what follows "SND-", trimmed.
QString TrimPreset(QString val);
// A long text shortened in its middle: the first and the last n / 2 - 2 characters around
// " (...) ", once the text has n characters or more.
QString ShortenMiddle(const QString& text, int n);

// A chooser filter written as description, NUL, pattern, NUL pairs, as the Qt file dialog takes
// it: "description (pattern)" entries joined by ";;" (a description that already ends with its
// pattern in brackets is kept). A "*.exe" pattern means programs: it becomes "*" with
// executablesOnly set, since programs here carry no suffix.
struct ChooserFilter {
    QString filter;
    bool executablesOnly = false;
};
ChooserFilter chooserFilter(const QString& pairs);

// The slider position (0 silent .. kSliderSpan loudest) of a volume 0..65535, and back.
constexpr int kSliderMin = 80;
constexpr int kSliderMax = 1850;
constexpr int kSliderSpan = kSliderMax - kSliderMin;
int sliderPosition(qint64 volume);
qint32 sliderVolume(int position);

}
