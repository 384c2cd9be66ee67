#pragma once

#include "core/app_state.h"

enum class Criterion { FamilyName, Date, DocumentId, PersonId, MinimumAmount, MaximumAmount, ReceiptNumber, Currency };

/// Replaces `searchKeys` and `searchResults` by the operations that meet a criterion; a failure leaves them empty.
/// `value` is a date for `Criterion::Date`, otherwise a text.
Result<> searchOperations(AppState &state, Criterion criterion, const QVariant &value);
