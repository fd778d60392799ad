// The editing state of an equation editor without a widget: the document,
// the caret (a row and a position in it), the selection's anchor and the
// undo stack. Keys, characters, clicks and the palette's commands come in as
// plain calls, so tests drive the whole editor with scripted key sequences;
// the editor widget (TKXEqEditor) only paints this model and forwards
// events.
//
// Undo keeps, for each step, a copy of the part of the document the step
// could change (the row holding the structure around the caret; the whole
// document when the caret is in its top row or in a structure standing
// there), at most kMaxUndoDepth steps (the oldest are dropped). A copy of
// the whole document is kept child by child of its top row, in blocks
// shared by the steps: a step copies only the children changed since the
// last copy, so a key in a long row costs what it changed, not the row. A run of typed text characters is one undo
// step; every other key is a step of its own. A
// restored snapshot replaces the content of the same document object, so
// its settings (number options, currency, SI commas, function words) and
// hooks stay those its owner set.
#pragma once

#include "equation/KXEqDocument.h"
#include "equation/KXEqRowEdit.h"

#include <Qt>
#include <functional>
#include <deque>
#include <memory>
#include <vector>

class TKXEqEditModel
{
public:
    TKXEqEditModel();
    ~TKXEqEditModel();
    TKXEqEditModel(const TKXEqEditModel &) = delete;
    TKXEqEditModel &operator=(const TKXEqEditModel &) = delete;

    // Raised after every change of content, after every change of the undo
    // stack, and after the caret or selection moved.
    std::function<void()> OnChanged;
    std::function<void()> OnUndoChanged;
    std::function<void()> OnCaretMoved;

    TKXEqDocument &Document() { return *m_doc; }
    const TKXEqDocument &Document() const { return *m_doc; }

    // Replaces the content. Raises EKXEqError on a syntax error and on a
    // text longer than maxLength (the content is then left alone); the caret
    // goes to the start of the document in every case. A host that keeps
    // equations an earlier build let grow longer reads them with a larger
    // maxLength, up to what the document reads (TKXEqDocument::kMaxParsedLength).
    void SetText(const QString &text, int maxLength = kMaxLoadedLength);
    // The document's text (TKXEqDocument::GetText), kept between calls: only
    // the segments the changes since the last call could reach are written
    // again, so a listener taking the text at every key pays for what the
    // key changed.
    QString GetText() const;
    // The length of GetText, found the same way (the length limit asks it
    // at every input).
    qsizetype TextLength() const;
    // Empties the document and the undo stack.
    void Clear();
    bool IsEmpty() const { return m_doc->GetCount() == 0; }

    // ---- caret and selection ----
    TKXEqRow *CaretRow() const { return m_caretRow; }
    int CaretPos() const { return m_pos; }
    int Anchor() const { return m_anchor; }
    bool HasSelection() const { return m_pos != m_anchor; }
    // Puts the caret into `row` (a row of this document) with no selection
    // unless an anchor is given.
    void SetCaret(TKXEqRow *row, int pos, int anchor = -1);
    // Document coordinates (the document's top-left is 0, 0).
    QRect CaretRect();
    QRect SelectionRect();

    // ---- input ----
    // The longest equation text the editor holds: an input (a character, a
    // palette command) that would make the text longer is refused, and the
    // content stays as it was. No typed answer is longer.
    static constexpr int kMaxTextLength = 10000;
    // The longest text SetText loads (a saved answer) unless told otherwise;
    // the document parses longer ones (TKXEqDocument::kMaxParsedLength). Above
    // kMaxTextLength, so that an answer saved a little longer (by an earlier
    // build, or written back longer than it was typed) still comes back
    // whole; such a text takes no input that makes it longer still.
    static constexpr int kMaxLoadedLength = 2 * kMaxTextLength;
    // True when the last input was refused because the text would have
    // grown past kMaxTextLength.
    bool RefusedForLength() const { return m_full; }
    // A key press (Qt key code and modifiers), as the widget's keyPressEvent
    // sees it; true when the key was taken. Characters come separately.
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A typed character; true when it was taken.
    bool KeyPress(QChar c);
    // Types each character of `text` in turn, up to the first one refused
    // for the length limit.
    void TypeText(const QString &text);
    void MoveCaret(TKXEqCaretKind kind, bool extending = false);
    void DeleteKey(bool backspace);
    // A click and a drag with the left button, document coordinates.
    void ClickAt(int x, int y);
    void DragTo(int x, int y);

