// The symbol palettes: the button table, the tool palette's layout and
// enabling, clicks into the focused editor (and only it), the focus staying
// in the editor, targets and palettes freed during a click, and the
// floating palette's rows and visibility.
#include "equation/KXEqEditor.h"
#include "equation/KXEqPaletteButton.h"
#include "equation/dmPalette.h"
#include "equation/frmMorePalette.h"
#include "equation/frmToolPalette.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window like the problem panel: it takes the focus on a click, so a
// palette that let clicks through would take the focus from the editor.
struct PaletteWindow
{
    QWidget window;
    TKXEqEditor *first;
    TKXEqEditor *second;
    TfrmToolPalette *palette;
    PaletteWindow()
    {
        window.setFocusPolicy(Qt::StrongFocus);
        window.resize(500, 300);
        first = new TKXEqEditor(&window);
        first->setGeometry(10, 10, 150, 40);
        second = new TKXEqEditor(&window);
        second->setGeometry(10, 60, 150, 40);
        palette = new TfrmToolPalette(&window);
        palette->move(400, 10);
        window.show();
        QApplication::setActiveWindow(&window);
        first->setFocus();
        QCoreApplication::processEvents();
    }
    ~PaletteWindow()
    {
        if (palette)
            palette->SetEditor(nullptr);
    }
    TKXEqPaletteButton *button(const char *name) const
    {
        for (TKXEqPaletteButton *b : palette->SymbolButtons())
            if (b->Name() == QLatin1String(name))
                return b;
        return nullptr;
    }
    void click(QAbstractButton *b) const { QTest::mouseClick(b, Qt::LeftButton); }
};

TKXEqPaletteButton *moreButton(TfrmMorePalette *more, const char *name)
{
    for (TKXEqPaletteButton *b : more->Buttons())
        if (b->Name() == QLatin1String(name))
            return b;
    return nullptr;
}

} // namespace

TEST(Palette, TableHoldsEveryButtonByGroupAndLooksNamesUp)
{
    const TdmPalette &t = TdmPalette::Instance();
    ASSERT_EQ(t.Entries().size(), 57u);
    const int perGroup[TdmPalette::kGroupCount] = {5, 6, 4, 6, 8, 6, 4, 10, 8};
    int counts[TdmPalette::kGroupCount] = {};
    int lastGroup = 0;
    for (const TdmPaletteEntry &e : t.Entries()) {
        EXPECT_LE(e.Name.size(), 15);
        EXPECT_GE(e.Group, lastGroup) << e.Name.toStdString();
        lastGroup = e.Group;
        ++counts[e.Group];
    }
    for (int g = 0; g < TdmPalette::kGroupCount; ++g)
        EXPECT_EQ(counts[g], perGroup[g]) << g;
    EXPECT_NE(t.Lookup(QStringLiteral("sqrt")), nullptr);
    EXPECT_EQ(t.Lookup(QStringLiteral("SQRT")), nullptr);
    EXPECT_EQ(t.Find(QStringLiteral("SQRT")), t.Lookup(QStringLiteral("sqrt")));
    EXPECT_EQ(t.Find(QStringLiteral("nosuch")), nullptr);
    EXPECT_EQ(t.DefaultMoreButtons().count(QString()), TdmPalette::kGroupCount - 1);
}

TEST(Palette, EachButtonInsertsItsCommandAtTheCaret)
{
    struct Case {
        const char *name;
        const char *text;
    } cases[] = {
        {"plus", "a+"},          {"equal", "a="},       {"sqrt", "a@RT{}"},      {"over", "a@DIV{;}"},
        {"pi", "a&pi;"},         {"super", "a@Sup{}"},  {"imag", "ai"},          {"pair", "a(,)"},
    };
    for (const Case &c : cases) {
        TKXEqEditModel m;
        m.TypeText(QStringLiteral("a"));
        TdmPalette::Perform(m, *TdmPalette::Instance().Lookup(QLatin1String(c.name)));
        EXPECT_EQ(m.GetText(), QLatin1String(c.text)) << c.name;
    }
    // Every button does something and its face can be drawn.
    for (const TdmPaletteEntry &e : TdmPalette::Instance().Entries()) {
        TKXEqEditModel m;
        TdmPalette::Perform(m, e);
        EXPECT_FALSE(m.IsEmpty()) << e.Name.toStdString();
        TKXEqPaletteButton b(e, nullptr);
        EXPECT_FALSE(b.FaceText().isEmpty()) << e.Name.toStdString();
    }
}

