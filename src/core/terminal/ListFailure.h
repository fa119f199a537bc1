#pragma once

#include "core/rolls/RollListTexts.h"
#include "core/state/OperatorDialog.h"

// Tells the operator why a list could not be read: the server message when its query was refused,
// the reason when a value could not be read. False, with nothing told, when the list was read.
template <typename Result> bool tellListFailure(OperatorDialog& dialog, const Result& result)
{
    using Status = typename Result::Status;
    if (result.status == Status::Refused) {
        dialog.tell(RollListTexts::kServerError, RollListTexts::kServerErrorTitle,
                    OperatorDialog::Icon::Critical);
        return true;
    }
    if (result.status == Status::Failed) {
        dialog.tell(result.error, RollListTexts::kErrorTitle, OperatorDialog::Icon::Exclamation);
        return true;
    }
    return false;
}