    // ---- commands ----
    // Inserts the nodes (taking ownership) at the caret, the selection moving
    // into nodes[focus]; the caret goes to the focus node's caret home.
    void InsertNodes(const TKXEqNodeList &nodes, int focus);
    void InsertSqrt();
    void InsertNthRoot();
    void InsertFraction();
    void InsertMixedNumber();
    void InsertPair();
    void InsertAbs();
    void InsertSuperscript();
    void InsertSubscript();
    void InsertSupSub();
    void InsertSubSub();
    void InsertOverbar();
    void InsertDoubleOverbar();
    void InsertHat();
    void InsertIntegral();
    void InsertSum();
    void InsertSymbol(int code);
    void InsertOperator(int code);
    void TypeKey(QChar c) { KeyPress(c); }

    // ---- undo ----
    // A step of its own, recording the whole document: the caller may
    // change any part of it.
    void SaveUndo() { pushUndo(false, true); }
    void SaveTypingUndo();
    void EndTypingRun();
    // Undo steps kept; older ones are forgotten.
    static constexpr int kMaxUndoDepth = 100;
    bool CanUndo() const { return !m_undo.empty(); }
    int UndoDepth() const { return int(m_undo.size()); }
    void Undo();

private:
    // A child of the document's top row as a whole copy keeps it.
    struct KeptChild
    {
        const TKXEqNode *live = nullptr; // the child it was copied from
        quint64 stamp = 0; // that child's edit stamp then; 0 matches none
        std::shared_ptr<const TKXEqNode> copy;
    };
    using KeptBlock = std::vector<KeptChild>;
    using KeptChildren = std::vector<std::shared_ptr<const KeptBlock>>;
    // The length of the text segment that starts at a child of the top row
    // (-1: the child is part of the segment before it), as last written.
    struct SegmentLength
    {
        const TKXEqNode *live = nullptr;
        quint64 stamp = 0;
        int length = 0;
    };

    struct Snapshot
    {
        // The content before the step: a copy of the subtree at `path`
        // (child indices from the document), or, with no path, of the
        // document's children in `top`.
        std::unique_ptr<TKXEqNode> content;
        KeptChildren top;
        QList<int> path;
        int pos = 0;
        int anchor = 0;
        QList<int> rowPath; // child indices from the document down to the caret row
        bool typing = false;
    };

    // The row above the caret that holds all a step at the caret can
    // change; null for the whole document.
    TKXEqRow *editReach() const;
    Snapshot snapshot(bool typing, bool whole = false);
    // The step's record holds what a step at the caret now could change.
    bool covers(const Snapshot &s) const;
    void restore(Snapshot &&s);
    // Brings m_kept up to the document's top row, copying the children
    // changed since it was last brought up.
    void keepTopRow();
    // Puts the top row `top` keeps back into the document, changing only
    // the children that differ from it.
    void restoreTopRow(const KeptChildren &top);

    // Runs the input `edit` under kMaxTextLength; false when it was refused
    // (or did not take).
    bool withinLimit(const std::function<bool()> &edit);
    bool keyPress(QChar c);
    void insertNodes(const TKXEqNodeList &nodes, int focus);
    void pushUndo(bool typing, bool whole = false);
    void changed();
    void caretMoved();
    void caretToStart();
    // Brings the layout up to date after an edit, first moving the caret
    // out of a nested row that the next measure dissolves into its row.
    void settle();
    bool ctrlKey(int key);
    bool scriptAllowed(TKXEqScriptKind kind) const;
    QList<int> pathOf(TKXEqRow *row) const;
    TKXEqRow *rowAt(const QList<int> &path) const;

    std::unique_ptr<TKXEqDocument> m_doc;
    bool m_full = false; // the last input was refused for the length limit
    // While an input near the limit runs, its changes are held back from
    // OnChanged until it is known to be kept (see withinLimit).
    bool m_holdChanges = false;
    bool m_changesHeld = false;
    TKXEqRow *m_caretRow = nullptr;
    int m_pos = 0;
    int m_anchor = 0;
    std::deque<Snapshot> m_undo;
    KeptChildren m_kept; // the top row as the last whole copy found it
    // The document's edit stamp when m_kept and m_segments were last brought
    // up (0: not laid out then): while it stays, nothing in it changed.
    quint64 m_keptDocStamp = 0;
    mutable quint64 m_segmentsDocStamp = 0;
    // The change clock of the document's children when m_kept and
    // m_segments were last brought up (0: compare them all), and the first
    // record of each taken of a child holding no metrics.
    quint64 m_keptClock = 0;
    mutable quint64 m_segmentsClock = 0;
    int m_keptFirstUnstamped = 0;
    mutable int m_segmentsFirstUnstamped = 0;
    // The text GetText keeps (mutable: a cache of the document's text, no
    // state of its own).
    mutable std::vector<SegmentLength> m_segments; // the top row's text, segment by segment
    mutable qsizetype m_textLength = 0;
    mutable QString m_text; // the segments' texts one after another
    mutable quint64 m_textSettings = 0; // the tokenizer stamp the segments were written with
    mutable bool m_textAuthoring = false;
};
