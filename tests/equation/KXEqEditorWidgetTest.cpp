// The editor widget, the label and the response hint, offscreen with real
// fonts.
#include "equation/KXEqDivide.h"
#include "equation/KXEqEditor.h"
#include "equation/KXEqLabel.h"
#include "equation/frmResponseHint.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/UiService.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ShownEditor
{
    QWidget window;
    TKXEqEditor *editor;
    ShownEditor()
    {
        editor = new TKXEqEditor(&window);
        window.resize(400, 200);
        window.show();
        editor->setFocus();
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

TEST(EqEditorWidget, TypedKeysAndCtrlZUndoStepByStep)
{
    ShownEditor w;
    TKXEqEditor *ed = w.editor;
    QSignalSpy changed(ed, &TKXEqEditor::changed);
    QTest::keyClicks(ed, QStringLiteral("abc+d"));
    EXPECT_EQ(ed->GetText(), QStringLiteral("abc+d"));
    EXPECT_EQ(changed.count(), 5);
    QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed->GetText(), QStringLiteral("abc"));
    QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed->GetText(), QString());
    EXPECT_FALSE(ed->CanUndo());
}

// Typing stops at the longest answer the field holds, and the student is
// told so rather than losing keys without a word.
TEST(EqEditorWidget, TypingPastTheLengthLimitIsRefusedAndSaid)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    ShownEditor w;
    TKXEqEditor *ed = w.editor;
    const int limit = TKXEqEditModel::kMaxTextLength;
    ed->Model().SetText(QString(limit - 1, u'x'));
    ed->Model().MoveCaret(TKXEqCaretKind::End);
    QTest::keyClick(ed, Qt::Key_Y);
    EXPECT_TRUE(ui.requests().isEmpty()) << "the last character that fits";
    QTest::keyClick(ed, Qt::Key_Z);
    EXPECT_EQ(ed->GetText().size(), limit);
    EXPECT_TRUE(ed->GetText().endsWith(u'y'));
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_TRUE(ui.requests()[0].text.startsWith(QStringLiteral("This answer cannot grow any longer")));
}

TEST(EqEditorWidget, TabMovesBetweenFieldsThenOutEnterIsReported)
{
    ShownEditor w;
    TKXEqEditor *ed = w.editor;
    QSignalSpy tabOut(ed, &TKXEqEditor::tabOut);
    QSignalSpy enter(ed, &TKXEqEditor::returnPressed);
    ed->Model().InsertPair();
    QTest::keyClicks(ed, QStringLiteral("1"));
    QTest::keyClick(ed, Qt::Key_Tab);
    QTest::keyClicks(ed, QStringLiteral("2"));
    EXPECT_EQ(ed->GetText(), QStringLiteral("(1,2)"));
    EXPECT_EQ(tabOut.count(), 0);
    QTest::keyClick(ed, Qt::Key_Tab); // over the closing bracket
    EXPECT_EQ(tabOut.count(), 0);
    QTest::keyClick(ed, Qt::Key_Tab);
    EXPECT_EQ(tabOut.count(), 1);
    EXPECT_TRUE(ed->hasFocus());
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
}

