// A formula shown in problem text ("formula"): one equation, written in the
// equation text language, whose "~" references are replaced by the current
// values each time it is shown. Without input boxes it is a display label;
// with "@INPUT{name}" boxes it is a read-only equation editor in which the
// boxes hold the editors of the named answers (TQMXFormulaEditor), each
// standing on the formula's baseline. The formula itself is not graded.
#pragma once

#include "problem/QMXNamedObject.h"

class TKXEqEditor;
class TKXEqDocument;

class TQMXFormula : public TQMXNamedObject
{
    Q_OBJECT
public:
    explicit TQMXFormula(TQMXObjectHolder *holder);

    QString Expr;              // child "expr": the equation text with "~" references
    bool DoFunc = true;        // "dofunc": function names are read as functions
    bool CommaNumbers = false; // "commanumbers": a comma inside a number groups thousands

    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    // Names a command of its equation that the equation markup lacks.
    void CheckReferences() override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    // The empty name: Expr.
    TQMXValue GetPropValue(const QString &propName) override;
    bool IsDisplayObject() const override { return true; }

    // The editor of an "@INPUT" box: the control the problem makes for the
    // named object in the formula's view, when that is an equation editor.
    // Any other control is given up at once; the box then stays empty.
    TKXEqEditor *CreateEmbeddedEditor(TKXEqEditor *editor, const QString &name);

private:
    // Expr with its references expanded (a symbolic variable as its
    // equation); raises on failure.
    QString ExpandedText();
    void ApplySettings(TKXEqDocument &doc) const;
    void PrepareEmbedded(QWidget *view, TKXEqEditor &editor);

    // The failure last named in the problem log, so a relayout does not
    // repeat it.
    QString m_loggedFailure;
};
