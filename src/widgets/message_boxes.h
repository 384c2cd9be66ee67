#pragma once

#include "core/result.h"

class QWidget;

namespace box_title {

inline constexpr char error[] = "შეცდომა";
inline constexpr char attention[] = "ყურადღება";
inline constexpr char product[] = "Tarvex";

} // namespace box_title

// Modal boxes. Their text may come from the database or the network, so it is never taken for markup.

void showInformation(QWidget *parent, const QString &title, const QString &text);
void showWarning(QWidget *parent, const QString &title, const QString &text);
void showError(QWidget *parent, const Error &error);
bool askYesOrNo(QWidget *parent, const QString &title, const QString &text);
