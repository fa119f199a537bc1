#pragma once

#include <QVector>
#include <QWidget>

struct WorkOrder;

class OrderHeadingStrip;
class QLabel;
class ThreeDButton;
class ThreeDPanel;

// The content of the order board SP3: five order panels and the back and production-list buttons.
// The orders themselves live in the terminal's order record.
class OrderBoardView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPanels = 5;

    explicit OrderBoardView(QWidget* parent = nullptr);

    // The controls of panel p (1..5).
    ThreeDPanel* SPORD(int p) const { return m_panels[p - 1].SPORD; }
    QLabel* LBLSERL(int p) const { return m_panels[p - 1].LBLSERL; }
    ThreeDButton* BTNORD(int p) const { return m_panels[p - 1].BTNORD; }
    OrderHeadingStrip* IMGORD(int p) const { return m_panels[p - 1].IMGORD; }
    QLabel* LBLORD_WORKER(int p) const { return m_panels[p - 1].LBLORD_WORKER; }
    QLabel* LBLORD_WORKER1(int p) const { return m_panels[p - 1].LBLORD_WORKER1; }
    QLabel* LBLORD_TARGETS(int p) const { return m_panels[p - 1].LBLORD_TARGETS; }
    QLabel* LBLORD_MAKE(int p) const { return m_panels[p - 1].LBLORD_MAKE; }
    QLabel* LBLMI(int p) const { return m_panels[p - 1].LBLMI; }
    ThreeDButton* BTNEND(int p) const { return m_panels[p - 1].BTNEND; }

    ThreeDButton* Command2() const { return m_command2; }
    ThreeDButton* BTNSBEFORE() const { return m_btnsBefore; }
    ThreeDButton* BTNSNOW() const { return m_btnsNow; }

    // Fills panel r from one of n orders.
    void fillPanel(int r, const WorkOrder& order, int n);
    // Hides every panel and enables its two buttons.
    void resetPanels();

signals:
    void orderClicked(int p);
    void endClicked(int p);
    void backClicked();

private:
    struct Panel
    {
        ThreeDPanel* SPORD = nullptr;
        QLabel* LBLSERL = nullptr;
        ThreeDButton* BTNORD = nullptr;
        OrderHeadingStrip* IMGORD = nullptr;
        QLabel* LBLORD_WORKER = nullptr;
        QLabel* LBLORD_WORKER1 = nullptr;
        QLabel* LBLORD_TARGETS = nullptr;
        QLabel* LBLORD_MAKE = nullptr;
        QLabel* LBLMI = nullptr;
        ThreeDButton* BTNEND = nullptr;
    };

    Panel buildPanel(int p);

    QVector<Panel> m_panels;
    ThreeDButton* m_command2 = nullptr;
    ThreeDButton* m_btnsBefore = nullptr;
    ThreeDButton* m_btnsNow = nullptr;
};
