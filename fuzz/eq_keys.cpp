// Keystrokes in the equation editor, where students type every answer: the
// input is a script of key presses (Qt key codes with modifiers), typed
// characters, typed runs, palette commands, clicks, drags and undo, played
// on the editing model with the document's number options taken from the
// first byte. After the script the content must lay out as a copy of it
// laid out whole does, paint, and read back from its own written text.
#include "equation/KXEqEditModel.h"
#include "equation/KXEqGlyphTables.h"
#include "equation/KXEqNumberSettings.h"
#include "equation/dmPalette.h"
#include "platform/graphics/RecordingCanvas.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// The keys the editor acts on, and a few it must ignore.
constexpr int kKeys[] = {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_End,
                         Qt::Key_Home,   Qt::Key_Left,      Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                         Qt::Key_A,      Qt::Key_B,         Qt::Key_G,    Qt::Key_I,       Qt::Key_N,
                         Qt::Key_O,      Qt::Key_P,         Qt::Key_U,    Qt::Key_6,       Qt::Key_4,
                         Qt::Key_Z,      Qt::Key_M,         Qt::Key_Return, Qt::Key_Escape, Qt::Key_F1};

class Script
{
public:
    Script(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    std::uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

void step(TKXEqEditModel &model, Script &script)
{
    const std::uint8_t op = script.next();
    switch (op % 8) {
    case 0:
    case 1: // the most common input: one typed character
        model.KeyPress(QChar(script.next()));
        return;
    case 2: {
        const std::uint8_t key = script.next();
        Qt::KeyboardModifiers modifiers;
        if (key & 0x80)
            modifiers |= Qt::ShiftModifier;
        if (key & 0x40)
            modifiers |= Qt::ControlModifier;
        model.KeyDown(kKeys[(key & 0x3f) % std::size(kKeys)], modifiers);
        return;
    }
    case 3: { // a typed run, as a paste or a quick typist delivers it
        const int n = script.next() % 32;
        QString run;
        for (int i = 0; i < n && !script.atEnd(); ++i)
            run += QChar(script.next());
        model.TypeText(run);
        return;
    }
    case 4: {
        switch (script.next() % 17) {
        case 0: model.InsertSqrt(); break;
        case 1: model.InsertNthRoot(); break;
        case 2: model.InsertFraction(); break;
        case 3: model.InsertMixedNumber(); break;
        case 4: model.InsertPair(); break;
        case 5: model.InsertAbs(); break;
        case 6: model.InsertSuperscript(); break;
        case 7: model.InsertSubscript(); break;
        case 8: model.InsertSupSub(); break;
        case 9: model.InsertSubSub(); break;
        case 10: model.InsertOverbar(); break;
        case 11: model.InsertDoubleOverbar(); break;
        case 12: model.InsertHat(); break;
        case 13: model.InsertIntegral(); break;
        case 14: model.InsertSum(); break;
        case 15: model.InsertSymbol(script.next() % kEqSymbolCount); break;
        default: {
            // The operator buttons as the palette has them: typing "^"
            // makes a superscript, and no button inserts the "^" operator.
            const auto &entries = TdmPalette::Instance().Entries();
            TdmPalette::Perform(model, entries[script.next() % entries.size()]);
            break;
        }
        }
        return;
    }
    case 5: {
        const int x = script.next() - 16, y = script.next() - 16;
        if (op & 0x80)
            model.DragTo(x, y);
        else
            model.ClickAt(x, y);
        return;
    }
    case 6:
        model.MoveCaret(TKXEqCaretKind(1 + script.next() % 8), op & 0x80); // every kind but Delete
        return;
    default:
        model.Undo();
        return;
    }
}

// Appends every node of the tree with the place and size its layout gave
// it, in tree order.
void describe(TKXEqNode *node, QStringList &out)
{
    out << QStringLiteral("%1 @%2,%3 %4x%5+%6")
               .arg(node->GetTypeName())
               .arg(node->GetLeft())
               .arg(node->GetTop())
               .arg(node->GetWidth())
               .arg(node->GetAscent())
               .arg(node->GetDescent());
    if (node->IsList()) {
        for (TKXEqNode *child : static_cast<TKXEqList *>(node)->GetChildren())
            describe(child, out);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static FakeTextMetrics fake;
    static ScopedTextMetrics scope{fake};
    TKXEqEditModel model;
    TKXEqDocument &doc = model.Document();
    const std::uint8_t flags = data[0];
    doc.AllowDollarNumbers = flags & 2;
    doc.AllowNegParens = flags & 4;
    doc.Numbers.SIComma = flags & 16;
    doc.Numbers.SICommaDecimal = flags & 32;
    doc.SetInterpretFunctions(flags & 64);
    Script script(data + 1, size - 1);
    try {
        while (!script.atEnd())
            step(model, script);
        doc.UpdateLayout();
        RecordingCanvas canvas;
        doc.Paint(canvas);
        // Each edit measured and placed only what it reached: the result is
        // the layout a copy of the same content gets when laid out whole.
        std::unique_ptr<TKXEqDocument> whole = doc.CloneDocument();
        TKXEqNumberSettings::From(doc).ApplyTo(*whole);
        whole->UpdateLayout();
        QStringList edited;
        QStringList fresh;
        describe(&doc, edited);
        describe(whole.get(), fresh);
        if (edited != fresh) {
            qsizetype i = 0;
            while (i < std::min(edited.size(), fresh.size()) && edited[i] == fresh[i])
                ++i;
            std::fprintf(stderr, "<%s>: node %lld laid out as <%s>, whole as <%s>\n", qPrintable(model.GetText()),
                         static_cast<long long>(i), qPrintable(edited.value(i)), qPrintable(fresh.value(i)));
            __builtin_trap();
        }
        // Read back under the same options, the written text must read, and
        // what it reads as must write a text that reads as itself: a saved
        // answer reopens, and saving it again changes nothing more.
        const auto readBack = [&doc](const QString &text) {
            TKXEqDocument again;
            again.AllowDollarNumbers = doc.AllowDollarNumbers;
            again.AllowNegParens = doc.AllowNegParens;
            again.Numbers = doc.Numbers;
            again.SetInterpretFunctions(doc.GetInterpretFunctions());
            again.SetText(text);
            again.UpdateLayout();
            return again.GetText();
        };
        const QString rewritten = readBack(model.GetText());
        const QString third = readBack(rewritten);
        if (third != rewritten) {
            std::fprintf(stderr, "text <%s> reads back as <%s>\n", qPrintable(rewritten), qPrintable(third));
            __builtin_trap();
        }
    } catch (const EKXEqError &e) {
        // A text the editor wrote that it cannot read back is a finding.
        std::fprintf(stderr, "unreadable text <%s>: %s\n", qPrintable(model.GetText()), e.what());
        __builtin_trap();
    }
    return 0;
}
