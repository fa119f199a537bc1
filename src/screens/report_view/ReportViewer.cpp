/*
 * Builds the report viewer: a frameless text browser under a fixed 64-pixel bar that holds the
 * print and PDF buttons on the left and the close button on the right. Button clicks are only
 * forwarded as signals for the owning window to handle. All placement is done by hand in
 * resizeEvent.
 */
#include "ReportViewer.h"

#include "ReportTexts.h"
#include "platform/ThreeDButton.h"

#include <QTextBrowser>

#include <algorithm>

namespace {
// Pixels: buttons big enough for a finger, whatever the window's size.
constexpr int kBarHeight = 64;
constexpr int kButtonWidth = 150;
constexpr int kGap = 6;

ThreeDButton* makeButton(QWidget* parent, const QString& name, const QString& face)
{
    auto* b = new ThreeDButton(parent, name, face);
    // NoFocus keeps a touch on a button from taking focus away from the page.
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setPointSizeF(11);
    b->setFont(f);
    return b;
}
} // namespace

ReportViewer::ReportViewer(QWidget* parent)
    : QWidget(parent), m_page(new QTextBrowser(this)),
      m_print(makeButton(this, QStringLiteral("BTNPRINT"), ReportTexts::kPrint)),
      m_pdf(makeButton(this, QStringLiteral("BTNPDF"), ReportTexts::kSavePdf)),
      m_close(makeButton(this, QStringLiteral("BTNCLOSE"), ReportTexts::kClose))
{
    m_page->setObjectName(QStringLiteral("REPORT_PAGE"));
    m_page->setFrameShape(QFrame::NoFrame);
    connect(m_print, &ThreeDButton::clicked, this, &ReportViewer::printRequested);
    connect(m_pdf, &ThreeDButton::clicked, this, &ReportViewer::pdfRequested);
    connect(m_close, &ThreeDButton::clicked, this, &ReportViewer::closeRequested);
}

void ReportViewer::showPage(const QString& html)
{
    m_page->setHtml(html);
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    int x = kGap;
    for (ThreeDButton* b : {m_print, m_pdf}) {
        // Each button is inset by kGap inside the bar: with a gap of 6 it is 52 pixels tall at y
        // 6, and the second button starts at x 162.
        b->setGeometry(x, kGap, kButtonWidth, kBarHeight - 2 * kGap);
        x += kButtonWidth + kGap;
    }
    m_close->setGeometry(width() - kButtonWidth - kGap, kGap, kButtonWidth, kBarHeight - 2 * kGap);
    // std::max keeps the page's height from going negative when the window is shorter than the
    // bar.
    m_page->setGeometry(0, kBarHeight, width(), std::max(0, height() - kBarHeight));
}
