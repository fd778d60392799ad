// The navigation list a course server sends for a plain exercise list
// ("navigation"), a test ("testresults") or a homework ("HomeworkResults"):
// read into item records and the list's settings. Pure reading; the control
// hands the result to the panel.
#pragma once

#include "player/QMXExerciseInfo.h"
#include "platform/core/Exception.h"

#include <QByteArray>
#include <memory>
#include <vector>

QB_DECLARE_EXCEPTION(ENavigationListError, QbException);

struct TNavigationList {
    enum Kind { Plain, Test, Homework };
    Kind kind = Plain;
    std::vector<std::unique_ptr<TQMXExerciseInfo>> items;

    // "navigation"
    bool useOrdinals = false;
    // "testresults"
    int timeSpent = 0;
    int timeLimit = -1;
    int warningLimit = -1;
    bool showTime = false;
    bool profView = false;
    bool usePlainText = false;
    QString handedIn;
    // "testresults" and "HomeworkResults"
    bool partialCredit = false;
    // "HomeworkResults"
    bool noRetries = false;
};

// Reads a navigation list document. Raises ENavigationListError with
// "Navigation XML contains no root node" or "Navigation XML contains unknown
// root node <name>", and xml::XmlParseError for a document that is not well
// formed.
TNavigationList ReadNavigationList(const QByteArray &document);
