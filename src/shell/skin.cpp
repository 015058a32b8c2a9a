/*
 * Draws named SVG pictures from the compiled-in resources into pixmaps and keeps each one by name,
 * so a later request returns the stored pixmap without rendering again. The small naming functions
 * build the names that picture() turns into resource paths. Names and pictures meet only through
 * these strings.
 */
#include "shell/skin.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// Stands outside any namespace because Q_INIT_RESOURCE does not work inside one.
static void initSkinResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(skin);
        return true;
    }();
    (void)done;
}

namespace {

// Rendered pictures, kept until the application object goes (pixmaps must not outlive it).
QHash<QString, QPixmap>& cache()
{
    static QHash<QString, QPixmap>* pictures = [] {
        auto* made = new QHash<QString, QPixmap>;
        // The hash itself is never deleted; only its pixmaps are released.
        qAddPostRoutine([] { cache().clear(); });
        return made;
    }();
    return *pictures;
}

}

namespace Skin {

QPixmap picture(const QString& name)
{
    initSkinResources();
    const auto found = cache().constFind(name);
    if (found != cache().constEnd())
        return *found;
    QSvgRenderer renderer(QStringLiteral(":/skin/") + name + QStringLiteral(".svg"));
    QPixmap pixmap;
    if (renderer.isValid()) {
        // Drawn at the screen's pixel density, so the face stays sharp on scaled screens.
        const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        // The pixmap is sized in device pixels: a 26 x 43 digit at ratio 2 becomes 52 x 86, while
        // the painter below still works in 26 x 43.
        pixmap = QPixmap(renderer.defaultSize() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(renderer.defaultSize())));
    }
    // A null pixmap is stored too, so an unknown name is tried only once.
    cache().insert(name, pixmap);
    return pixmap;
}

static QString digitName(const char* family, int n)
{
    // With "led_", 7 gives "led_7", while 10 or -1 gives "led_blank".
    return QLatin1String(family) + (n >= 0 && n <= 9 ? QString::number(n) : QStringLiteral("blank"));
}

QString ledDigit(int n)
{
    return digitName("led_", n);
}
QString countdownMinuteDigit(int n)
{
    return digitName("cled_", n);
}
QString countdownSecondDigit(int n)
{
    return digitName("csled_", n);
}

QString bigButton(int i, const QString& state)
{
    return QStringLiteral("but") + QString::number(i) + QLatin1Char('_') + state;
}

QString smallButton(int i, const QString& state)
{
    return QStringLiteral("cer") + QString::number(i) + QLatin1Char('_') + state;
}

}
