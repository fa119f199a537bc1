#include "FrmRptView.h"

#include <QEvent>
#include <QTextBrowser>

FrmRptView::FrmRptView(QWidget* parent) : QWidget(parent, Qt::Window), m_viewer(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("FrmRptView"));
    m_viewer->setObjectName(QStringLiteral("CRViewer1"));
    m_viewer->setFrameShape(QFrame::NoFrame);
}

void FrmRptView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_viewer->setGeometry(0, 0, width(), height());
}

void FrmRptView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        unsetCursor();
    }
}
