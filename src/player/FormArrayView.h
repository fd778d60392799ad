// A small window that lists the elements of one array of the problem shown
// in the variable inspector: the element's number counted from 1 and its
// value (or why it has none). The inspector opens one per double-click, so
// several arrays can be compared side by side.
#pragma once

#include <QWidget>

class QTreeWidget;
class TQMXArray;

class TfrmArrayView : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmArrayView(QWidget *owner);
    // The caption becomes the array's name; the list its elements, sorted
    // by their text as a list view sorts ("10" before "2").
    void ShowArray(TQMXArray &array);

    QTreeWidget *lstValues = nullptr;
};
