// The answer box of the XY point answer (see QMXPointAnswerBox.h): it shows
// the point's coordinates, "(x,y)".
#pragma once

#include "graph/KXGraphBlob.h"
#include "graphing/points/QMXPointAnswerBox.h"

#include <QPointer>
#include <optional>

class TQMXXYCursor;

class TQMXXYEdit : public TQMXPointAnswerBox
{
    Q_OBJECT
public:
    TQMXXYEdit(TQMXXYCursor *owner, const QString &propPath);

    TQMXXYCursor *Owner() const { return m_owner.data(); }

    // "(" x "," y ")" with the owner's number format; "?" for a coordinate
    // that is none.
    void ShowPoint(std::optional<double> x, std::optional<double> y);
    // "(" x "," y ")" of texts with the problem's references expanded.
    void ShowCustomAnswer(const QString &xText, const QString &yText);
    // The marker's move handler: keeps the point as the response while the
    // problem accepts input and always shows it; never changes it.
    void MarkerMoved(TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state);

protected:
    void BoxResized() override;

private:
    QPointer<TQMXXYCursor> m_owner;
};