TEST(Palette, BuildButtonsKeepsTableOrderTwoToARow)
{
    TfrmToolPalette palette;
    palette.BuildButtons({QStringLiteral("pair"), QStringLiteral("OVER"), QStringLiteral("nosuch"), QStringLiteral("over")});
    ASSERT_EQ(palette.ButtonNames(), (QStringList{QStringLiteral("over"), QStringLiteral("pair")}));
    const QRect over = palette.SymbolButtons()[0]->geometry(), pair = palette.SymbolButtons()[1]->geometry();
    EXPECT_EQ(over.topLeft(), QPoint(5, palette.UndoButton()->geometry().bottom() + 1 + 4));
    EXPECT_EQ(pair.topLeft(), over.topLeft() + QPoint(27, 0));
    EXPECT_EQ(palette.MoreButton()->y(), over.bottom() + 1 + 4);
    EXPECT_EQ(palette.HelpButton()->y(), palette.MoreButton()->y());
    EXPECT_EQ(palette.height(), palette.HelpButton()->geometry().bottom() + 1 + 4);
    EXPECT_EQ(palette.width(), palette.HelpButton()->geometry().right() + 1 + 3);
    EXPECT_EQ(palette.SymbolButtons()[0]->objectName(), QStringLiteral("btnPaletteOver"));

    palette.SetDefaultButtons();
    EXPECT_EQ(palette.ButtonNames(), (QStringList{"over", "mnum", "super", "abs", "sqrt", "nroot", "sub", "pair"}));
    // The third button starts the second row.
    EXPECT_EQ(palette.SymbolButtons()[2]->pos(), palette.SymbolButtons()[0]->pos() + QPoint(0, 27));
}

TEST(Palette, ButtonsAreEnabledWithATargetOrOnDemand)
{
    PaletteWindow w;
    TfrmToolPalette &p = *w.palette;
    p.SetDefaultButtons();
    auto enabled = [&] {
        QList<bool> states{p.MoreButton()->isEnabled(), p.UndoButton()->isEnabled()};
        for (auto *b : p.SymbolButtons())
            states << b->isEnabled();
        return states;
    };
    EXPECT_FALSE(enabled().contains(true));
    p.SetEditorOnDemand(true);
    EXPECT_TRUE(p.MoreButton()->isEnabled());
    EXPECT_TRUE(w.button("sqrt")->isEnabled());
    EXPECT_FALSE(p.UndoButton()->isEnabled()); // nothing to undo, no editor
    p.SetEditorOnDemand(false);
    p.SetEditor(w.first);
    EXPECT_TRUE(w.button("sqrt")->isEnabled());
    EXPECT_FALSE(p.UndoButton()->isEnabled());
    // Undo follows the target's undo stack, and undoes in it.
    w.click(w.button("sqrt"));
    EXPECT_TRUE(p.UndoButton()->isEnabled());
    w.click(p.UndoButton());
    EXPECT_TRUE(w.first->IsEmpty());
    EXPECT_FALSE(p.UndoButton()->isEnabled());
}

