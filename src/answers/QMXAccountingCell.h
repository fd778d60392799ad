// One cell of an accounting table: fixed text or a number computed from the
// problem's variables, an item looked up from a named list, a number field
// the student types into, or a drop-down list the student chooses from. It
// keeps what the student entered, its look (indent, font style, underline,
// alignment, fill, borders, span) and its relations: the cells linked to it
// (the amount beside an account) and, after grading, the group member whose
// defined answer it was paired with.
//
// Reading never changes anything: only SetTypedText and SetChosenItem report
// a changed answer to the problem, and only when the answer does change.
#pragma once

#include "answers/QMXAccountingTypes.h"
#include "platform/variant/Variant.h"
#include "problem/AttrParsers.h"

#include <QList>
#include <QString>
#include <memory>

class TQMXAccountingRow;
class TQMXAccountingTable;
class TQMXExpression;
struct TQMXAccountingList;
namespace xml { class XmlElement; }

class TQMXAccountingCell
{
public:
    explicit TQMXAccountingCell(TQMXAccountingRow *row);
    ~TQMXAccountingCell();
    TQMXAccountingCell(const TQMXAccountingCell &) = delete;
    TQMXAccountingCell &operator=(const TQMXAccountingCell &) = delete;

    // ---- content ("text", "type", "list", "listitem") ----
    QString Text;       // text cells: the text, or an expression when numeric; inputfield: the correct answer
    TQMXCellType Type = ctText;
    QString List;       // the named list of a lookup or inputlist cell
    int ListItem = -1;  // the item shown (lookup) or the correct item (inputlist); -1 none
    // ---- look ----
    int Indent = 0;     // levels of 10 pixels
    bool Bold = false;
    bool Italic = false;
    TQMXCellUnderline Underline = cuNone;
    bool LeaderDots = false; // "showell"
    TQMXCellAlign Align = caLeft;
    QString Format;
    bool IsNumber = false;
    bool IgnoreNegative = false;
    QString Group;
    bool ConditionalIndent = false;
    QString LinksText;  // "links" as read
    QMXColor BorderColor = 0;
    QMXColor Fill = clNone;
    TQMXCellBorder Border;
    int ColSpan = 0;    // 0 and 1: one column
    // ---- state ----
    bool Correct = false;  // set by grading
    QString ErrorHint;     // the message of the last failed evaluation while drawing

    TQMXAccountingRow *Row() const { return m_row; }
    void SetRow(TQMXAccountingRow *row) { m_row = row; }
    TQMXAccountingTable *Table() const;

    // ---- the student's answer ----
    const QString &TypedText() const { return m_typedText; }
    int ChosenItem() const { return m_chosenItem; }
    // Store an answer; a real change is reported to the problem unless
    // `report` is off (restoring saved work).
    void SetTypedText(const QString &text, bool report = true);
    void SetChosenItem(int index, bool report = true);
    // Forgets the answer and the correct flag without reporting a change.
    void ClearAnswer();

    // ---- position and kind ----
    int GetColIndex() const;
    int GetRowIndex() const;
    QString Address() const { return CellAddressToText(GetColIndex(), GetRowIndex()); }
    bool IsInput() const { return Type == ctInputField || Type == ctInputList; }
    bool IsNumeric() const { return Type == ctInputField || (Type == ctText && IsNumber); }
    bool IgnoresNegative() const { return Type == ctInputField && IgnoreNegative; }
    bool IndentsWhenShown() const { return Type == ctInputList && ConditionalIndent; }
    // The number of columns the cell covers (at least 1).
    int Span() const { return ColSpan > 1 ? ColSpan : 1; }

    // ---- texts and values ----
    // The cell's format, else the column's, else the table's, else
    // "$(#,###.##)": the first that is not blank.
    QString GetFormat() const;
    const TQMXAccountingList *FindList() const;
    QString GetListItemText() const;
    QString GetDisplayText() const;
    QString GetResponseText() const;
    // The text evaluated with references expanded (empty text: 0). The
    // expression is parsed once and kept. Raises the evaluation's error.
    Variant GetCorrectValue();
    // The correct value formatted by GetFormat; empty for an inputfield cell
    // that defines no answer.
    QString GetCorrectText();
    // The typed number read with the table's options; raises "Invalid number".
    double GetResponseValue() const;

    // ---- grading ----
    // The cell whose defined answer this cell is graded against.
    const TQMXAccountingCell *AnswerSource() const { return m_partner ? m_partner : this; }
    TQMXAccountingCell *AnswerSource() { return m_partner ? m_partner : this; }
    bool HasNoAnswer() const;
    bool IsBlank() const;
    bool IsCorrect() const { return Correct || (HasNoAnswer() && IsBlank()); }
    TQMXAccountingCell *Partner() const { return m_partner; }
    TQMXAccountingCell *ReversePartner() const { return m_reversePartner; }
    // Pairs this cell with the group member whose answer it is graded
    // against (nullptr unpairs it); the partner's reverse partner follows.
    void SetPartner(TQMXAccountingCell *partner);
    void ClearPairing();

    // ---- links ----
    int GetLinkCount() const { return int(m_links.size()); }
    TQMXAccountingCell *GetLink(int index) const { return m_links.value(index); }
    TQMXAccountingCell *LinkMaster() const { return m_linkMaster; }
    // Moves the cell from its master's list to the end of this cell's.
    void AddLink(TQMXAccountingCell *cell);
    void RemoveLink(TQMXAccountingCell *cell);
    void ClearLinks();

    // ---- XML ----
    // A "cell" element; the links are rebuilt by the table once every cell
    // is read. Raises the rectangle errors of a malformed "border".
    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;

private:
    TQMXAccountingRow *m_row;
    QString m_typedText;
    int m_chosenItem = -1;
    QList<TQMXAccountingCell *> m_links; // not owned
    TQMXAccountingCell *m_linkMaster = nullptr;
    TQMXAccountingCell *m_partner = nullptr;
    TQMXAccountingCell *m_reversePartner = nullptr;
    std::unique_ptr<TQMXExpression> m_correctExpr;
};
