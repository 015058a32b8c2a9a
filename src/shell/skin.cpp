#include "shell/skin.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

static void initSkinResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(skin);
        return true;
    }();
    (void)done;
}

namespace Skin {

QPixmap picture(const QString& name)
{
    initSkinResources();
    static QHash<QString, QPixmap> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QSvgRenderer renderer(QStringLiteral(":/skin/") + name + QStringLiteral(".svg"));
    QPixmap pixmap;
    if (renderer.isValid()) {
        pixmap = QPixmap(renderer.defaultSize());
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    cache.insert(name, pixmap);
    return pixmap;
}

static QString digitName(const char* family, int n)
{
    return QLatin1String(family) + (n >= 0 && n <= 9 ? QString::number(n) : QStringLiteral("blank"));
}

QString ledDigit(int n) { return digitName("led_", n); }
QString countdownMinuteDigit(int n) { return digitName("cled_", n); }
QString countdownSecondDigit(int n) { return digitName("csled_", n); }

QString bigButton(int i, const QString& state)
{
    return QStringLiteral("but") + QString::number(i) + QLatin1Char('_') + state;
}

QString smallButton(int i, const QString& state)
{
    return QStringLiteral("cer") + QString::number(i) + QLatin1Char('_') + state;
}

}
