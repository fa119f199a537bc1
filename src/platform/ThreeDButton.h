#pragma once

#include <QColor>
#include <QPushButton>
#include <optional>

// A 3-D command button for the touch screen: a back colour, a bevel that sinks while pressed and
// a caption of one or more lines ("\r\n" or "\n" break it) centred on the face.
class ThreeDButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor)

public:
    explicit ThreeDButton(QWidget* parent = nullptr, const QString& objectName = QString(),
                          const QString& caption = QString());

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& color);

    // The control's tag (a department or machine code), kept in the dynamic property "tag".
    QString tag() const { return property("tag").toString(); }
    void setTag(const QString& tag) { setProperty("tag", tag); }

    // The colour of the caption text; invalid = the palette's button text.
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& color);

    // The caption as drawn: its line breaks, the face area it is drawn in, and the font, which
    // is the widget's own unless the caption would not fit the face whole.
    static constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;
    QString paintedCaption() const;
    QRect captionRect() const;
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct FittedCaption
    {
        QString caption;
        QSize area;
        QFont base;
        QFont font;
    };

    QColor m_backColor{0xD9, 0xD9, 0xE6};
    QColor m_foreColor;
    mutable std::optional<FittedCaption> m_fitted;
};
