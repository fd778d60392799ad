// Editing of a document's items without a widget: a caret and a selection
// over the flat item list, and the edits an editor makes at them (typing,
// Enter, Backspace, Delete, inserting an item, removing the selection).
//
// Positions are counted along the document as the student reads it: each
// character of a text item counts one, every other item (an equation, a
// picture) counts one, and every line start but the first counts one for
// the break before it. An edit changes the count exactly as it looks (a
// typed character adds one, Backspace takes one), so the caret after an
// edit is found again from its count, and the item list is free to be
// tidied underneath (empty text items dropped, neighbours joined).
//
// Every edit is one undo step, but a run of typed text (typeText at the
// place the last typing left the caret, nothing else changed between) is
// one step however long. A step keeps only the items it changed: the
// stretch of items between the first and the last that differ, as they
// were on its other side. Text items are kept by value (their text shared
// with the document until one side changes it); any other item, an
// equation's control item above all, is kept as itself: one that an edit
// takes out of the document goes to the step, whole with its control, so
// undoing the edit puts the same equation back. At most kMaxUndoDepth steps
// are kept, and the oldest go sooner when the steps together keep more than
// kMaxUndoText characters of text. A change of the items made outside the
// model (a load, a clear) ends the history: no step goes back past it.
//
// An edit knows where it acts: it changes items only in the paragraphs
// from the one its range starts in to the one after the one it ends in, and
// the tidying after it (empty text dropped, neighbours joined) reaches one
// item further either way. Only that stretch is kept for its step and
// tidied, so a key costs what it touches, not the document. The first edit
// after the items changed outside the model keeps and tidies the whole
// document, which may hold untidy items anywhere.
#pragma once

#include "platform/richview/RVData.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rv {

// A place between characters: an item and an offset in it (text: 0 to its
// length; other items: 0 before, 1 after).
struct EditPos {
    int item = 0;
    int offset = 0;
    bool operator==(const EditPos &) const = default;
};

class EditModel {
public:
    explicit EditModel(RVData &data) : m_data(data) {}

    RVData &data() { return m_data; }
    // Gives an empty document its one empty paragraph.
    void ensureItem();

    // ---- positions ----
    int length() const;
    int indexOf(EditPos pos) const;
    // The position of an index: between two items of a line it is the end
    // of a text item before, else the start of a text item after.
    EditPos posAt(int index) const;
    // The index of each item's start, in item order.
    std::vector<int> itemStarts() const;
    // The position itself, moved into range.
    EditPos clamp(EditPos pos) const;

    // ---- caret and selection (as indexes) ----
    int caret() const { return m_caret; }
    int anchor() const { return m_anchor; }
    EditPos caretPos() const { return posAt(m_caret); }
    bool hasSelection() const { return m_caret != m_anchor; }
    int selectionStart() const { return std::min(m_caret, m_anchor); }
    int selectionEnd() const { return std::max(m_caret, m_anchor); }
    // Moves the caret; with extend the anchor stays (the selection grows).
    void setCaret(int index, bool extend = false);
    void selectAll();

    // The text style new text takes: that of the text at the caret, else
    // of the nearest text before it in the paragraph, else the last used.
    int textStyleAtCaret() const;

    // ---- text ----
    // Plain text of [from, to): line breaks as "\n", other items left out.
    QString text(int from, int to) const;
    // The whole document one character a position: line breaks as "\n",
    // every item that is not text as U+FFFC.
    QString positionText() const;
    // Where Ctrl+Right (forward) or Ctrl+Left goes from index: the start of
    // the next word, or of the word the index is in or after.
    int wordStep(int index, bool forward) const;
    // Where Right (forward) or Left goes from index: past one character, a
    // character outside the basic plane (two code units) whole.
    int charStep(int index, bool forward) const;
    // The index itself, or the start of the character it falls inside (the
    // middle of a surrogate pair): a caret never splits a character.
    int characterStart(int index) const;
    QString selectedText() const { return text(selectionStart(), selectionEnd()); }
    QString plainText() const { return text(0, length()); }

