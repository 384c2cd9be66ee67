#pragma once

#include "core/app_state.h"

struct Rates
{
    double buy = 0;
    double sell = 0;
};

/// Gives each currency whose rates differ from its current ones a new rate row and closes the old one.
/// All currencies or none; `state` follows the commit.
Result<> storeRates(AppState &state, const QMap<int, Rates> &ratesByCurrency);
