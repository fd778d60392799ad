/*
 * Builds a two-column list window and fills it with the rows VarList::ArrayElements makes from an
 * array.
 */
#include "player/FormArrayView.h"

#include "player/VarListContent.h"
#include "player/VarListWidgets.h"
#include "problem/QMXArray.h"

#include <QTreeWidget>
#include <QVBoxLayout>

TfrmArrayView::TfrmArrayView(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmArrayView"));
    // Closing frees the window, so TFrmVarList::ShowSelectedArray can open one and keep no pointer
    // to it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lstValues = VarListWidgets::NewReportList(this, QStringLiteral("lstValues"),
                                              {QStringLiteral("Index"), QStringLiteral("Value")});
    layout->addWidget(lstValues);
    resize(263, 361);
}

// The rows are made during this call; later changes to the array need another call.
void TfrmArrayView::ShowArray(TQMXArray &array)
{
    setWindowTitle(array.Name());
    VarListWidgets::FillReportList(*lstValues, VarList::ArrayElements(array));
}
