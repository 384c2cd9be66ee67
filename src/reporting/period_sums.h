#pragma once

#include "core/app_state.h"

/// The year of a report as it was typed: four digits.
Result<int> reportYear(const QString &typed);

/// The sums of `months` whole months from the day `first`, each to the cent.
Result<PeriodSums> periodSums(const AppState &state, const QDate &first, int months);

/// `quarter` counts from 0.
Result<AnnexFigures> annexFiguresOf(const AppState &state, int year, int quarter);