    // ---- edits (each answers whether the document changed) ----
    // Replaces the selection by the text; "\n" (and "\r\n") start paragraphs.
    bool insertText(const QString &text);
    // Enter: the paragraph is split at the caret.
    bool newParagraph();
    bool backspace();
    bool deleteForward();
    bool deleteSelection();
    // Puts a non-text item (an equation's control item) at the caret,
    // continuing the line; the caret goes after it.
    bool insertItem(std::unique_ptr<Item> item);
    // Typing: as insertText, but text typed where the last typing left the
    // caret joins that typing's undo step.
    bool typeText(const QString &text);
    // Gives the text items of the selection, and the controls in it, the text
    // style `convert` answers for their style (split at the selection's
    // edges): one undo step. Answers whether a style changed.
    bool convertSelectionStyles(const std::function<int(int)> &convert);

    // ---- undo ----
    static constexpr int kMaxUndoDepth = 100;
    static constexpr qsizetype kMaxUndoText = 4'000'000;
    bool canUndo() const;
    bool canRedo() const;
    // Each answers whether the document changed; the caret and selection
    // come back as they were on that side of the step.
    bool undo();
    bool redo();
    void clearUndo();
    int undoDepth() const { return int(m_undo.size()); }
    // Takes back the last edit, as if it had not been made: the document,
    // caret and selection as they were before it, the steps before it (the
    // oldest ones included, which its step pushed out of a full history)
    // and the redo steps it dropped kept, and no step for it (a refused
    // edit); an undo or redo taken back leaves the history as before it.
    // Answers false, changing nothing, when the last change of the
    // document was not one of the model's (a load, a clear).
    bool takeBackLastEdit();

    // What a move by word takes a character for: a word's letter, a space
    // between words, a line break, or anything else (punctuation, an
    // equation), each of which is a word of its own kind.
    enum class CharKind { Word, Space, Break, Other };
    static CharKind kindOf(QChar c);

    virtual ~EditModel() = default;
    EditModel(const EditModel &) = delete;
    EditModel &operator=(const EditModel &) = delete;

protected:
    // The paths that keep an edit to what it touches. A model that checks
    // them against the straightforward ones (the tests' reference: every
    // edit kept and tidied over the whole document, a deletion found a
    // unit at a time from the start) does each its own way, with the
    // helpers below.

    // The items an edit may change: [from, count - tail) before and after it.
    struct Window {
        int from = 0;
        int tail = 0;
    };
    // What an edit acting on the positions [from, to] may change (keep)
    // and what the tidying after it looks at (tidy), in a tidy document:
    // the paragraphs around the range.
    virtual void editWindows(int from, int to, Window &keep, Window &tidy) const;
    // What the tidying after typing into item `into` looks at: its neighbours.
    virtual Window typingWindow(int into) const;
    // Deletes the positions [a, a + n): what stands at a, again and again, a
    // run of text at a time.
    virtual void deleteRange(int a, int n);