TEST(Palette, ClickInsertsAtTheFocusedTargetsCaretAndKeepsTheFocus)
{
    PaletteWindow w;
    w.palette->SetDefaultButtons();
    w.palette->SetEditor(w.first);
    QTest::keyClicks(w.first, QStringLiteral("2"));
    w.click(w.button("sqrt"));
    QTest::keyClicks(w.first, QStringLiteral("9"));
    EXPECT_EQ(w.first->GetText(), QStringLiteral("2@RT{9}"));
    // The window around takes clicks, but not this one.
    EXPECT_EQ(QApplication::focusWidget(), w.first);
    // Tab still goes from the first field to the second.
    QWidget *next = w.first->nextInFocusChain();
    while (next != w.first && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, w.second);

    // The second field gets the next symbol where its caret is.
    w.second->setFocus();
    w.palette->SetEditor(w.second);
    QTest::keyClicks(w.second, QStringLiteral("x"));
    w.click(w.button("super"));
    QTest::keyClicks(w.second, QStringLiteral("2"));
    EXPECT_EQ(w.second->GetText(), QStringLiteral("x@Sup{2}"));
    EXPECT_EQ(w.first->GetText(), QStringLiteral("2@RT{9}"));
    EXPECT_EQ(QApplication::focusWidget(), w.second);
}

TEST(Palette, ClickDoesNothingWithoutAFocusedTarget)
{
    PaletteWindow w;
    w.palette->SetDefaultButtons();
    // Targeted but without the focus.
    w.palette->SetEditor(w.first);
    w.second->setFocus();
    EXPECT_FALSE(w.palette->SymbolClicked(QStringLiteral("sqrt")));
    EXPECT_TRUE(w.first->IsEmpty());
    EXPECT_TRUE(w.second->IsEmpty());
    // No target at all.
    w.palette->SetEditor(nullptr);
    EXPECT_FALSE(w.palette->SymbolClicked(QStringLiteral("sqrt")));
    EXPECT_TRUE(w.second->IsEmpty());
    // A read-only target takes nothing.
    w.palette->SetEditor(w.second);
    w.second->SetReadOnly(true);
    EXPECT_FALSE(w.palette->SymbolClicked(QStringLiteral("sqrt")));
    EXPECT_TRUE(w.second->IsEmpty());
}

TEST(Palette, OnDemandAsksForAnEditorAndSurvivesWhatTheHandlerFrees)
{
    PaletteWindow w;
    w.palette->SetDefaultButtons();
    w.palette->SetEditorOnDemand(true);
    int asked = 0;
    w.palette->SetOnNeedEditor([&](TfrmToolPalette *) {
        ++asked;
        w.second->setFocus();
        return w.second;
    });
    EXPECT_TRUE(w.palette->SymbolClicked(QStringLiteral("over")));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.second->GetText(), QStringLiteral("@DIV{;}"));
    EXPECT_EQ(w.palette->Editor(), w.second);

    // The handler frees the editor it would give.
    w.palette->SetEditor(nullptr);
    w.palette->SetOnNeedEditor([&](TfrmToolPalette *) {
        delete w.second;
        w.second = nullptr;
        return static_cast<TKXEqEditor *>(nullptr);
    });
    EXPECT_FALSE(w.palette->SymbolClicked(QStringLiteral("over")));

    // The handler frees the palette itself.
    w.palette->SetOnNeedEditor([&](TfrmToolPalette *sender) {
        delete sender;
        w.palette = nullptr;
        return w.first;
    });
    QPointer<TfrmToolPalette> palette = w.palette;
    EXPECT_FALSE(palette->SymbolClicked(QStringLiteral("over")));
    EXPECT_TRUE(palette.isNull());
    EXPECT_TRUE(w.first->IsEmpty());
}

TEST(Palette, TargetFreedWhileTargetedLeavesThePaletteHarmless)
{
    PaletteWindow w;
    w.palette->SetDefaultButtons();
    w.palette->SetEditor(w.first);
    delete w.first;
    w.first = nullptr;
    EXPECT_EQ(w.palette->Editor(), nullptr);
    EXPECT_FALSE(w.palette->SymbolClicked(QStringLiteral("sqrt")));
    w.palette->UpdateButtons();
    EXPECT_FALSE(w.palette->UndoButton()->isEnabled());
}

