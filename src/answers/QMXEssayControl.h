// The essay's control: a panel with a 1-pixel frame (the problem's active
// border colour while the student may write, gray when read-only) around a
// rich-text editor without vertical scroll bar. The panel grows with the
// text, never below 150 pixels, and the problem text around it reflows.
//
// Equations are equation editors hosted in the text by control items named
// "$EQ"; the symbol palette asks for a new one (InsertEquationEditor) when
// one of its buttons is pressed while the essay has the focus.
#pragma once

#include "equation/KXEqEditorProvider.h"

#include <QPointer>
#include <QWidget>
#include <unordered_map>

class TQMXEssay;
class TRichViewXML;
class TQMXEqEditor;
class TQMXProblem;
namespace rv {
class RichView;
class RichViewEdit;
class TextItem;
}

class TQMXEssayControl : public QWidget, public IKXEqEditorProvider
{
    Q_OBJECT
public:
    static constexpr int kMinHeight = 150;
    static constexpr int kScrollBarAllowance = 20;
    inline static const QString kEquationItemName = QStringLiteral("$EQ");
    // The longest content (its rich-text XML, in UTF-16 units) an edit may
    // make. Saved answers must load back, and the review data loads at most
    // 16 MB: two essays at this length still fit, whatever their script.
    static constexpr qsizetype kMaxContentLength = 2'000'000;
    // The most all essays of a problem may hold together, by the same
    // measure: the review data holds every one of them, so a problem of
    // three or more essays shares what two essays at their limit may take.
    static constexpr qsizetype kMaxAnswersLength = 2 * kMaxContentLength;

    // The editor takes the style sheet of the view the control is placed in.
    TQMXEssayControl(TQMXEssay *essay, const QString &kind, rv::RichView *view, QWidget *parent = nullptr);
    ~TQMXEssayControl() override;

    QPointer<TQMXEssay> Essay;
    const QString Kind; // "output" for the sample answer copy; empty for the editor

    rv::RichViewEdit *Editor() const { return m_editor; }
    bool IsOutput() const;

    // The content as rich-text XML, equations written as their equation text.
    QString GetContentXml() const;
    // GetContentXml().size(), counted without writing the XML.
    qsizetype ContentLength() const;
    // At least GetContentXml().size(), found without writing the XML: what
    // each item could take at most (every character written as a character
    // reference, the item's markup with the longest style name).
    qsizetype ContentLengthBound() const;
    // Replaces the content by the text ("$EQ" controls become equation
    // editors), formats and fits the height. Text that cannot be read
    // leaves the editor empty and answers false.
    bool LoadContentXml(const QString &xml);
    // Empties the editor to one empty paragraph and formats it.
    void ClearContent();
    // Whether the editor holds no item, or one empty text item.
    bool IsContentEmpty() const;

    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    QColor BorderColor() const { return m_border; }

    // Makes an equation editor at the caret, focuses it and answers it;
    // none when the essay is read-only or it cannot be made.
    TKXEqEditor *InsertEquationEditor() override;
    // The equation editor that has the focus; none when none has.
    TQMXEqEditor *FocusedEquation() const;

    // Sizes the panel to the editor's text (see the .cpp); safe to call
    // while it runs (it returns at once).
    void FitHeight();
    // Where a printed page may end inside the panel: the bottom of each line
    // of the editor's text, in the panel's pixels, so a long essay goes on
    // over several pages without a line cut in two.
    Q_INVOKABLE QList<int> pageBreaks() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The caret goes from the equation to the essay's text just before or
    // after it.
    void LeaveEquation(TQMXEqEditor *eq, bool backward);

private:
    // Where the editor stands: the panel inside its 1-pixel frame.
    QRect EditorRect() const;
    // Sets the editor there; a hidden editor lays its text out for its new
    // size at once.
    void PlaceEditor();
    // How often a resize event places the editor again for a panel resized
    // meanwhile. The fit's height follows from the editor's width alone (the
    // editor has no vertical scroll bar), and a narrower editor never holds
    // fewer lines. Inside the event the width changes only when the page's
    // own scroll bar comes or goes with the fitted height, and it does so at
    // most once: a bar that came with a taller box stays, as the narrower box
    // is taller still; one that went with a shorter box stays away, as the
    // wider box is shorter still. So a pass places the editor at the width
    // that stays and fits the height to it, and the next finds it placed:
    // two passes; the third is room for a page that widens a box in a way
    // of its own.
    static constexpr int kMaxPlacePasses = 3;
    TQMXProblem *Problem() const;
    TQMXEqEditor *NewEquationEditor();
    // Where a change came from: an edit of the editor's text (undo and
    // redo among them), or a key in one of its equations.
    enum class Change { Text, Equation };
    void EditorChanged(Change change);
    // Whether the content as it is now may be kept: false when an edit took
    // it past kMaxContentLength or the problem's essays past
    // kMaxAnswersLength (the content is then back as it was, and the
    // student told).
    bool KeepWithinLimits(Change change);
    // Takes back the editor's last edit, keeping the undo steps before it; false when it cannot.
    bool TakeBackLastEdit();
    // Before text of `length` characters goes in: when it could take the
    // content past a limit, the content as it is is kept to go back to.
    void BeforeInsert(qsizetype length);
    // Whether content of this length may be kept without writing it out.
    bool FarFromLimits(qsizetype length) const;
    // Whether the content grown by `growth` may be kept without writing it
    // out: first by its bound, then by its length, which is left in
    // `length` when it was counted.
    bool FarFromLimits(qsizetype growth, qsizetype &length) const;
    // The length of the other essays' answers of the problem.
    qsizetype OtherEssaysLength() const;
    void SetUpWriter(TRichViewXML &writer) const;
    // The written length of a text item's text, from the last count where
    // the item tells what changed since (else counted afresh).
    qsizetype TextLength(const rv::TextItem &item, bool wide) const;
    void SetEquationLook(TQMXEqEditor *eq, bool focused);

    rv::RichViewEdit *m_editor;
    // The printed copy's frame, drawn again over the editor, so that nothing
    // the editor draws at its edge (its scroll bar, at a page's scale) covers
    // it; none on screen.
    QWidget *m_frameOverlay = nullptr;
    QPointer<TQMXEqEditor> m_focusedEq;
    QColor m_border;
    bool m_fitting = false;
    bool m_loading = false;
    // The content last taken (loaded or accepted from an edit): an edit
    // that grows the content past kMaxContentLength returns to it. It is
    // written only while the content is near a limit (m_acceptedNow tells
    // whether it is the content now); far from the limits no edit but a
    // long insertion (see BeforeInsert) can reach one.
    QString m_accepted;
    bool m_acceptedNow = true;
    // Each text item's text as the last count of the content found it (kept
    // shared, so it cannot change unseen), and its written length.
    struct CountedText {
        QString text;
        bool wide = false;
        qsizetype length = 0;
    };
    mutable std::unordered_map<const rv::TextItem *, CountedText> m_counted;
};
