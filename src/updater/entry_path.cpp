#include "updater/entry_path.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Whatever extension follows, and blanks before it.
bool isDeviceName(const QString &name)
{
    static const QRegularExpression device(R"(^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³]|CONIN\$|CONOUT\$) *(\..*)?$)",
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch();
}

bool opensAsWritten(const QString &name)
{
    static const QRegularExpression unfit(R"([\x00-\x1f<>:"\\|?*]|[. ]$)");
    return !name.isEmpty() && !name.contains(unfit) && !isDeviceName(name);
}

} // namespace

// "." and ".." end in a dot, and an absolute path starts with an empty name.
bool isWrittenAsOpened(const QString &entry)
{
    const QStringList names = entry.split('/');
    return std::all_of(names.begin(), names.end(), opensAsWritten);
}
