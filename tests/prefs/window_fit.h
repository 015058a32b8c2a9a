#pragma once

// What a person sees of a window: whether every text of it shows whole, and a picture of it as it
// stands on the screen. Header only: the preferences' tests and the tests of every other window
// use it.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

namespace WindowFit {

// The text as it shows: without the & of an access key.
inline QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QChar(u'\x1'));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(u'\x1'), QLatin1Char('&'));
    return text;
}

// The part of a window that shows: the window's shape, or all of it.
inline QRegion windowShape(const QWidget* window)
{
    if (const QWindow* native = window->windowHandle(); native && !native->mask().isEmpty())
        return native->mask();
    if (!window->mask().isEmpty())
        return window->mask();
    return QRegion(window->rect());
}

// The part of a control that shows, in its own coordinates: its box, cut by the box of every
// control it lies in and by the window's shape.
inline QRegion shownPart(const QWidget* w)
{
    const QWidget* window = w->window();
    QRect r = w->rect();
    for (const QWidget* p = w; p != window; p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return (windowShape(window) & r).translated(-w->mapTo(window, QPoint(0, 0)));
}

// The box a label's text takes, in the label's coordinates; empty when it has no text.
inline QRect labelTextBox(const QLabel* label)
{
    if (label->text().isEmpty())
        return {};
    const QRect contents = label->contentsRect().adjusted(
        label->margin(), label->margin(), -label->margin(), -label->margin());
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(label->text());
        if (label->wordWrap())
            doc.setTextWidth(contents.width());
        const QSize need(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(), need, contents);
    }
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QFontMetrics fm = label->fontMetrics();
    const QString text = label->text();
    const QRect lines = fm.boundingRect(contents, flags, text);
    // Only as far as its letters reach: the room a line keeps for accents and descenders its
    // text does not have, and the blank beside the first and last letter of a single line, may be
    // cut without cutting anything.
    const QRect ink = fm.tightBoundingRect(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    const bool oneLine = !label->wordWrap() && !text.contains(QLatin1Char('\n'));
    const int left = oneLine ? std::max(0, ink.left()) : 0;
    const int right = oneLine ? std::max(0, fm.horizontalAdvance(text) - ink.right() - 1) : 0;
    return lines.adjusted(
        left, std::max(0, fm.ascent() + ink.top()), -right, -std::max(0, fm.descent() - ink.bottom() - 1));
}

// The box the text of a button takes, in its coordinates.
inline QRect buttonTextBox(const QAbstractButton* b)
{
    const QString text = shownText(b->text());
    const QFontMetrics fm = b->fontMetrics();
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    const QSize need = fm.size(0, text); // its lines, one above the other
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        const QRect contents = b->style()->subElementRect(
            qobject_cast<const QCheckBox*>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
            &opt, b);
        return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter, need, contents);
    }
    // A push button draws its text in the middle, or where its style sheet says: it needs its
    // whole hint.
    const QSize hint = b->sizeHint();
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, hint.expandedTo(need), b->rect());
}

// One line per text of the window that does not show whole: cut off by its own box, by a box it
// lies in, or by the window's shape. Texts of controls hidden from the window are left alone.
inline QStringList textsCutOff(QWidget* window)
{
    QStringList cut;
    const auto report = [&](const QWidget* w, const QString& text, const QRect& need, const QRegion& shown) {
        if (need.isEmpty() || QRegion(need).subtracted(shown).isEmpty())
            return;
        cut << QStringLiteral("%1 \"%2\" needs %3,%4 %5x%6 of %7, shows %8,%9 %10x%11")
                   .arg(QString::fromLatin1(w->metaObject()->className()), text)
                   .arg(need.x())
                   .arg(need.y())
                   .arg(need.width())
                   .arg(need.height())
                   .arg(w->objectName().isEmpty() ? w->accessibleName() : w->objectName())
                   .arg(shown.boundingRect().x())
                   .arg(shown.boundingRect().y())
                   .arg(shown.boundingRect().width())
                   .arg(shown.boundingRect().height());
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (w->window() != window || !w->isVisibleTo(window) || w->size().isEmpty())
            continue;
        const QRegion shown = shownPart(w);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty())
                report(w, label->text(), labelTextBox(label), shown);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty())
                report(w, shownText(button->text()), buttonTextBox(button), shown);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (!box->title().isEmpty()) {
                QStyleOptionGroupBox opt;
                opt.initFrom(box);
                opt.text = box->title();
                opt.lineWidth = 1;
                opt.midLineWidth = 0;
                opt.textAlignment = box->alignment();
                opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
                const QRect label
                    = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
                const QSize need(box->fontMetrics().horizontalAdvance(shownText(box->title())), 1);
                report(w, box->title(), QRect(label.topLeft(), need.expandedTo(QSize(0, label.height()))),
                    shown & label);
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                const QSize need(tabs->fontMetrics().horizontalAdvance(shownText(tabs->tabText(i))) + 4,
                    tabs->fontMetrics().height());
                report(w, tabs->tabText(i), QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, need, tab),
                    shown & tab);
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
            if (!combo->currentText().isEmpty()) {
                QStyleOptionComboBox opt;
                opt.initFrom(combo);
                opt.currentText = combo->currentText();
                opt.editable = false;
                const QRect field = combo->style()->subControlRect(
                    QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
                const QSize need(combo->fontMetrics().horizontalAdvance(combo->currentText()), 1);
                report(w, combo->currentText(),
                    QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter, need, field),
                    shown & field);
            }
        }
    }
    return cut;
}

// The window as a person sees it, with its shape, and the windows that stand over it (a tip)
// where they stand; saved as <folder>/<name>.png. Returns the file's path.
inline QString saveScreenshot(
    QWidget* window, const QString& folder, const QString& name, const QList<QWidget*>& over = {})
{
    QCoreApplication::processEvents();
    QRect area(window->pos(), window->size());
    for (const QWidget* w : over)
        area |= QRect(w->pos(), w->size());
    const qreal ratio = window->devicePixelRatioF();
    QImage image((area.size() * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const QPoint at = window->pos() - area.topLeft();
        painter.setClipRegion(windowShape(window).translated(at));
        painter.drawPixmap(at, window->grab());
        painter.setClipping(false);
        for (QWidget* w : over)
            painter.drawPixmap(w->pos() - area.topLeft(), w->grab());
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    image.save(path);
    return path;
}

}