TEST(EqEditorWidget, AutoSizeGrowsReadOnlyTakesNoKeysNorFocus)
{
    ShownEditor w;
    TKXEqEditor *ed = w.editor;
    ed->SetAutoSize(true);
    const QSize empty = ed->size();
    QTest::keyClicks(ed, QStringLiteral("x"));
    ed->Model().InsertFraction();
    QTest::keyClicks(ed, QStringLiteral("123"));
    EXPECT_GT(ed->width(), empty.width());
    EXPECT_GT(ed->height(), empty.height());
    EXPECT_EQ(ed->size(), ed->sizeHint());

    ed->SetReadOnly(true);
    EXPECT_EQ(ed->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(ed->EqDocument().GetColorize());
    const QString before = ed->GetText();
    QTest::keyClicks(ed, QStringLiteral("9"));
    EXPECT_EQ(ed->GetText(), before);
}

// The editor tells a scrolling host where its caret is, in its own pixels,
// so that a long answer can be scrolled to keep the caret in sight.
TEST(EqEditorWidget, CursorRectangleFollowsTheCaret)
{
    ShownEditor w;
    TKXEqEditor *ed = w.editor;
    ed->SetAutoSize(true);
    QTest::keyClicks(ed, QStringLiteral("1000/1.05^3"));
    const QRect inExponent = ed->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QTest::keyClick(ed, Qt::Key_Right);
    QTest::keyClicks(ed, QStringLiteral("+2000"));
    const QRect atEnd = ed->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QTest::keyClick(ed, Qt::Key_Home);
    const QRect atStart = ed->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    for (const QRect &r : {inExponent, atEnd, atStart}) {
        EXPECT_TRUE(r.isValid());
        EXPECT_TRUE(ed->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    EXPECT_LT(inExponent.bottom(), atEnd.bottom()) << "the exponent's caret sits higher";
    EXPECT_LT(atStart.x(), inExponent.x());
    EXPECT_LT(inExponent.x(), atEnd.x());
    EXPECT_GE(atEnd.right(), ed->width() - 2 * ed->BevelWidth() - 1);
}

// The caret is drawn wherever it stands, also at the very start of the
// equation, where its rectangle begins one pixel left of the first glyph.
TEST(EqEditorWidget, CaretIsDrawnAtTheStartAndTheEnd)
{
    ShownEditor w;
    TKXEqEditor *ed = w.editor;
    ed->SetAutoSize(true);
    QTest::keyClicks(ed, QStringLiteral("5"));
    const auto caretColumns = [&] {
        // Columns dark over the caret rectangle's height (less what the
        // bevel may cover).
        const QRect c = ed->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QImage img(ed->size(), QImage::Format_ARGB32);
        ed->render(&img);
        QList<int> columns;
        for (int x = 0; x < img.width(); ++x) {
            int dark = 0;
            for (int y = std::max(0, c.top()); y <= std::min(img.height() - 1, c.bottom()); ++y)
                dark += qGray(img.pixel(x, y)) < 128;
            if (dark >= c.height() - 2 * ed->BevelWidth())
                columns << x;
        }
        return columns;
    };
    for (Qt::Key key : {Qt::Key_End, Qt::Key_Home}) {
        QTest::keyClick(ed, key);
        const QRect c = ed->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QList<int> columns = caretColumns();
        EXPECT_FALSE(columns.isEmpty()) << "no caret drawn after key " << key << " at x " << c.x();
        for (int x : columns)
            EXPECT_LE(std::abs(x - c.x()), ed->BevelWidth()) << "key " << key;
    }
}

TEST(EqEditorWidget, ClickPutsTheCaretAndPaintingShowsTheEquation)
{
    ShownEditor w;
    TKXEqEditor *ed = w.editor;
    ed->SetText(QStringLiteral("abc"));
    ed->SetAutoSize(true);
    const int y = ed->height() / 2;
    QTest::mouseClick(ed, Qt::LeftButton, {}, QPoint(ed->BevelWidth(), y));
    EXPECT_EQ(ed->Model().CaretPos(), 0);
    QTest::mouseClick(ed, Qt::LeftButton, {}, QPoint(ed->width() - 1, y));
    EXPECT_EQ(ed->Model().CaretPos(), 3);
    QImage img(ed->size(), QImage::Format_ARGB32);
    ed->render(&img);
    int dark = 0;
    for (int yy = 0; yy < img.height(); ++yy)
        for (int xx = 3; xx < img.width() - 3; ++xx)
            dark += qGray(img.pixel(xx, yy)) < 100;
    EXPECT_GT(dark, 20);
}

TEST(EqLabel, TextModeShowsTheTextAsIs)
{
    TKXEqLabel label;
    label.SetTextMode(true);
    label.SetText(QStringLiteral("x^2"));
    EXPECT_EQ(label.GetText(), QStringLiteral("x^2"));
    EXPECT_EQ(label.size(), label.GetContentExtent());

    TKXEqLabel eq;
    eq.SetText(QStringLiteral("x^{2}"));
    EXPECT_EQ(eq.GetText(), QStringLiteral("x@Sup{2}"));
    EXPECT_EQ(eq.size(), QSize(eq.EqDocument().GetWidth(), eq.EqDocument().GetHeight()));
}

TEST(EqLabel, ABadTextShowsTheErrorFormAndStillRaises)
{
    TKXEqLabel label;
    EXPECT_THROW(label.SetText(QStringLiteral("@DIV{1;")), EKXEqError);
    EXPECT_TRUE(label.EqError());
    QSize errorSize = TextMetrics::extent(label.EqFont(), QStringLiteral("!!ERROR"));
    errorSize.rheight() -= label.EqDocument().GetFontMetrics().internalLeading;
    EXPECT_EQ(label.size(), errorSize);
    EXPECT_TRUE(label.TrySetText(QStringLiteral("a")));
    EXPECT_FALSE(label.EqError());
}

TEST(EqLabel, AlignmentsPlaceTheContentInTheClientArea)
{
    TKXEqLabel label;
    label.SetText(QStringLiteral("ab"));
    const QSize content = label.GetContentExtent();
    label.SetAutoSize(false);
    label.resize(200, 100);
    EXPECT_EQ(label.ContentOffset(), QPoint(0, 0));
    label.SetAlignment(Qt::AlignHCenter);
    label.SetVAlignment(TKXVAlignment::taMiddle);
    EXPECT_EQ(label.ContentOffset(), QPoint((200 - content.width()) / 2, (100 - content.height()) / 2));
    label.SetAlignment(Qt::AlignRight);
    label.SetVAlignment(TKXVAlignment::taBottom);
    EXPECT_EQ(label.ContentOffset(), QPoint(200 - content.width(), 100 - content.height()));

    // The picture is centred too: the ink's centre lies near the client's.
    label.SetAlignment(Qt::AlignHCenter);
    label.SetVAlignment(TKXVAlignment::taMiddle);
    QImage img(label.size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    label.render(&img);
    int minX = 1000, maxX = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_NEAR((minX + maxX) / 2, 100, content.width() / 2);
}

TEST(EqResponseHint, ParsesEachResponseOnceAndReportsErrorsOnce)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    TfrmResponseHint hint;
    hint.SetResponse(QStringLiteral("x+1"));
    EXPECT_EQ(hint.ResponseLabel()->GetText(), QStringLiteral("x+1"));
    const QRect back = hint.BackRect();
    EXPECT_EQ(hint.size(), QSize(back.width() + 2, back.height() + 2));
    EXPECT_EQ(hint.ResponseLabel()->x(), hint.StaticTextRect().left() + hint.StaticTextRect().width() + 1);

    hint.SetResponse(QStringLiteral("@DIV{"));
    hint.SetResponse(QStringLiteral("@DIV{"));
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_TRUE(ui.requests()[0].text.startsWith(QStringLiteral("Error parsing expression:@DIV{\r\n")));
    EXPECT_EQ(ui.requests()[0].kind, MsgKind::Error);
    EXPECT_FALSE(hint.ResponseLabel()->EqError());
    EXPECT_EQ(hint.ResponseLabel()->GetText(), QStringLiteral("!ERROR"));
}

namespace {

// Scripts, fractions nested a few deep, a root, brackets, bold, entities
// and italic letters: marks of every kind, some standing a little outside
// their boxes.
QString paintSampleText()
{
    QString nested = QStringLiteral("x");
    for (int i = 0; i < 5; ++i)
        nested = QStringLiteral("a+@DIV{") + nested + QStringLiteral(";b+1}");
    return QStringLiteral("f@Sup{2}+(@DIV{a+1;b@Sub{i}})-@RT{y;3}&times;@b{z}&alpha;@SupSub{k;n;0}=") + nested;
}

// The tiles of `area`, at sizes that do not divide it evenly.
QList<QRect> tilesOf(const QRect &area, const QSize &tile)
{
    QList<QRect> out;
    for (int y = area.top(); y <= area.bottom(); y += tile.height())
        for (int x = area.left(); x <= area.right(); x += tile.width())
            out << (QRect(QPoint(x, y), tile) & area);
    return out;
}

} // namespace

// Painting skips the nodes wholly outside the painter's clip: each clipped
// part must still come out exactly as the whole picture shows it, also in
// the mirrored mapping of right-to-left grids.
TEST(EqPaintPart, EveryClippedPartMatchesTheWholePicture)
{
    TKXEqDocument doc;
    doc.SetText(paintSampleText());
    doc.UpdateLayout();
    const QSize size(doc.GetWidth() + 20, doc.GetHeight() + 20);
    for (int mirror : {0, size.width()}) {
        const auto paint = [&](QImage &image, const QRect *clip) {
            image.fill(Qt::white);
            QPainter painter(&image);
            if (clip)
                painter.setClipRect(*clip);
            PainterCanvas canvas(painter);
            canvas.setMirrorWidth(mirror);
            canvas.setOrigin(QPoint(mirror ? 0 : 10, 10));
            doc.Paint(canvas);
        };
        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        paint(whole, nullptr);
        QImage part(size, QImage::Format_ARGB32_Premultiplied);
        for (const QRect &tile : tilesOf(QRect(QPoint(), size), QSize(53, 29))) {
            paint(part, &tile);
            ASSERT_EQ(part.copy(tile), whole.copy(tile)) << "mirror " << mirror << " tile " << tile.x() << "," << tile.y();
        }
    }
}

namespace {

// Every window onto the widget (as a scrolled page shows it) is painted as
// the same part of the whole widget.
void expectWindowsMatchTheWhole(QWidget &widget, const char *what)
{
    QImage whole(widget.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::red);
    widget.render(&whole);
    for (const QRect &window : tilesOf(widget.rect(), QSize(97, 41))) {
        QImage shown(window.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::red);
        widget.render(&shown, QPoint(), QRegion(window));
        ASSERT_EQ(shown, whole.copy(window)) << what << " window " << window.x() << "," << window.y();
    }
}

} // namespace

// The editor, before and after typing, and a label whose equation is
// centred in a larger box: each paints only the nodes in the part being
// painted, and every part comes out as the whole control shows it.
TEST(EqEditorWidget, AWindowOntoTheControlShowsWhatTheWholeControlShows)
{
    TKXEqEditor editor;
    editor.SetAutoSize(true);
    editor.SetText(paintSampleText());
    expectWindowsMatchTheWhole(editor, "editor");
    editor.Model().KeyPress(u'7');
    expectWindowsMatchTheWhole(editor, "editor after a key");

    TKXEqLabel label;
    label.SetText(paintSampleText());
    label.SetAutoSize(false);
    label.resize(label.GetContentExtent() + QSize(60, 40));
    label.SetAlignment(Qt::AlignHCenter);
    label.SetVAlignment(TKXVAlignment::taMiddle);
    expectWindowsMatchTheWhole(label, "label");
}

// In a host that flows equations in its text (an essay), Right out of a
// fraction's denominator at the end of the equation leaves the equation at
// once, as Left out of the numerator at its start does; inside the
// equation the keys move as before.
TEST(EqEditorWidget, ArrowsOutOfAPartAtAnEndLeaveTheEquation)
{
    ShownEditor w;
    TKXEqEditor *ed = w.editor;
    QSignalSpy out(ed, &TKXEqEditor::arrowOut);
    ed->Model().SetText(QStringLiteral("@DIV{1;2}"));
    auto *frac = dynamic_cast<TKXEqDivide *>(ed->Model().Document().GetChild(0));
    ASSERT_TRUE(frac);
    ed->Model().SetCaret(frac->GetArg(1), 1);
    QTest::keyClick(ed, Qt::Key_Right);
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out.takeFirst().at(0).toBool(), false);
    ed->Model().SetCaret(frac->GetArg(0), 0);
    QTest::keyClick(ed, Qt::Key_Left);
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out.takeFirst().at(0).toBool(), true);
    // With more after the fraction, Right from it stays in the equation.
    ed->Model().SetText(QStringLiteral("@DIV{1;2}+3"));
    frac = dynamic_cast<TKXEqDivide *>(ed->Model().Document().GetChild(0));
    ASSERT_TRUE(frac);
    ed->Model().SetCaret(frac->GetArg(1), 1);
    QTest::keyClick(ed, Qt::Key_Right);
    EXPECT_EQ(out.count(), 0);
}

// The times and division signs of a European keyboard are the equation's
// product and division; a character the equation has no use for is refused
// by the editor itself. Neither is handed on to the widget around it (an
// essay's text would type it beside the equation).
TEST(EqEditorWidget, SignsOfOtherKeyboardsAreTakenOrRefusedNeverHandedOn)
{
    struct Case {
        const char16_t *typed;
        const char16_t *text;
    };
    const Case cases[] = {
        {u"2\u00d73", u"2*3"},
        {u"6\u00f73", u"6&div;3"},
        {u"2\u00b2\u00e9\u00b5", u"2"},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        ShownEditor w;
        TKXEqEditor *ed = w.editor;
        int handedOn = 0;
        for (const QChar ch : typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            press.setAccepted(false);
            QCoreApplication::sendEvent(ed, &press);
            handedOn += press.isAccepted() ? 0 : 1;
        }
        EXPECT_EQ(handedOn, 0);
        EXPECT_EQ(ed->GetText(), QString::fromUtf16(c.text));
    }
}
