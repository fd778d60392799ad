// A named list of values built from a list of expressions ("array"). Each
// expression gives one value or a whole list, and lists are spliced in, so
// "~cf0", "[~cf1, ~cf2, ~cf3]" and "~salvage" make one five-item list.
// Numeric items can be formatted by a number mask, so an amount prints the
// same way in every place that shows it. Problem text shows the whole list,
// its "length" or one item counted from 1 ("A1.2", "~A1.2", "~A1.~k")
// through an equation label.
#pragma once

#include "platform/variant/Variant.h"
#include "problem/QMXNamedObject.h"

#include <memory>
#include <vector>

class TQMXExpression;

class TQMXArray : public TQMXNamedObject
{
    Q_OBJECT
public:
    explicit TQMXArray(TQMXObjectHolder *holder);
    ~TQMXArray() override;

    // "format": a number mask applied to numeric items; empty for none.
    QString Format;

    int GetElementCount() const { return int(m_elements.size()); }
    TQMXExpression *GetElement(int index) const;
    // A new element expression, inserted at the index or appended when the
    // index is negative (or past the end). The value is evaluated again.
    void AddElement(const QString &text, int index = -1);
    void DeleteElement(int index);

    // Builds the value when it is empty: every element evaluated in order,
    // lists spliced in, numeric items formatted; an element that fails to
    // evaluate gives a NaN item.
    void Evaluate();
    // The evaluated list (empty until Evaluate).
    const Variant &Value() const { return m_value; }
    int GetLength();
    // The item at a 0-based index; raises the array's bad-index error.
    Variant GetElementValue(int index);

    // ---- the protocol ----
    void SetProblem(TQMXProblem *problem) override;
    void Clear() override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    void ResetValue() override;
    // An integer name or "length" in any case.
    bool HasProperty(const QString &propName) const override;
    // Empty name: the whole list; "length": the item count; anything else
    // an index expression whose value must be an integer from 1 to the
    // length ("Array index is not an integer", "Array index is out of
    // bounds").
    TQMXValue GetPropValue(const QString &propName) override;
    // A list gives its items' texts joined by ","; an item without a text
    // gives "!!ERROR".
    QString GetPropText(const QString &propName) override;
    QString GetValueText() override { return GetPropText(QString()); }
    bool IsDisplayObject() const override { return true; }
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;

private:
    Variant FormatItem(const Variant &item);
    Variant PropValue(const QString &propName);
    void BindElement(TQMXExpression &expression);

    std::vector<std::unique_ptr<TQMXExpression>> m_elements;
    Variant m_value;
};

// Registers the "array" tag's creator (the problem folder's init).
void RegisterArrayKind();
