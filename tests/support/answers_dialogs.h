#pragma once
// Answers the program's Qt dialogs as the user would, for the tests that run the Qt Ui itself.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <functional>

namespace testing_support {

// Answers each dialog of the Qt Ui that opens while it lives, found by the dialog's own show event
// however late it opens: a dialog of the kind expected (a T) is given to answer, any other is a
// failure and is closed, so that a test fails instead of waiting in a dialog for good. The answer
// is given from the event loop once the dialog is shown; a dialog the answer hid before its own
// loop ran is ended again from that loop.
template <class T>
class AnswersDialogs : public QObject {
public:
    explicit AnswersDialogs(std::function<void(T&)> answer) : answer_(std::move(answer)) {
        qApp->installEventFilter(this);
    }
    ~AnswersDialogs() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog) return false;
        if (auto* expected = qobject_cast<T*>(dialog)) {
            ++shown;
            Answer(QPointer<T>(expected));
        } else {
            ADD_FAILURE() << "an unexpected dialog opened: " << dialog->metaObject()->className() << " "
                          << dialog->windowTitle().toStdString();
            Close(QPointer<QDialog>(dialog));
        }
        return false;
    }

private:
    // Answers the dialog once it is shown. One hidden by its answer before its own loop ran is
    // ended again on the next turns (the first that is its loop's ends it); one that stays open
    // after its answer fails and is closed.
    void Answer(QPointer<T> dialog, int turns = 0) {
        QMetaObject::invokeMethod(
            dialog,
            [this, dialog, turns] {
                if (!dialog) return;
                if (turns == 0) {
                    answer_(*dialog);
                } else if (dialog->isVisible()) {
                    ADD_FAILURE() << "the dialog stayed open after its answer";
                    dialog->reject();
                } else {
                    static_cast<QDialog*>(dialog.data())->done(dialog->result());
                }
                if (turns < kTurns) Answer(dialog, turns + 1);
            },
            Qt::QueuedConnection);
    }
    static void Close(QPointer<QDialog> dialog, int turns = 0) {
        QMetaObject::invokeMethod(
            dialog,
            [dialog, turns] {
                if (!dialog) return;
                if (dialog->isVisible()) dialog->reject();
                else dialog->done(dialog->result());
                if (turns < kTurns) Close(dialog, turns + 1);
            },
            Qt::QueuedConnection);
    }
    static constexpr int kTurns = 100;
    std::function<void(T&)> answer_;
};

}  // namespace testing_support
