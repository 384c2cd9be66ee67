#pragma once

#include <QFont>
#include <QIcon>

/// Gives the application its icon and its font, and makes the embedded images available.
void applyLooks();

/// The embedded face, which has Georgian letters. The platform's default font if it cannot be registered.
QFont embeddedFont();

QIcon flagIcon(int currencyNumber);
