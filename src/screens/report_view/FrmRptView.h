#pragma once

#include <QWidget>

class QTextBrowser;

// The report viewer window: one viewer over the whole client area. No screen of the terminal opens
// it; the main screen's exit closes it with the other windows.
class FrmRptView : public QWidget
{
    Q_OBJECT

public:
    explicit FrmRptView(QWidget* parent = nullptr);

    QTextBrowser* CRViewer1() const { return m_viewer; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QTextBrowser* m_viewer;
};
