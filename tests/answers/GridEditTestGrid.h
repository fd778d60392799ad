// A draw grid for editor tests: cell texts, border, limit, edit style and
// pick-list items set per test; the grid's keys are recorded. Grids are
// shown offscreen in an active window with the focus.
#pragma once

#include "answers/KXDrawGrid.h"
#include "answers/KXInplaceEditList.h"
#include "answers/PopupListbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVector>
#include <gtest/gtest.h>
#include <map>
#include <utility>

class EditTestGrid : public TKXDrawGrid
{
public:
    std::map<std::pair<int, int>, QString> texts;
    std::map<std::pair<int, int>, int> spans;
    QRect border{QPoint(0, 0), QPoint(0, 0)};
    int limit = 0;
    TCellEditStyle style = TCellEditStyle::cesPlain;
    bool listEditor = false;
    int dropDownRows = 0;
    QStringList items;
    int itemRequests = 0;
    int buttonClicks = 0;
    QVector<std::pair<int, Qt::KeyboardModifiers>> keys;

    EditTestGrid() { SetOptions(Options().with(goEditing)); }

    void show404x204()
    {
        resize(404, 204);
        show();
        QApplication::setActiveWindow(this);
        setFocus();
    }
    TKXInplaceEditList *listEdit() const { return qobject_cast<TKXInplaceEditList *>(InplaceEditor()); }
    QString text(int c, int r) const
    {
        const auto it = texts.find({c, r});
        return it == texts.end() ? QString() : it->second;
    }

    void GetCellBorder(int, int, QRect &b) override { b = border; }
    int GetCellSpan(int c, int r) override
    {
        const auto it = spans.find({c, r});
        return it == spans.end() ? 1 : it->second;
    }
    bool KeyDown(int key, Qt::KeyboardModifiers shift) override
    {
        keys.push_back({key, shift});
        return TKXDrawGrid::KeyDown(key, shift);
    }

protected:
    QString GetEditText(int c, int r) override { return text(c, r); }
    void SetEditText(int c, int r, const QString &v) override { texts[{c, r}] = v; }
    int GetEditLimit() override { return limit; }
    TCellEditStyle GetEditStyle(int, int) override { return style; }
    TKXInplaceEdit *CreateEditor() override
    {
        if (!listEditor)
            return TKXDrawGrid::CreateEditor();
        auto *e = new TKXInplaceEditList(this);
        e->SetDropDownRows(dropDownRows);
        e->OnGetPickListItems = [this](int, int, QStringList &list) {
            ++itemRequests;
            list = items;
        };
        e->OnEditButtonClick = [this](TKXCustomGrid *) { ++buttonClicks; };
        return e;
    }
};

// Sends one key press as the keyboard would, with the character it types.
inline void pressKey(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QString text;
    switch (key) {
    case Qt::Key_Return: text = QStringLiteral("\r"); break;
    case Qt::Key_Escape: text = QString(QChar(27)); break;
    case Qt::Key_Tab: text = QStringLiteral("\t"); break;
    case Qt::Key_Backspace: text = QStringLiteral("\b"); break;
    default:
        if (key >= Qt::Key_A && key <= Qt::Key_Z && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
            text = QString(QChar(key - Qt::Key_A + 'a'));
        else if (key >= Qt::Key_A && key <= Qt::Key_Z && (mods & Qt::ControlModifier))
            text = QString(QChar(key - Qt::Key_A + 1));
        break;
    }
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Editors and pick lists go with deleteLater: each test runs those
// deletions when it ends, so nothing outlives it.
class GridEditorTest : public ::testing::Test
{
protected:
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
