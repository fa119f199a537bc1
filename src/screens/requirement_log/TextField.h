#pragma once

#include <QLineEdit>

class QToolButton;

// A text field of the requirement log, optionally with a lookup button at its right end. The button
// never takes the focus, so pressing it is no leaving of the field.
class TextField : public QLineEdit
{
    Q_OBJECT

public:
    TextField(QWidget* parent, const QString& objectName, bool withLookup = false);

    // Null without a lookup button.
    QToolButton* lookupButton() const { return m_lookup; }

signals:
    // The lookup button or F9.
    void lookupRequested();
    // The user moved the focus into the field (a touch, Tab or Shift+Tab), not the program.
    void enteredByUser();
    // The focus left the field for another control of the window (not for another window).
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_lookup = nullptr;
};
