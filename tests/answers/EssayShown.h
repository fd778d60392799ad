// The essay fixture shown offscreen in a page of 700 x 900, as the student
// sees it: its problem, the page, the essay's controls and typing into it.
#pragma once

#include "common/TestSupport.h"

#include "answers/QMXEssay.h"
#include "answers/QMXEssayControl.h"
#include "display/QMXProblemView.h"
#include "platform/richview/RichViewEdit.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <memory>

struct ShownEssay {
    std::unique_ptr<TQMXProblem> problem = std::make_unique<TQMXProblem>();
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    QPointer<TQMXProblemView> view;

    // With saved work: shown for review, or (reviewMode false) resumed by
    // the student.
    explicit ShownEssay(const QByteArray &review = {}, const QString &fixture = QStringLiteral("answers/essay.qmx"),
                   bool reviewMode = true)
    {
        problem->LoadFromFile(testsupport::fixturePath(fixture));
        if (!review.isEmpty()) {
            problem->Modes.ReviewMode = reviewMode;
            problem->LoadReviewDataFromBytes(review);
        }
        host->resize(700, 900);
        host->show();
        view = new TQMXProblemView(problem.get(), host.get());
        view->ModalThroughService = true;
        view->Display();
        QApplication::processEvents();
    }
    ~ShownEssay()
    {
        host.reset();
        problem.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TQMXEssay *essay() const
    {
        return qobject_cast<TQMXEssay *>(problem->ObjectManager()->FindObject(QStringLiteral("ES1")));
    }
    TQMXEssayControl *control(const QString &kind = {}, const char *object = "ES1") const
    {
        for (auto *c : host->findChildren<TQMXEssayControl *>())
            if (c->Essay && c->Essay->Name() == QLatin1String(object) && c->Kind == kind)
                return c;
        return nullptr;
    }
    rv::RichViewEdit *editor() const { return control()->Editor(); }
    TQMXControlInfo *info() const { return problem->ObjectManager()->FindControlInfo(control()); }
    void type(const QString &text) const
    {
        editor()->setFocus();
        // Key clicks know no line break: a "\n" is the Return key.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(editor(), Qt::Key_Return);
            QTest::keyClicks(editor(), lines[i]);
        }
        QApplication::processEvents();
    }
};