    int itemLength(int i) const;
    bool startsLine(int i) const;
    // Joins the line that item i starts to the line before.
    void joinLine(int i);
    // Takes item i out; the line it starts stays, if only as an empty text.
    void removeItemKeepLine(int i);
    void changed() { m_data.noteChange(); }

private:
    // An item as a step keeps it: a text item by value, any other item by
    // its address with the fields an edit changes.
    struct KeptItem {
        Item *object = nullptr;
        int styleNo = 0;
        int paraNo = 0;
        bool sameAsPrev = false;
        bool newLine = false;
        bool pageBreakBefore = false;
        bool deleteProtect = false;
        bool unicode = true;
        int controlStyle = 0; // a control item's text style
        Tag tag;
        QString hint;
        QString text;
        std::optional<Checkpoint> checkpoint;
    };
    struct Step {
        int first = 0;               // the first item the step changed
        int count = 0;               // how many items stand there now
        std::vector<KeptItem> other; // what stood there on the step's other side
        std::vector<std::unique_ptr<Item>> held; // kept items out of the document
        int caretBefore = 0, anchorBefore = 0, caretAfter = 0, anchorAfter = 0;
        bool typing = false;
        bool tidyBefore = false;     // the document was tidy before the step
        bool tidyAfter = false;      // and after it
        qsizetype kept = 0;          // characters of text `other` keeps
        void setOther(std::vector<KeptItem> items);
    };
    // The last edit, for takeBackLastEdit: a step of its own (with the redo
    // steps it dropped and the oldest steps it pushed out of the history),
    // typing that went on in the last step's run (the typed item's text
    // and the run's caret before it), or an undo or redo (the caret, the
    // step's typing flag and the tidiness before it).
    struct LastEdit {
        enum class Kind { None, Step, Typing, Undo, Redo } kind = Kind::None;
        std::deque<Step> redo;
        std::deque<Step> pushedOut; // oldest first
        int item = -1;
        QString text;
        int caret = 0, anchor = 0, runCaret = 0, runAnchor = 0;
        bool typing = false, tidy = false;
    };
    static KeptItem keep(Item &item);
    static bool same(const KeptItem &kept, const Item &item);
    std::unique_ptr<Item> make(const KeptItem &kept, Step &step) const;
    static void setKeptFields(Item &item, const KeptItem &kept);
    // Runs the edit as one undo step (a step of its own unless it is typing
    // that goes on with the last step's run).
    // [from, to] is the range of positions the edit acts on.
    bool recorded(bool typing, int from, int to, const std::function<bool()> &edit);
    bool recordedTyping(int into, const std::function<bool()> &edit);
    // Runs the edit with the tidy window given; on an exception the history goes.
    bool runEdit(const Window &tidy, const std::function<bool()> &edit);
    // The item typing goes on in as part of the last step's run, or -1.
    int typingItem(bool typing) const;
    // Tidies the items of the current edit's tidy window.
    void tidyItems();
    static void tidy(RVData &data, int from, int to, const std::function<bool(int)> &continuesLine);
    // The position text of the lines around index (from the break before
    // the line holding index - 1 to the break after the line holding
    // index); base is the index of its first character.
    QString textAround(int index, int &base) const;
    // Puts the step's other side into the document and keeps what stood
    // there instead.
    void swapSides(Step &step);
    // Undo (redo): the newest step of `from` swapped and moved to `to`.
    bool moveStep(std::deque<Step> &from, std::deque<Step> &to, bool undoing);
    // Takes back the last undo or redo: its step moved back, swapped again.
    bool takeBackMove();
    // Whether the items changed outside the model since the last step; the
    // history is then cleared.
    bool historyLost();
    // Drops the oldest steps while the history holds too many or keeps too
    // much text; they go to `dropped`, oldest first.
    void trimUndo(std::deque<Step> &dropped);
    bool doInsertText(const QString &text);
    bool doDeleteSelection();
    bool doInsertItem(std::unique_ptr<Item> item);
    bool doConvertStyles(const std::function<int(int)> &convert);
    // Splits the text item at index so that a new item starts there.
    void splitAt(int index);
    // Whether item i continues the line of item i - 1.
    bool continuesLine(int i) const { return i > 0 && i < m_data.count() && !startsLine(i); }
    void giveLineStart(int from, int to);
    void setParaOfLine(int start);

    void insertPlain(const QString &text); // at the caret, no line breaks
    void breakAt(EditPos pos);

    RVData &m_data;
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    // Items an edit took out of the document, for its step to keep.
    std::vector<std::unique_ptr<Item>> m_removed;
    bool m_recording = false;
    // The document is tidy as the model leaves it (no far item for an edit's tidying to find).
    bool m_tidy = false;
    Window m_tidyWindow;
    LastEdit m_last;
    // The document's change stamp after the model's last edit, undo or redo.
    std::uint64_t m_stamp = 0;
    int m_caret = 0;
    int m_anchor = 0;
    int m_lastStyle = 0;
};

} // namespace rv
