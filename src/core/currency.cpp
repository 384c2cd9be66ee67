#include "core/currency.h"

namespace currency {
namespace {

struct Names
{
    QString code;
    QString name;
};

Names names(int number)
{
    static const QMap<int, Names> table = {
        {EUR, {"EUR", "ევრო"}},
        {GEL, {"GEL", "ლარი"}},
        {RUB, {"RUB", "რუსული რუბლი"}},
        {USD, {"USD", "აშშ დოლარი"}},
        {GBP, {"GBP", "დბ ფუნტი"}},
        {TRY, {"TRY", "თურქული ლირა"}},
        {AZN, {"AZN", "აზერბაიჯანული მანათი"}},
        {AMD, {"AMD", "სომხური დრამი"}},
    };
    return table.value(number);
}

} // namespace

QString code(int number)
{
    return names(number).code;
}

QString name(int number)
{
    return names(number).name;
}

} // namespace currency
