#include "display/DisplayKinds.h"

#include "display/QMXDetourLink.h"
#include "display/QMXPopupStep.h"
#include "problem/QMXObjectKinds.h"

void InitDisplayKinds()
{
    RegisterObjectKind<TQMXPopupStep>(TQMXObjectKind::PopupStep);
    RegisterObjectKind<TQMXDetourLink>(TQMXObjectKind::DetourLink);
    RegisterDisplayFormats();
}
