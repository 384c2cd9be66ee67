#include "core/operation_title.h"

#include <QStringList>

namespace {

const QLatin1String separator(" / ");

} // namespace

QString CashDetails::joined() const
{
    if ((purpose + cashier + personName).isEmpty())
        return {};
    return QStringList{purpose, cashier, personName, personalNumber}.join(separator);
}

// Cut from the end, because a purpose may hold a "/" of its own.
CashDetails CashDetails::split(const QString &title)
{
    QString rest = title;
    QStringList pieces;
    while (pieces.size() < 3 && rest.contains(separator)) {
        const int slash = rest.lastIndexOf(separator) + 1;
        pieces.prepend(rest.mid(slash + 1));
        rest.truncate(slash);
    }
    if (pieces.size() == 3)
        return {rest, pieces[0], pieces[1], pieces[2]};
    return {title.section('/', 0, 0), title.section('/', 1, 1), title.section('/', 2, 2), title.section('/', 3)};
}

QString titlePrefix(OperationKind kind)
{
    if (kind == OperationKind::Expense)
        return "ხარჯები - ";
    return kind == OperationKind::CashIn ? "შემოდინება - " : "გადინება - ";
}
