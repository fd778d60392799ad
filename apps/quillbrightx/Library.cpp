// The in-process server library: the whole core is linked in; this unit
// carries what only the shared library exports.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT const char *QbxLibraryVersion()
{
    return "0.1.0";
}
