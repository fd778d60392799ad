/*
 * Lists the objects of one problem in a three-column table of name, kind and value. SetProblem
 * remembers the problem and fills the table through Refresh, which rebuilds it from the object
 * manager; later changes show up only after another Refresh.
 */
#include "player/QMXVarListForm.h"

#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TQMXVarListForm::TQMXVarListForm(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("FrmVarList"));
    setWindowTitle(QStringLiteral("Variables"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind"), QStringLiteral("Value")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list);
    resize(420, 320);
}

void TQMXVarListForm::SetProblem(TQMXProblem *problem)
{
    // The pointer is borrowed and not guarded: pass the new problem or null before the old one is
    // freed, or the next Refresh reads freed memory.
    m_problem = problem;
    Refresh();
}

void TQMXVarListForm::Refresh()
{
    // Cleared before the check, so that without a problem the list ends up empty.
    m_list->clear();
    if (!m_problem || !m_problem->ObjectManager())
        return;
    TQMXObjectManager *objects = m_problem->ObjectManager();
    for (int i = 0; i < objects->GetObjectCount(); ++i) {
        TQMXNamedObject *object = objects->GetObject(i);
        QString value;
        try {
            // A value that cannot be read shows its error text in its own row, and the remaining
            // objects are still listed.
            value = objects->GetObjectText(object->Name());
        } catch (const QbException &e) {
            value = e.message();
        } catch (const std::exception &e) {
            value = QString::fromUtf8(e.what());
        }
        m_list->addTopLevelItem(new QTreeWidgetItem({object->Name(), object->Tag, value}));
    }
}
