#pragma once

#include "core/app_state.h"

/// The rate of an operation as the search screen and a duplicate show it.
QString shownRate(const OperationRecord &operation);

/// Prints the receipt of a recorded operation again, marked as a duplicate of today.
void printDuplicate(AppState &state, const OperationRecord &operation);
