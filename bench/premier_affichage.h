#pragma once
// Ends the program right after the first paint of its window, once that paint has been
// flushed, and prints the moment (CLOCK_MONOTONIC, ms) on stdout: the start-up benchmark
// times a run from fork to that moment. Leaving by _Exit keeps the tear-down of the
// widgets, which no user waits for, out of the measure.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ibead::banc {

class QuitterApresPeinture : public QObject {
public:
    explicit QuitterApresPeinture(QWidget* fenetre) : QObject(fenetre) {
        fenetre->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (!vu_ && e->type() == QEvent::Paint) {
            vu_ = true;
            // Queued: the paint and its flush to the window finish first.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    timespec ts{};
                    clock_gettime(CLOCK_MONOTONIC, &ts);
                    std::printf("peint %.3f\n", ts.tv_sec * 1e3 + ts.tv_nsec / 1e6);
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(objet, e);
    }

private:
    bool vu_ = false;
};

} // namespace ibead::banc
