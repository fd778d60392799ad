// A long top row edited key by key: each key re-reads, copies for undo and
// measures only what it touched, so these check that the result is the same
// as doing all of it again: the row as a fresh document normalises and lays
// it out, undo restoring every step, and the text length the length limit
// reads.
#include "equation/KXEqDivide.h"
#include "equation/KXEqEditModel.h"
#include "equation/KXEqNumberSettings.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

QString longRow(int length)
{
    // Numbers with thousands commas, words, a function word before "x",
    // blanks and brackets among the sums.
    static const char *const parts[] = {"12", "+", "x", "1,000", "-", "log", "x", "(", "7", ")", "+", "ab", " ", "3.5"};
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QString::fromLatin1(parts[i % std::size(parts)]);
    return text;
}

// Every node of the tree with what its layout gave it, in tree order.
void describe(TKXEqNode *node, QStringList &out, int depth = 0)
{
    out << QStringLiteral("%1%2 @%3,%4 %5x%6+%7")
               .arg(QString(depth, u' '), node->GetTypeName())
               .arg(node->GetLeft())
               .arg(node->GetTop())
               .arg(node->GetWidth())
               .arg(node->GetAscent())
               .arg(node->GetDescent());
    if (node->IsList())
        for (TKXEqNode *child : static_cast<TKXEqList *>(node)->GetChildren())
            describe(child, out, depth + 1);
}

// The document next to a copy of it with the same settings, normalised and
// laid out whole as a fresh document is.
void expectSameAsFresh(TKXEqDocument &doc)
{
    std::unique_ptr<TKXEqDocument> fresh = doc.CloneDocument();
    TKXEqNumberSettings::From(doc).ApplyTo(*fresh);
    doc.UpdateLayout();
    fresh->UpdateLayout();
    QStringList edited;
    QStringList whole;
    describe(&doc, edited);
    describe(fresh.get(), whole);
    ASSERT_EQ(edited.size(), whole.size()) << doc.GetText().toStdString();
    for (qsizetype i = 0; i < edited.size(); ++i)
        ASSERT_EQ(edited[i], whole[i]) << "node " << i << " of " << doc.GetText().toStdString();
    EXPECT_EQ(doc.GetText(), fresh->GetText());
}

// One edit at a random place of the top row: characters typed, Backspace,
// Delete, a selection deleted, or a mixed number made with the fraction
// button (a whole number, a blank, a fraction filled in).
void randomEdit(TKXEqEditModel &m, std::mt19937 &rng)
{
    static const QString typed = QStringLiteral("0123456789+-,. xlog()$");
    TKXEqDocument &doc = m.Document();
    const int end = doc.GetCount() == 0 ? 0 : doc.GetCaretLength();
    const int pos = std::uniform_int_distribution<int>(0, end)(rng);
    switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0:
    case 1:
    case 2:
    case 3: {
        m.SetCaret(&doc, pos);
        const int n = std::uniform_int_distribution<int>(1, 3)(rng);
        for (int i = 0; i < n; ++i)
            m.KeyPress(typed[std::uniform_int_distribution<int>(0, int(typed.size()) - 1)(rng)]);
        break;
    }
    case 4:
    case 5:
        m.SetCaret(&doc, pos);
        m.KeyDown(Qt::Key_Backspace, Qt::NoModifier);
        break;
    case 6:
        m.SetCaret(&doc, pos);
        m.KeyDown(Qt::Key_Delete, Qt::NoModifier);
        break;
    case 7:
        m.SetCaret(&doc, pos, std::min(end, pos + std::uniform_int_distribution<int>(1, 6)(rng)));
        m.KeyDown(Qt::Key_Delete, Qt::NoModifier);
        break;
    default:
        m.SetCaret(&doc, pos);
        m.TypeText(QStringLiteral("+2 "));
        m.InsertFraction();
        m.TypeText(QStringLiteral("1"));
        m.KeyDown(Qt::Key_Down, Qt::NoModifier);
        m.TypeText(QStringLiteral("4"));
        break;
    }
}

} // namespace

