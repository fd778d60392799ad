#include "platform/hosted/HostedControl.h"

#include <QWidget>

namespace hosted {

HostedControl *asHosted(QWidget *w)
{
    return w ? dynamic_cast<HostedControl *>(w) : nullptr;
}

bool queryDescent(QWidget *w, int &descent)
{
    descent = 0;
    HostedControl *h = asHosted(w);
    if (!h)
        return false;
    int d = 0;
    if (!h->baselineDescent(d))
        return false;
    descent = d;
    return true;
}

bool canPrintSelf(QWidget *w)
{
    HostedControl *h = asHosted(w);
    return h && h->canPrintSelf();
}

bool printSelf(QWidget *w, const PrintSelfParams &params)
{
    HostedControl *h = asHosted(w);
    if (!h || !h->canPrintSelf())
        return false;
    h->printSelf(params);
    return true;
}

std::intptr_t send(QWidget *w, int message, std::intptr_t, void *lParam)
{
    HostedControl *h = asHosted(w);
    switch (message) {
    case QM_GETBASELINE: {
        auto *out = static_cast<std::int32_t *>(lParam);
        if (out)
            *out = 0;
        int d = 0;
        if (!h || !h->baselineDescent(d))
            return 0;
        if (out)
            *out = d;
        return 1;
    }
    case QM_CANPRINTSELF:
        return h && h->canPrintSelf() ? 1 : 0;
    case QM_PRINTSELF:
        if (h && lParam)
            h->printSelf(*static_cast<const PrintSelfParams *>(lParam));
        return 0;
    default:
        return 0;
    }
}

} // namespace hosted