TEST(Palette, ButtonsRebuiltFromTheirOwnClick)
{
    PaletteWindow w;
    w.palette->SetDefaultButtons();
    w.palette->SetEditor(w.first);
    // The owner lays the problem out again on every change.
    QObject::connect(w.first, &TKXEqEditor::changed, w.palette, [&] { w.palette->BuildButtons({QStringLiteral("pi")}); });
    QPointer<TKXEqPaletteButton> sqrt = w.button("sqrt");
    w.click(sqrt);
    EXPECT_EQ(w.first->GetText(), QStringLiteral("@RT{}"));
    EXPECT_EQ(w.palette->ButtonNames(), QStringList{QStringLiteral("pi")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sqrt.isNull());
}

TEST(Palette, FloatingPaletteRowsGroupsAndSeparators)
{
    TfrmToolPalette owner;
    TfrmMorePalette more(&owner);
    EXPECT_EQ(more.Columns(), 10);
    const int bevels = TfrmMorePalette::kMainBevel + TfrmMorePalette::kPaletteBevel;
    EXPECT_EQ(more.width(), 2 * (bevels + 5) + 270);
    // A group of four, then one of six that does not fit after it and the
    // gap, so it starts a new row under a separator.
    more.BuildButtons({"alpha", "beta", "gamma", "theta", "", "pi", "inf", "imag", "exp", "mu", "rho", "nosuch", "", "sum"});
    ASSERT_EQ(more.Buttons().size(), 11);
    const QPoint first = more.Buttons()[0]->pos();
    EXPECT_EQ(more.Buttons()[3]->pos(), first + QPoint(3 * 27, 0));
    EXPECT_EQ(more.Buttons()[4]->pos(), first + QPoint(0, 30)); // pi
    EXPECT_EQ(more.Buttons()[10]->pos(), first + QPoint(6 * 27 + 12, 30)); // sum beside the group
    ASSERT_EQ(more.Separators().size(), 1);
    EXPECT_EQ(more.Separators()[0].top(), first.y() + 30 - 3);
    EXPECT_EQ(more.MainPanel()->height(), first.y() + 30 + 35);
    // A run longer than a row fills rows.
    more.SetColumns(3);
    EXPECT_EQ(more.Buttons()[3]->pos(), more.Buttons()[0]->pos() + QPoint(0, 30));
    // Every button by default.
    more.DefaultButtons();
    EXPECT_EQ(more.Buttons().size(), 57);
}

TEST(Palette, FloatingPaletteFollowsTheTargetAndInsertsThere)
{
    PaletteWindow w;
    w.palette->SetDefaultButtons();
    w.palette->SetMoreButtons({QStringLiteral("pi"), QStringLiteral("inf")});
    w.palette->SetEditor(w.first);
    w.palette->ShowMorePalette();
    TfrmMorePalette *more = w.palette->MorePalette();
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->isVisible());
    EXPECT_EQ(more->Buttons().size(), 2);
    w.click(moreButton(more, "inf"));
    EXPECT_EQ(w.first->GetText(), QStringLiteral("&inf;"));
    EXPECT_EQ(QApplication::focusWidget(), w.first);
    // Hidden while no editor is served, back when one is.
    w.palette->SetEditor(nullptr);
    EXPECT_FALSE(more->isVisible());
    w.palette->SetEditor(w.second);
    EXPECT_TRUE(more->isVisible());
    EXPECT_EQ(more->Editor(), w.second);
    // Closed by the student: it stays closed when the target changes.
    more->hide();
    w.palette->SetEditor(nullptr);
    w.palette->SetEditor(w.first);
    EXPECT_FALSE(more->isVisible());
}

TEST(Palette, FreeingThePaletteLeavesTheEditorFocused)
{
    PaletteWindow w;
    w.palette->SetEditor(w.first);
    ASSERT_EQ(QApplication::focusWidget(), w.first);
    delete w.palette;
    w.palette = nullptr;
    EXPECT_EQ(QApplication::focusWidget(), w.first);
    w.second->setFocus(); // no palette left to follow the focus
    EXPECT_EQ(QApplication::focusWidget(), w.second);
}