// After edits anywhere in a long row, and after the number settings change
// under it (the owner sets them as plain fields, telling no one), the row
// holds the same tokens and lays out the same as a copy read whole.
TEST(EqLongRow, EditedRowIsTheRowReadWholeAlsoAfterTheSettingsChange)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TKXEqEditModel m;
        m.SetText(longRow(400));
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE(step);
            randomEdit(m, rng);
            ASSERT_NO_FATAL_FAILURE(expectSameAsFresh(m.Document()));
        }
        // Commas no longer group thousands, then a decimal comma: the next
        // key re-reads every text with the new settings, not only its own.
        TKXEqDocument &doc = m.Document();
        doc.AllowCommaNumbers = false;
        m.SetCaret(&doc, 0);
        m.KeyPress(u'y');
        ASSERT_NO_FATAL_FAILURE(expectSameAsFresh(doc));
        doc.Numbers.SICommaDecimal = true;
        m.KeyDown(Qt::Key_Backspace, Qt::NoModifier);
        ASSERT_NO_FATAL_FAILURE(expectSameAsFresh(doc));
    }
}

// Undo after a long run of edits in a long row gives back each state in
// turn, down to the text it started from.
TEST(EqLongRow, UndoAfterManyEditsRestoresEachStep)
{
    std::mt19937 rng(7);
    TKXEqEditModel m;
    m.SetText(longRow(1500));
    const QString start = m.Document().GetText();
    // The text as each undo record was taken, by the depth it made: a
    // record is taken before its step changes anything.
    std::map<int, QString> recorded;
    int depth = 0;
    m.OnUndoChanged = [&] {
        if (m.UndoDepth() > depth)
            recorded[m.UndoDepth()] = m.Document().GetText();
        depth = m.UndoDepth();
    };
    for (int step = 0; step < 80 && m.UndoDepth() < TKXEqEditModel::kMaxUndoDepth - 10; ++step)
        randomEdit(m, rng);
    ASSERT_GT(m.UndoDepth(), 30);
    while (m.CanUndo()) {
        const int from = m.UndoDepth();
        m.Undo();
        ASSERT_EQ(m.Document().GetText(), recorded[from]) << "undo from depth " << from;
        ASSERT_EQ(m.GetText(), recorded[from]) << "undo from depth " << from;
        ASSERT_NO_FATAL_FAILURE(expectSameAsFresh(m.Document()));
    }
    EXPECT_EQ(m.Document().GetText(), start);
}

// The length the limit reads is the document's text's after every kind of
// edit, and so is the text the model keeps with it (an answer field takes it at every key),
// including those that join or part a mixed number across blanks and a
// function word and the letter after it.
TEST(EqLongRow, TextLengthFollowsEveryEdit)
{
    for (unsigned seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TKXEqEditModel m;
        m.SetText(longRow(300));
        ASSERT_EQ(m.TextLength(), m.Document().GetText().size());
        for (int step = 0; step < 80; ++step) {
            randomEdit(m, rng);
            const QString whole = m.Document().GetText();
            ASSERT_EQ(m.TextLength(), whole.size()) << "step " << step << ": " << whole.toStdString();
            ASSERT_EQ(m.GetText(), m.Document().GetText()) << "step " << step;
        }
    }
    // A whole number and a fraction joined across blanks typed between them
    // and parted again.
    TKXEqEditModel m;
    m.SetText(QStringLiteral("a+12"));
    m.SetCaret(&m.Document(), 4);
    m.TypeText(QStringLiteral("  "));
    m.InsertFraction();
    m.TypeText(QStringLiteral("1"));
    m.KeyDown(Qt::Key_Down, Qt::NoModifier);
    m.TypeText(QStringLiteral("4"));
    ASSERT_TRUE(m.Document().GetText().contains(QStringLiteral("@MNUM"))) << m.Document().GetText().toStdString();
    EXPECT_EQ(m.TextLength(), m.Document().GetText().size());
    EXPECT_EQ(m.GetText(), m.Document().GetText());
    m.SetCaret(&m.Document(), 3);
    m.KeyPress(u'x');
    EXPECT_EQ(m.TextLength(), m.Document().GetText().size()) << m.Document().GetText().toStdString();
    EXPECT_EQ(m.GetText(), m.Document().GetText());
    m.KeyDown(Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_EQ(m.TextLength(), m.Document().GetText().size()) << m.Document().GetText().toStdString();
    EXPECT_EQ(m.GetText(), m.Document().GetText());
    m.Document().Authoring = true;
    EXPECT_EQ(m.TextLength(), m.Document().GetText().size()) << m.Document().GetText().toStdString();
    EXPECT_EQ(m.GetText(), m.Document().GetText());
}
