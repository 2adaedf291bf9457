#pragma once
// Screen: one full-window page of the main window (a "panel"). Every screen is
// created at start and kept alive, so it keeps its contents while another is in
// front. The menu command that brings it to the front calls activate(), where
// the screen binds its controls and opens the datasets it needs.
#include <QString>
#include <QWidget>

#include "core/dataset.h"

class QVBoxLayout;

namespace zub {

class Screen : public QWidget {
    Q_OBJECT
public:
    // panelName is the page's objectName (e.g. "pn_usuarios"); title is shown at its top.
    Screen(const QString &panelName, const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // Called each time a menu command brings the screen to the front.
    virtual void activate() {}

    // The screen's main layout, made on first use, with the title in bold at its top.
    QVBoxLayout *titledLayout();

protected:
    // True the first time it is asked for the data module in force: the screen
    // binds its controls then, and only then (a test may bring a new module).
    bool bindOnce();
    bool isBound() const;

    // Runs a handler body: an unguarded database or file error is shown in the
    // standard error box with its own text instead of ending the program.
    template <typename F> void guard(F &&body);
    static void showError(const std::exception &e);

    // The one way a screen stores a dataset: the dataset's store in the given
    // mode (its refusals are shown with their reasons), then doneMessage when
    // everything was stored, else failMessage (empty texts show nothing).
    // Returns whether everything was stored.
    static bool store(ClientDataSet *ds, StoreMode mode, const QString &doneMessage, const QString &failMessage);

private:
    QString m_title;
    const void *m_boundTo = nullptr;
};

template <typename F> void Screen::guard(F &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        showError(e);
    }
}

} // namespace zub
