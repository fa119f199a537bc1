#pragma once

#include "platform/TouchClick.h"

#include <QColor>
#include <QWidget>

// A bordered 3-D panel: back colour, a bevel, an optional centred caption and a touch event.
// Child labels are transparent, so the panel's colour is the colour of everything on it.
class ThreeDPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    enum class Bevel { Raised, Inset, None };

    explicit ThreeDPanel(QWidget* parent = nullptr, const QString& objectName = QString());

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& color);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    Bevel bevel() const { return m_bevel; }
    void setBevel(Bevel bevel);
    // Border width in pixels at scale 1.
    void setBevelWidth(int width);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor m_backColor{0xD9, 0xD9, 0xE6};
    QString m_caption;
    Bevel m_bevel = Bevel::Raised;
    int m_bevelWidth = 2;
    TouchClick m_touch;
};

// Draws a raised or sunken bevel of the given width along the inside of a rectangle.
void drawThreeDBevel(class QPainter& painter, const QRect& rect, const QColor& face, bool raised, int width);
