#pragma once

class QInputDialog;
class QWidget;

// The box that asks for the countdown's minutes: its prompt wrapped to a box sized to it, not
// laid out on one line as wide as the prompt's longest sentence. It waits for its answer
// without holding anything up and is gone once closed.
QInputDialog* makeCountdownBox(QWidget* parent = nullptr);
