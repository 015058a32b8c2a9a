#pragma once

#include <QString>
#include <QStringList>

// What the news page machinery shares between fetching, link extraction, link memory and the
// page builder: the page fetched last and the working lists, in list-box order.
struct NewsContext {
    QString PageBuffer; // text of the page fetched last
    QString editaddress; // its address after redirects: the base of its relative links
    bool PageReady = false;
    bool FramesetFound = false;
    bool FrameBusting = false;
    bool Nouv = false; // set while a first visit's link memory is written

    QStringList Liste2; // links of the current page (and of its frames)
    QStringList Frames; // frame addresses of a frameset page
    QStringList ListeComp; // lines the comparison uses
    QStringList ListeDef; // links to show
    QStringList ListeNouv; // links new on this visit
    QStringList ListeSaved; // lines being written to the memory
};
