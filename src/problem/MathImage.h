// The "mathimage" object of problem text: an expression in the math server's
// syntax with display options. When its control is prepared it asks the
// server for text (shown as an equation) or for a picture (shown as is,
// white transparent), and shows an error text when neither comes.
//
// It is a named object of the tag "mathimage". The problem services it needs
// (reference expansion, equation-text conversion, the log) come through
// TMathImageHost; the object's problem stands behind it when the object is
// placed in problem text, and tests give their own.
#pragma once

#include "equation/MathImageControl.h"
#include "problem/QMXNamedObject.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

class TMathClient;

// What a math image needs from the problem it belongs to.
class TMathImageHost
{
public:
    virtual ~TMathImageHost() = default;
    // The math server's address given by the player, or empty.
    virtual QString MathServerURL() const = 0;
    virtual QObject *HostControl() const { return nullptr; }
    // Source prefix and ": " (when the prefix is set), then the source id.
    virtual QString GetSourceTag() const = 0;
    // Object references of expr expanded for the server: every referenced
    // value in parentheses, math variables as their raw server text.
    virtual QString ExpandReferencesForServer(const QString &expr) = 0;
    // Server text turned into equation text; throws when it cannot be.
    virtual QString ExprToDisplayText(const QString &serverText) = 0;
    virtual void AddLogLine(const QString &line) = 0;
    virtual bool EditMode() const { return false; }
    virtual QColor EditOutputColor() const { return QColor(Qt::white); }
};

class TQMXProblem;

// The problem as a math image sees it.
class TProblemMathImageHost : public TMathImageHost
{
public:
    explicit TProblemMathImageHost(TQMXProblem *problem) : m_problem(problem) {}
    QString MathServerURL() const override;
    QObject *HostControl() const override;
    QString GetSourceTag() const override;
    // Object references are expanded once the problem's reference
    // expansion exists; until then the text goes as it stands.
    QString ExpandReferencesForServer(const QString &expr) override;
    QString ExprToDisplayText(const QString &serverText) override;
    void AddLogLine(const QString &line) override;
    bool EditMode() const override;
    QColor EditOutputColor() const override;

private:
    TQMXProblem *m_problem;
};

class TQMXMathImage : public TQMXNamedObject
{
    Q_OBJECT
public:
    explicit TQMXMathImage(TQMXObjectHolder *holder = nullptr);

    QString Expr;
    bool Evaluate = false;
    bool Plot = false;
    int PlotWidth = 0;
    int PlotHeight = 0;
    int Offset = 0;
    bool ForceImage = false;

    // The attributes of every named object, then the object's own.
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    // The object's own attributes.
    void ReadAttributes(const QMap<QString, QString> &attrs);
    QList<QPair<QString, QString>> WriteAttributes() const;

    // The unnamed property is the expression text.
    TQMXValue GetPropValue(const QString &name) override;
    bool IsDisplayObject() const override { return true; }

    // Placed in problem text: the problem is the host.
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;

    using TQMXNamedObject::CreateControl;
    using TQMXNamedObject::PrepareControl;
    std::unique_ptr<TMathImageControl> CreateControl(const TMathImageHost &host) const;
    // Fills a math image control from the server; other widgets are left
    // alone.
    void PrepareControl(QWidget *control, TMathImageHost &host) const;

    // The client a preparation uses, filled from the problem and the object.
    void FillClient(TMathClient &client, const TMathImageHost &host) const;
};
