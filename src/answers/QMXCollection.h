// A collection ("collection") stands in problem text for one of several
// display objects and shows whichever of them its enumeration variable
// (the item counted from 1) or the first true condition picks; the default
// object when the choice gives nothing. References to the collection's
// properties are answered by the chosen object. It is not graded.
#pragma once

#include "problem/QMXNamedObject.h"

#include <memory>
#include <vector>

class TQMXExpression;

class TQMXCollectionItem
{
public:
    explicit TQMXCollectionItem(TQMXProblem *problem);
    ~TQMXCollectionItem();
    QString ObjectName;                        // "name"
    std::unique_ptr<TQMXExpression> Condition; // "cond": no reference expansion, blank is 0
};

class TQMXCollection : public TQMXNamedObject
{
    Q_OBJECT
public:
    explicit TQMXCollection(TQMXObjectHolder *holder);
    ~TQMXCollection() override;

    QString DefaultObject;    // "defobj"
    QString EnumVariable;     // "enumvar"
    bool Conditional = false; // "conditional": the first true condition picks
    std::vector<std::unique_ptr<TQMXCollectionItem>> Items;

    TQMXCollectionItem *AddItem(const QString &objectName, const QString &condition);

    // The chosen object, or none with the reason in `error`. A condition
    // that cannot be evaluated raises.
    TQMXNamedObject *Choose(QString &error);

    void SetProblem(TQMXProblem *problem) override;
    void Clear() override;
    void ReadXml(const xml::XmlElement &element) override;
    void CheckReferences() override;
    void WriteXml(xml::XmlElement &element) override;
    int PlaceControlItem(QWidget *view, QWidget *control) override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    // The chosen object's value for the same path; unset when none is chosen.
    TQMXValue GetPropValue(const QString &propName) override;
    QString GetPropText(const QString &propName) override;

private:
    TQMXNamedObject *Checked(TQMXNamedObject *object, const QString &name, bool isDefault, QString &error) const;

    bool m_choosing = false;
};
