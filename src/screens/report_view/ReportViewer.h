#pragma once

#include <QWidget>

class QTextBrowser;
class ThreeDButton;

// The viewer control of the report window: the report's page with a row of buttons above it to
// print it, save it as PDF, or close the window.
class ReportViewer : public QWidget
{
    Q_OBJECT

public:
    explicit ReportViewer(QWidget* parent = nullptr);

    void showPage(const QString& html);
    QTextBrowser* page() const { return m_page; }
    ThreeDButton* BTNPRINT() const { return m_print; }
    ThreeDButton* BTNPDF() const { return m_pdf; }
    ThreeDButton* BTNCLOSE() const { return m_close; }

signals:
    void printRequested();
    void pdfRequested();
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextBrowser* m_page;
    ThreeDButton* m_print;
    ThreeDButton* m_pdf;
    ThreeDButton* m_close;
};
