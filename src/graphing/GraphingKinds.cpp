#include "graphing/GraphingKinds.h"

#include "graphing/xy/FormDataGrapher.h"
#include "graphing/xy/FormInteractions.h"

#include "graphing/charts/QMXBarChart.h"
#include "graphing/numberline/QMXNumberLine.h"
#include "graphing/points/QMXNumberLineCursor.h"
#include "graphing/charts/QMXPieChart.h"
#include "graphing/grapher/QMXSDGrapher.h"
#include "graphing/points/QMXXYCursor.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/tools/DrawnShapeKinds.h"
#include "problem/QMXObjectKinds.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcShapeFolders, "qb.graphing.shapes")

namespace {
QStringList &startupErrors()
{
    static QStringList errors;
    return errors;
}
} // namespace

QStringList RegisterShapeFolders(std::span<const TShapeFolder> folders)
{
    QStringList errors;
    DrawnShapes::TakeRefusals(); // only this start-up's
    for (const TShapeFolder &folder : folders) {
        {
            DrawnShapes::ScopedFolder scope(folder.name);
            folder.registerRows();
        }
        for (const QString &refusal : DrawnShapes::TakeRefusals())
            errors << QStringLiteral("shape folder \"%1\": %2").arg(QLatin1String(folder.name), refusal);
    }
    for (int kind = 0; kind < DrawnShapes::kBuiltInKinds; ++kind)
        if (!DrawnShapes::OfObjectKind(kind))
            errors << QStringLiteral("no shape folder registered the built-in shape of place %1").arg(kind);
    return errors;
}

const QStringList &ShapeFolderErrors() { return startupErrors(); }

void InitGraphingKinds()
{
    // The drawn shapes first: the kinds below make drawn objects and tools
    // through their rows. A refused row leaves its shape out (and a problem
    // that uses it warns of an unknown word), so each is logged as an error
    // naming its folder.
    startupErrors() = RegisterShapeFolders();
    for (const QString &error : startupErrors())
        qCCritical(lcShapeFolders).noquote() << error;
    RegisterObjectKind<TQMXSDGrapher>(TQMXObjectKind::SDGrapher);
    TQMXSDGrapher::RegisterGraphReferences();
    RegisterObjectKind<TQMXXYGraph>(TQMXObjectKind::XYGraph);
    RegisterObjectKind<TQMXXYCursor>(TQMXObjectKind::XYCursor);
    RegisterObjectKind<TQMXNumberLine>(TQMXObjectKind::NumberLine);
    RegisterObjectKind<TQMXNumberLineCursor>(TQMXObjectKind::NLCursor);
    RegisterObjectKind<TQMXPieChart>(TQMXObjectKind::PieChart);
    RegisterObjectKind<TQMXBarChart>(TQMXObjectKind::BarChart);
    RegisterGraphingFormats();
    TfrmInteractions::RegisterToolWindow();
    TfrmDataGrapher::RegisterToolWindow();
}
