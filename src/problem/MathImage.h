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

#include "platform/hosted/HostedControl.h"
#include "problem/QMXNamedObject.h"
#include "utils/KXNumberStyle.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>

class TMathClient;
class TKXEqDocument;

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

enum class TControlAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The control of a math image: an equation label that can show a picture
// instead of its text. Not opaque: the parent shows through where it does
// not paint. It takes no input.
class TMathImageControl : public QWidget, public hosted::HostedControl
{
    Q_OBJECT
public:
    explicit TMathImageControl(QWidget *parent = nullptr);
    ~TMathImageControl() override;

    // Number settings the equation takes from the problem.
    TKXNumberStyle Numbers;
    int Currency = 0;
    // The text is drawn as an equation; unreadable text shows as it stands.
    bool baselineDescent(int &descent) const override { return GetBaseline(descent); }

    // Null frees the picture; otherwise the control keeps its own copy and
    // takes the picture's size.
    void SetImage(const QImage *image);
    const QImage &Image() const { return m_image; }
    bool HasImage() const { return !m_image.isNull(); }

    int Offset = 0;
    bool Transparent = true;
    QColor Color = Qt::white;
    TControlAlign Align = TControlAlign::alNone;
    int MinWidth = 0;
    int MinHeight = 0;

    // The label's text and whether its equation interprets function names.
    QString Text() const { return m_text; }
    void SetText(const QString &text);
    bool InterpretFunctions = false;

    // The size the control takes by itself; false when it keeps its size.
    bool CanAutoSize(int &newWidth, int &newHeight) const;
    // Baseline answer for the text that hosts the control: with a picture
    // the descent is -Offset (a positive offset raises the picture above the
    // baseline; 0 puts its bottom edge on it).
    bool GetBaseline(int &descent) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void AutoSize();
    // The equation of the text at the control's font; null when the text
    // cannot be read as equation text.
    TKXEqDocument *Equation() const;

    QImage m_image;
    QString m_text;
    mutable std::unique_ptr<TKXEqDocument> m_doc;
    mutable bool m_docFailed = false;
    mutable QString m_docKey;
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
