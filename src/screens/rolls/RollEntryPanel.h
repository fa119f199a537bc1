#pragma once

#include "core/state/KeypadTarget.h"
#include "platform/ThreeDPanel.h"
#include "platform/TouchLabel.h"

#include <QColor>

struct RollEntry;
class QButtonGroup;
class QLabel;
class ThreeDButton;

// The fields of the roll-entry panel: value labels on 3-D field panels, the inspection-room
// option group, and the button panels of the two modes (new roll: SPINS, correction: SPUP).
// The values are captions, not text boxes; only the roll counter is typed, through the keypads.
class RollEntryPanel : public ThreeDPanel
{
    Q_OBJECT

public:
    static inline const QColor kFieldNormal{0xFF, 0xFF, 0xFF};
    static inline const QColor kFieldActive{0xC7, 0xC8, 0x9B};
    // The fabric name's panel: orders of the own company ("0002") and of others.
    static inline const QColor kFabricOwnCompany{0xFF, 0xFF, 0xC0};
    static inline const QColor kFabricOther{0xC0, 0xFF, 0xFF};

    explicit RollEntryPanel(QWidget* parent = nullptr);

    ThreeDButton* BTNSAVE() const { return m_btnSave; }
    ThreeDButton* BTNCANCEL() const { return m_btnCancel; }
    ThreeDButton* BTNCAN() const { return m_btnCan; }
    ThreeDButton* BTNMOD() const { return m_btnMod; }
    ThreeDButton* BTNDEL() const { return m_btnDel; }
    // Beside the correction buttons: a listed roll's label printed again.
    ThreeDButton* BTNREPRINT() const { return m_btnReprint; }
    // Whether correction mode offers BTNREPRINT (a mill may forbid reprints).
    void setReprintOffered(bool offered) { m_reprintOffered = offered; }

    // The entry's values, with the buttons of its mode (correction: SPUP, else SPINS), in the look
    // of the order taken last: the fabric name's colour and size, a long lot in a small font.
    void showEntry(const RollEntry& entry, bool correction);
    // Paints the four entry panels white, the roll counter marked when it is the keypads' target.
    void highlight(KeypadTarget target);
    // A weight the scale has not marked stable is drawn greyed with a mark beside it.
    void showWeightSteady(bool steady);

    // Chooses room 1..4; any other index leaves every room unchosen.
    void setIptIndex(int index);

signals:
    // LBLROLL_COUNT or SPROLL_COUNT touched.
    void rollCounterTouched();
    // LBLLOT_NO or SPLOT_NO touched.
    void lotFieldTouched();
    // LBLWORKER or SPWORKER touched.
    void workerFieldTouched();
    // The inspection room chosen now, 1..4; -1 when none is.
    void inspectionRoomChosen(int index);

private:
    ThreeDPanel* makeField(const QString& name, int left, int top, int width, int height, const QString& kor,
                           const QString& eng, int captionWidth);
    // The value of a half-width field, right of its caption.
    TouchLabel* halfValue(ThreeDPanel* field, const QString& name, double points);
    TouchLabel* makeValue(ThreeDPanel* field, const QString& name, int left, int width, double points);
    ThreeDButton* makeButton(ThreeDPanel* panel, const QString& name, const QString& face, int left,
                             int width);

    ThreeDPanel* m_sspanel23 = nullptr;
    TouchLabel* m_lblSname = nullptr;
    ThreeDPanel* m_sspanel31 = nullptr;
    TouchLabel* m_lblMakeDate = nullptr;
    ThreeDPanel* m_spWorker = nullptr;
    TouchLabel* m_lblWorker = nullptr;
    ThreeDPanel* m_spRpm = nullptr;
    TouchLabel* m_lblRpm = nullptr;
    ThreeDPanel* m_sspanel25 = nullptr;
    TouchLabel* m_lblRollNo = nullptr;
    ThreeDPanel* m_spIpt = nullptr;
    QButtonGroup* m_iptGroup = nullptr;
    ThreeDPanel* m_spLotNo = nullptr;
    TouchLabel* m_lblLotNo = nullptr;
    TouchLabel* m_lblPassCom = nullptr;
    ThreeDPanel* m_spRollCount = nullptr;
    TouchLabel* m_lblRollCount = nullptr;
    ThreeDPanel* m_spWeight = nullptr;
    TouchLabel* m_lblWeight = nullptr;
    QLabel* m_weightUnsteadyMark = nullptr;
    ThreeDPanel* m_spIns = nullptr;
    ThreeDButton* m_btnSave = nullptr;
    ThreeDButton* m_btnCancel = nullptr;
    ThreeDPanel* m_spUp = nullptr;
    ThreeDButton* m_btnCan = nullptr;
    ThreeDButton* m_btnMod = nullptr;
    ThreeDButton* m_btnDel = nullptr;
    ThreeDButton* m_btnReprint = nullptr;
    bool m_reprintOffered = true;
};
