#pragma once

// Grid columns of the requirement log (1-based); result column k of the requirement procedure goes
// into grid column k + 1.
namespace RequirementColumns {

constexpr int kResultColumns = 20;

constexpr int kCustomerCode = 1;
constexpr int kCustomer = 2;
constexpr int kBuyer = 3;
constexpr int kStyle = 4;
constexpr int kFabric = 5;
constexpr int kStep = 6;
constexpr int kDelivery = 7;
constexpr int kNameNo = 8;
constexpr int kCombo = 9;
constexpr int kOrdered = 10;
constexpr int kShippedToday = 11;
constexpr int kShippedSoFar = 12;
constexpr int kRemaining = 13;
constexpr int kShipTo = 14;
constexpr int kMessage = 15;
constexpr int kSubCom = 16;
constexpr int kOutCom = 17;
constexpr int kNeedles = 18;
constexpr int kPoNo = 19;
constexpr int kWsSerl = 20;
// Hidden column after the result's: "1" marks a row whose message was edited.
constexpr int kChangeMarker = 21;
constexpr int kGridColumns = 21;

} // namespace RequirementColumns
