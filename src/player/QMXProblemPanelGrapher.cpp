// The panel's grapher learning aide: the stand-alone grapher opened beside
// the problem as a window of its own. The panel keeps at most one; the
// window frees itself when the student closes it, and the next click opens
// a new, empty one.
#include "player/QMXProblemPanel.h"

#include "graphing/grapher/FormSAGrapher.h"

#include <QGuiApplication>
#include <QScreen>

void TQMXProblemPanel::OpenStandAloneGrapher()
{
    if (TfrmSAGrapher *open = m_saGrapher) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    auto *g = new TfrmSAGrapher(this);
    g->setWindowFlags(Qt::Window);
    QPointer<TQMXProblemPanel> self(this);
    g->OnHelp = [self](TfrmSAGrapher *) {
        if (self)
            self->GraphHelp();
    };
    if (GraphEmailHook)
        if (auto upload = GraphEmailHook())
            g->OnEmail = [upload](TfrmSAGrapher *sender, const QImage &picture) { upload(sender, picture); };
    // Centred on the screen the panel is on.
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        g->move(screen->availableGeometry().center() - QPoint(g->width() / 2, g->height() / 2));
    m_saGrapher = g;
    g->show();
}
