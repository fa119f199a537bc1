#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Tells when the main screen becomes the active form again: at its first showing, and when the
// operator comes back to it from another of the program's forms. A message box or another
// application holding the focus for a while is no activation.
class ActivationTracker : public QObject
{
    Q_OBJECT

public:
    explicit ActivationTracker(QWidget* mainForm);

    // While the program ends, nothing counts as an activation any more.
    void stop() { m_stopped = true; }

signals:
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusWindowChanged(QWindow* window);
    void otherFormHidden();

    QWidget* m_main;
    QPointer<QWidget> m_otherForm;
    bool m_shownOnce = false;
    bool m_otherFormWasActive = false;
    bool m_stopped = false;
};
