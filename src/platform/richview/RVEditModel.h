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
#pragma once

#include "platform/richview/RVData.h"

#include <QString>
#include <algorithm>
#include <memory>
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

private:
    int itemLength(int i) const;
    bool startsLine(int i) const;
    // Whether item i continues the line of item i - 1.
    bool continuesLine(int i) const { return i > 0 && i < m_data.count() && !startsLine(i); }
    void giveLineStart(int from, int to);
    void setParaOfLine(int start);

    void insertPlain(const QString &text); // at the caret, no line breaks
    void breakAt(EditPos pos);
    // Removes what covers [index, index + 1).
    void deleteAt(int index);
    void removeItemKeepLine(int i);
    void joinLine(int i);
    void changed() { m_data.noteChange(); }

    RVData &m_data;
    int m_caret = 0;
    int m_anchor = 0;
    int m_lastStyle = 0;
};

} // namespace rv
